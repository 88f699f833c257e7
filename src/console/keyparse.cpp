#include "console/keyparse.h"

#include <algorithm>

#include <cstdint>

#include "console/cp437.h"
#include "console/keys.h"

namespace {
constexpr unsigned char kEsc = 0x1B;
constexpr size_t kNeedMore = 0;      // a parse step that must wait for more bytes
constexpr size_t kMaxSequence = 64;  // longer "sequences" are junk and are dropped

using Events = std::vector<TermEvent>;

// Where the dropping of an over-long sequence stands: the part of the sequence its bytes are
// in, so that it ends where the sequence would have ended had it come in one piece.
enum KeySkip {
  kNotSkipping = 0,
  kSkipCsiParams,          // Esc [ and parameter bytes
  kSkipCsiPrefixedParams,  // the same after a private prefix (< = > ?)
  kSkipCsiIntermediates,   // past the parameters, in intermediate bytes
  kSkipSs3Params,          // Esc O and digits or ";"
};

TermEvent KeyEvent(int code, bool alt = false) {
  TermEvent ev;
  ev.kind = TermEvent::Key;
  ev.key = code;
  ev.alt = alt;
  return ev;
}

// The PC scan code, negated, of the keys a terminal sends as a numbered "~" sequence
// (vt220, xterm, rxvt, screen, tmux, the linux console); 0 when unknown.
int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return Key::Home;
    case 2: return Key::Ins;
    case 3: return Key::Del;
    case 4: case 8: return Key::End;
    case 5: return Key::PgUp;
    case 6: return Key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return Key::F1 - (n - 11);
    case 17: case 18: case 19: case 20: case 21: return Key::F6 - (n - 17);
    case 23: return -133;  // F11
    case 24: return -134;  // F12
    default: return 0;
  }
}

int LetterKey(char f) {
  switch (f) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return 0;
  }
}

// Ctrl held: the keys with their own PC scan codes change; every other key stays plain.
int WithCtrl(int key) {
  if (key == Key::Left) return Key::CtrlLeft;
  if (key == Key::Right) return Key::CtrlRight;
  if (key == Key::End) return Key::CtrlEnd;
  if (key == Key::Home) return Key::CtrlHome;
  if (key == Key::PgUp) return Key::CtrlPgUp;
  if (key == Key::PgDn) return Key::CtrlPgDn;
  return key;
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
bool ModCtrl(int mod) { return mod > 1 && ((mod - 1) & 4); }
bool ModAlt(int mod) { return mod > 1 && ((mod - 1) & 10); }

void PushKey(Events& out, int key, bool ctrl, bool alt) {
  if (key == 0) return;
  out.push_back(KeyEvent(ctrl ? WithCtrl(key) : key, alt));
}

std::vector<int> Params(const std::string& s) {
  std::vector<int> v;
  int cur = -1;
  for (char ch : s) {
    if (ch >= '0' && ch <= '9') {
      cur = (cur < 0 ? 0 : cur) * 10 + (ch - '0');
      if (cur > 100000) cur = 100000;
    } else if (ch == ';') {
      v.push_back(cur);
      cur = -1;
    } else if (ch == ':') {
      // sub-parameters (colour forms) carry nothing for keys; keep the leading number
    }
  }
  v.push_back(cur);
  return v;
}

int Param(const std::vector<int>& v, size_t i, int dflt) {
  return i < v.size() && v[i] >= 0 ? v[i] : dflt;
}

void MouseEvent(Events& out, TermEvent::Kind kind, int button, int row, int col) {
  TermEvent ev;
  ev.kind = kind;
  ev.button = button;
  ev.row = row;
  ev.col = col;
  out.push_back(ev);
}

// Terminal button numbers (0 left, 1 middle, 2 right) as the pipeline's 1 left, 2 right, 3 middle.
int ButtonOf(int code) { return code == 0 ? 1 : code == 1 ? 3 : code == 2 ? 2 : 0; }

void SgrMouse(Events& out, const std::vector<int>& v, bool press) {
  if (v.size() < 3) return;
  int b = Param(v, 0, 0), col = Param(v, 1, 1), row = Param(v, 2, 1);
  if (b & (64 | 128)) return;  // wheel and extra buttons
  if (b & 32) {
    MouseEvent(out, TermEvent::MouseMove, 0, row, col);
    return;
  }
  int button = ButtonOf(b & 3);
  if (button == 0) return;
  MouseEvent(out, press ? TermEvent::MouseDown : TermEvent::MouseUp, button, row, col);
}

void X10Mouse(KeyParser& p, Events& out, unsigned char cb, unsigned char cx, unsigned char cy) {
  int b = cb - 32, col = cx - 32, row = cy - 32;
  if (b < 0 || col < 1 || row < 1) return;
  if (b & (64 | 128)) return;
  if (b & 32) {
    MouseEvent(out, TermEvent::MouseMove, 0, row, col);
    return;
  }
  if ((b & 3) == 3) {  // a release names no button: it is the one held
    if (p.x10Button) MouseEvent(out, TermEvent::MouseUp, p.x10Button, row, col);
    p.x10Button = 0;
    return;
  }
  p.x10Button = ButtonOf(b & 3);
  MouseEvent(out, TermEvent::MouseDown, p.x10Button, row, col);
}

// The key a whole control sequence without prefix or intermediates names, by its final
// byte: its parameters give the key and the Ctrl and Alt held with it.
void PushCsiKey(Events& out, char final, const std::string& params, const std::vector<int>& v,
                bool alt) {
  int mod = Param(v, 1, 1);
  bool a = alt || ModAlt(mod);
  switch (final) {
    case '~':
      PushKey(out, TildeKey(Param(v, 0, 0)), ModCtrl(mod), a);
      break;
    case '^':  // rxvt: Ctrl held
    case '@':  // rxvt: Ctrl and Shift held
      PushKey(out, TildeKey(Param(v, 0, 0)), true, a);
      break;
    case '$':  // rxvt: Shift held
      PushKey(out, TildeKey(Param(v, 0, 0)), false, a);
      break;
    case 'Z':
      PushKey(out, Key::ShiftTab, false, a);
      break;
    case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift and an arrow
      if (params.empty()) PushKey(out, LetterKey(static_cast<char>(final - 'a' + 'A')), false, a);
      break;
    default:
      // Esc [ A, Esc [ 1;5D ...; a first number other than 1 is something else (a cursor
      // position report, say) and is dropped.
      if (Param(v, 0, 1) == 1) PushKey(out, LetterKey(final), ModCtrl(mod), a);
      break;
  }
}

// A control sequence (Esc [ ...) starting at s[i]. Returns the bytes it takes from i.
size_t ParseCsi(KeyParser& p, const std::string& s, size_t i, bool paused, bool alt,
                Events& out) {
  size_t n = s.size();
  size_t j = i + 2;
  if (j >= n) return paused ? n - i : kNeedMore;
  if (s[j] == '[') {  // linux console F1-F5: Esc [ [ A .. E
    if (j + 1 >= n) return paused ? n - i : kNeedMore;
    char f = s[j + 1];
    if (f >= 'A' && f <= 'E') PushKey(out, Key::F1 - (f - 'A'), false, alt);
    return j + 2 - i;
  }
  if (s[j] == 'M') {  // old-style mouse report: three raw bytes follow
    if (j + 3 >= n) return paused ? n - i : kNeedMore;
    X10Mouse(p, out, static_cast<unsigned char>(s[j + 1]), static_cast<unsigned char>(s[j + 2]),
             static_cast<unsigned char>(s[j + 3]));
    return j + 4 - i;
  }
  char prefix = 0;
  if (s[j] == '<' || s[j] == '=' || s[j] == '>' || s[j] == '?') prefix = s[j++];
  size_t paramStart = j;
  while (j < n && s[j] >= 0x30 && s[j] <= 0x3F) ++j;
  std::string params = s.substr(paramStart, j - paramStart);
  bool intermediates = false;
  char final = 0;
  while (j < n && s[j] >= 0x20 && s[j] <= 0x2F) {
    if (s[j] == '$' && prefix == 0 && !intermediates) {  // rxvt's shifted keys end in '$'
      final = '$';
      break;
    }
    intermediates = true;
    ++j;
  }
  if (final == 0) {
    if (j >= n) {
      if (j - i > kMaxSequence && !paused) {
        // Too long to be a key: what came is dropped, and the rest as it comes.
        p.skipping = intermediates ? kSkipCsiIntermediates
                     : prefix      ? kSkipCsiPrefixedParams
                                   : kSkipCsiParams;
        return n - i;
      }
      return paused ? n - i : kNeedMore;
    }
    unsigned char f = static_cast<unsigned char>(s[j]);
    if (f < 0x40 || f > 0x7E) return j - i;  // broken off: drop what came, read on from here
    final = static_cast<char>(f);
  }
  size_t used = j + 1 - i;
  if (j - i > kMaxSequence) return used;  // too long to be a key, whole as it came
  std::vector<int> v = Params(params);
  if (prefix == '<' && (final == 'M' || final == 'm')) {
    SgrMouse(out, v, final == 'M');
    return used;
  }
  if (prefix != 0 || intermediates) return used;
  PushCsiKey(out, final, params, v, alt);
  return used;
}

// Esc O x: the keypad and cursor keys in application mode, F1-F4, rxvt's Ctrl+arrows.
size_t ParseSs3(KeyParser& p, const std::string& s, size_t i, bool paused, bool alt,
                Events& out) {
  size_t n = s.size();
  size_t j = i + 2;
  if (j >= n) {
    if (!paused) return kNeedMore;
    if (!alt) out.push_back(KeyEvent(-AltScanCode('O'), true));  // Alt+O typed
    return n - i;
  }
  size_t paramStart = j;
  while (j < n && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
  if (j >= n) {
    if (j - i > kMaxSequence && !paused) {
      p.skipping = kSkipSs3Params;
      return n - i;
    }
    return paused ? n - i : kNeedMore;
  }
  unsigned char f = static_cast<unsigned char>(s[j]);
  if (f < 0x40 || f > 0x7E) return j - i;
  if (j - i > kMaxSequence) return j + 1 - i;  // too long to be a key
  std::vector<int> v = Params(s.substr(paramStart, j - paramStart));
  int mod = v.empty() ? 1 : Param(v, v.size() - 1, 1);
  bool a = alt || ModAlt(mod);
  switch (f) {
    case 'a': PushKey(out, Key::Up, false, a); break;
    case 'b': PushKey(out, Key::Down, false, a); break;
    case 'c': PushKey(out, Key::CtrlRight, false, a); break;
    case 'd': PushKey(out, Key::CtrlLeft, false, a); break;
    case 'M': PushKey(out, Key::Enter, false, a); break;
    case 'X': PushKey(out, '=', false, a); break;
    default:
      if (f >= 'j' && f <= 'y') {
        PushKey(out, "*+,-./0123456789"[f - 'j'], false, a);
      } else {
        PushKey(out, LetterKey(static_cast<char>(f)), ModCtrl(mod), a);
      }
  }
  return j + 1 - i;
}

int PlainCode(unsigned char b) {
  if (b == 10 || b == 13) return Key::Enter;
  if (b == 127 || b == 8) return Key::Backspace;
  if (b == 0) return 0;  // Ctrl+Space: no key of its own
  return b;
}

// One plain key (ASCII or a UTF-8 character) at s[i]; alt marks an Esc before it.
size_t ParsePlain(const std::string& s, size_t i, bool paused, bool alt, Events& out) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    int code = PlainCode(b);
    if (code == 0) return 1;
    if (alt) {
      int scan = AltScanCode(static_cast<char>(b));
      out.push_back(scan ? KeyEvent(-scan, true) : KeyEvent(code, true));
    } else {
      out.push_back(KeyEvent(code));
    }
    return 1;
  }
  size_t len = Utf8Length(b);
  if (len < 2) return 1;  // a stray continuation byte
  for (size_t k = 1; k < len; ++k) {
    if (i + k >= s.size()) return paused ? s.size() - i : kNeedMore;
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return k;  // broken: drop it
  }
  char32_t ch = 0;
  if (DecodeUtf8(s, i, ch) != len) return len;
  static const char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[len] || (ch >= 0xD800 && ch <= 0xDFFF)) return len;
  int code = UnicodeToCp437(ch);
  if (code > 0) out.push_back(KeyEvent(code, alt));
  return len;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Esc and what follows it.
size_t ParseEscape(KeyParser& p, bool paused, Events& out) {
  const std::string& s = p.pending;
  size_t n = s.size();
  if (n == 1) {
    if (!paused) return kNeedMore;
    out.push_back(KeyEvent(Key::Esc));
    return 1;
  }
  unsigned char c = static_cast<unsigned char>(s[1]);
  if (c == '[') return ParseCsi(p, s, 0, paused, false, out);
  if (c == 'O') return ParseSs3(p, s, 0, paused, false, out);
  if (c == kEsc) {
    // Esc Esc [ ... is a key sent with Alt held (rxvt); otherwise the first Esc is a key.
    if (n == 2) {
      if (!paused) return kNeedMore;
      out.push_back(KeyEvent(Key::Esc));
      return 1;
    }
    if (s[2] == '[' || s[2] == 'O') {
      size_t used = s[2] == '[' ? ParseCsi(p, s, 1, paused, true, out)
                                : ParseSs3(p, s, 1, paused, true, out);
      return used == kNeedMore ? kNeedMore : used + 1;
    }
    out.push_back(KeyEvent(Key::Esc));
    return 1;
  }
  if (c < 0x20 || c == 0x7F) {  // Esc then Enter, Tab...: two keys
    out.push_back(KeyEvent(Key::Esc));
    return 1;
  }
  size_t used = ParsePlain(s, 1, paused, true, out);
  return used == kNeedMore ? kNeedMore : used + 1;
}

// One step at the start of pending: the bytes it took (0 to wait for more).
size_t ParseStep(KeyParser& p, bool paused, Events& out) {
  const std::string& s = p.pending;
  if (static_cast<unsigned char>(s[0]) != kEsc) return ParsePlain(s, 0, paused, false, out);

  // The terminal's own strings come first: the longest that the bytes start with.
  size_t known = 0;
  int knownKey = 0;
  bool couldGrow = false;
  for (const auto& [seq, key] : p.sequences) {
    if (StartsWith(s, seq)) {
      if (seq.size() > known) known = seq.size(), knownKey = key;
    } else if (StartsWith(seq, s)) {
      couldGrow = true;
    }
  }
  if (couldGrow && !paused) return kNeedMore;  // all of it may be the start of one of them
  Events mine;
  size_t used = ParseEscape(p, paused, mine);
  // While the built-in reading waits for more, so does the terminal's string that the bytes
  // start with: had the bytes come in one piece, the longer reading could have won.
  if (known > 0 && used != kNeedMore && known >= used) {
    p.skipping = kNotSkipping;
    out.push_back(KeyEvent(knownKey));
    return known;
  }
  if (used == kNeedMore) return kNeedMore;
  out.insert(out.end(), mine.begin(), mine.end());
  return used;
}

// The bytes at the start of pending that belong to the over-long sequence being dropped;
// skipping ends with the byte that ends the sequence (dropped too), or before a byte that
// breaks it off (read as usual), just as the sequence would have been taken in one piece.
size_t SkipSequenceBytes(KeyParser& p) {
  const std::string& s = p.pending;
  size_t k = 0;
  while (k < s.size() && p.skipping != kNotSkipping) {
    unsigned char b = static_cast<unsigned char>(s[k]);
    bool ends = b >= 0x40 && b <= 0x7E;
    switch (p.skipping) {
      case kSkipCsiParams:
      case kSkipCsiPrefixedParams:
        if (b >= 0x30 && b <= 0x3F) {
          ++k;
          continue;
        }
        if (b == '$' && p.skipping == kSkipCsiParams) {
          ends = true;  // rxvt's shifted keys end in "$"
        } else if (b >= 0x20 && b <= 0x2F) {
          ++k;
          p.skipping = kSkipCsiIntermediates;
          continue;
        }
        break;
      case kSkipCsiIntermediates:
        if (b >= 0x20 && b <= 0x2F) {
          ++k;
          continue;
        }
        break;
      case kSkipSs3Params:
        if ((b >= '0' && b <= '9') || b == ';') {
          ++k;
          continue;
        }
        break;
      default:
        break;
    }
    if (ends) ++k;
    p.skipping = kNotSkipping;
  }
  return k;
}

void Decode(KeyParser& p, bool paused) {
  if (p.skipping != kNotSkipping) p.pending.erase(0, SkipSequenceBytes(p));
  // A pause ends the sequence, as it ends one that is still short.
  if (paused) p.skipping = kNotSkipping;
  while (!p.pending.empty()) {
    Events out;
    size_t used = ParseStep(p, paused, out);
    if (used == kNeedMore) return;
    if (used > p.pending.size()) used = p.pending.size();
    p.pending.erase(0, used);
    for (const TermEvent& ev : out) p.events.push_back(ev);
    if (p.skipping != kNotSkipping) p.pending.erase(0, SkipSequenceBytes(p));
  }
}
}  // namespace

void AddKeySequence(KeyParser& p, const std::string& bytes, int keyCode) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != kEsc || keyCode == 0) return;
  for (auto& entry : p.sequences) {
    if (entry.first == bytes) {
      entry.second = keyCode;
      return;
    }
  }
  p.sequences.emplace_back(bytes, keyCode);
}

void FeedKeyBytes(KeyParser& p, std::string_view bytes) {
  p.pending += bytes;
  Decode(p, false);
}

void KeyInputPaused(KeyParser& p) { Decode(p, true); }

bool KeyInputUndecided(const KeyParser& p) { return !p.pending.empty(); }

bool TakeKeyEvent(KeyParser& p, TermEvent& ev) {
  if (p.events.empty()) return false;
  ev = p.events.front();
  p.events.front() = TermEvent{};  // the place is given up blank: no key stays in memory
  p.events.pop_front();
  return true;
}

void ClearKeyInput(KeyParser& p) {
  p.pending.clear();
  p.skipping = kNotSkipping;
}

void WipeKeyParser(KeyParser& p) {
  // The bytes already decided may still lie in the buffer past its end: overwrite all of it
  // that is not waiting to be decided.
  size_t keep = p.pending.size();
  p.pending.resize(p.pending.capacity(), '\0');
  std::fill(p.pending.begin() + static_cast<std::ptrdiff_t>(keep), p.pending.end(), '\0');
  p.pending.resize(keep);
}
