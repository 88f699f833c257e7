#include "console/txtin.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"

namespace {
constexpr char kPlaceholder = '\xDF';  // the upper half block of the line prompt

bool IsExtended(const std::string& k) { return k.size() == 2 && k[0] == '\0'; }

// ---------------------------------------------------------------------------------------------
// The fixed-width field.

struct Field {
  Console& c;
  int row, col, width, attribute;
  std::string work;  // the text padded with blanks to the width
  int p = 1;         // cursor position, 1 = first cell
  int n = 0;         // text length: up to the last character typed or kept
  bool insert = false;

  int CellCol(int pos) const { return col + pos - 1; }
  void Place() { Locate(c, row, CellCol(p)); }
  void SetInsert(bool on) {
    insert = on;
    SetInsertCursor(c, on);
  }
  void RewriteFrom(int from) {
    PutTextAt(c, work.substr(from - 1), row, CellCol(from), attribute);
  }
  // Editing (re)starts at the first cell with this text.
  void Start(const std::string& text) {
    SetInsert(false);
    p = 1;
    n = static_cast<int>(text.size());
    work = PadRight(text, static_cast<size_t>(width));
    PutTextAt(c, work, row, col, attribute);
    ShowCursor(c, true);
    Place();
  }
  void DeleteAtCursor() {
    if (p > n) return;
    work.erase(static_cast<size_t>(p - 1), 1);
    work += ' ';
    RewriteFrom(p);
    --n;
  }
  char At(int pos) const { return work[static_cast<size_t>(pos - 1)]; }
};
}  // namespace

namespace {
// Ctrl-Left: to the start of the word before the cursor.
void WordLeft(Field& f) {
  if (f.p <= 1) return;
  int q = f.p;
  if (f.At(q - 1) == ' ') {
    while (q > 1 && f.At(q - 1) == ' ') --q;
  }
  while (q > 1 && f.At(q - 1) != ' ') --q;
  f.p = q;
}

// Ctrl-Right: to the start of the next word, if there is one.
void WordRight(Field& f) {
  int q = f.p;
  while (q <= f.n && f.At(q) != ' ') ++q;
  while (q <= f.n && f.At(q) == ' ') ++q;
  if (q <= f.n) f.p = q;
}

// Ctrl-End: the text from the cursor on erased.
void EraseToEnd(Field& f) {
  if (f.p > f.n) return;
  for (int i = f.p; i <= f.n; ++i) f.work[static_cast<size_t>(i - 1)] = ' ';
  f.RewriteFrom(f.p);
  f.n = f.p - 1;
}

// A key with a scan code (`given` is the text the field opened with, for Alt-R); true when
// it leaves the field.
bool TakeFieldScanKey(Field& f, int k, const std::string& given, int& exitCode) {
  switch (k) {
    case Key::ShiftTab:
    case Key::Up: exitCode = kFieldPrevious; return true;
    case Key::Left:
      if (f.p == 1) {
        exitCode = kFieldPrevious;
        return true;
      }
      --f.p;
      return false;
    case Key::Right: ++f.p; return false;
    case Key::Home: f.p = 1; return false;
    case Key::End: f.p = f.n + 1; return false;
    case Key::Down: return true;
    case Key::Ins:
      if (f.insert) {
        f.SetInsert(false);
      } else if (f.p <= f.n && f.n < f.width) {
        f.SetInsert(true);
      }
      return false;
    case Key::Del: f.DeleteAtCursor(); return false;
    case Key::CtrlLeft: WordLeft(f); return false;
    case Key::CtrlRight: WordRight(f); return false;
    case Key::CtrlEnd: EraseToEnd(f); return false;
    case Key::AltC: f.Start(""); return false;
    case Key::AltR: f.Start(given); return false;
    default: return false;  // F2 and the other function keys do nothing here
  }
}

// A control character; true when it leaves the field.
bool TakeFieldControlKey(Field& f, int k, int& exitCode) {
  if (k == Key::Backspace && f.p > 1) {
    --f.p;
    f.DeleteAtCursor();
  } else if (k == Key::Tab || k == Key::Enter) {
    return true;
  } else if (k == Key::Esc) {
    exitCode = kFieldEscape;
    return true;
  }
  return false;
}

// A character typed at the cursor, inserted or over what is there; true when the field is
// full and so left.
bool TypeIntoField(Field& f, char ch) {
  int old = f.p;
  if (f.insert) {
    f.work.insert(static_cast<size_t>(old - 1), 1, ch);
    f.work.resize(static_cast<size_t>(f.width));  // the last character falls off
    ++f.n;
    f.RewriteFrom(old);
    f.p = old + 1;
    return f.n == f.width;
  }
  f.work[static_cast<size_t>(old - 1)] = ch;
  PutTextAt(f.c, std::string(1, ch), f.row, f.CellCol(old), f.attribute);
  f.p = old + 1;
  if (old > f.n) f.n = old;
  return f.n == f.width && f.p > f.n;
}
}  // namespace

// Until the field is left: 1. a key read (a click is Enter, F9 the mark key); 2. a scan key,
// a control character or a character taken; the mark key ends the field at once.
void TextField(Console& c, std::string& text, int width, const TextFieldOptions& options,
               int& exitCode, int attribute) {
  const bool digitsOnly = options.digitsOnly, upperCase = options.upperCase;
  exitCode = kFieldNext;
  if (static_cast<int>(text.size()) > width) {
    ShowCursor(c, false);
    return;
  }
  const std::string given = text;
  Field f{c, CursorAt(c).row, CursorAt(c).col, width, attribute, {}};
  f.Start(given);
  bool star = false;
  bool first = true;
  for (;;) {
    if (f.p > f.n && f.insert) f.SetInsert(false);
    if (f.p > width) break;  // the field was left to the right
    f.Place();
    // Keys typed before the field came up are thrown away with the first wait; the keys after
    // it are typed into the field, however fast they come.
    int k = first ? WaitKeyOrClick(c) : NextKeyOrClick(c);
    first = false;
    if (k >= Key::MouseLeft) k = Key::Enter;
    if (k == Key::F9) k = '*';
    if (k < 0) {
      if (TakeFieldScanKey(f, k, given, exitCode)) break;
      continue;
    }
    if (k < 32) {
      if (TakeFieldControlKey(f, k, exitCode)) break;
      continue;
    }
    char ch = static_cast<char>(k);
    if (upperCase && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (digitsOnly && (ch < '0' || ch > '9')) {
      PlayErrorTune(c);
      continue;
    }
    if (ch == '*') {
      // The mark key ends the field: the text as edited, with "*" after it. The star takes no
      // cell of the text, so marking an amount never costs one of its digits.
      if (f.p > f.n) PutTextAt(c, "*", f.row, f.CellCol(f.p), attribute);
      star = true;
      break;
    }
    if (TypeIntoField(f, ch)) break;
  }
  f.SetInsert(false);
  f.Place();
  text = f.work.substr(0, static_cast<size_t>(f.n));
  if (star) text += '*';
  ShowCursor(c, false);
}

// ---------------------------------------------------------------------------------------------
// The line prompt.

namespace {
void RowMessage(Console& c, const std::string& message) {
  PutTextAt(c, Spaces(63), 24, 5, PrintAttribute(c));
  PutTextAt(c, message, 24, 5, PrintAttribute(c));
}

// What a key did to the line prompt.
enum class PromptStep { kGoOn, kRestart, kAccepted };

// The line prompt being typed: where, how wide, and what it takes.
struct Prompt {
  Console& c;
  int row, col, width;
  bool yesNo, numbersOnly;
  std::string typed;
};

// Y or N typed into a yes/no prompt, accepted with Enter (any other key starts again).
PromptStep TakeYesOrNo(Prompt& pr, unsigned char ch) {
  Console& c = pr.c;
  if (std::string("YyNn").find(static_cast<char>(ch)) == std::string::npos) {
    RowMessage(c, "MUST BE 'Y' OR 'N' ONLY");
    return PromptStep::kRestart;
  }
  PutTextAt(c, std::string(1, static_cast<char>(ch)), pr.row, pr.col, PrintAttribute(c));
  Locate(c, pr.row, pr.col + 1);
  RowMessage(c, "PRESS <RETURN> TO EXECUTE...ANY OTHER KEY TO RE-DO");
  Locate(c, pr.row, pr.col + 1);
  if (WaitKeyText(c) == "\r") {
    pr.typed.assign(1, static_cast<char>(ch));
    return PromptStep::kAccepted;
  }
  PutTextAt(c, Spaces(63), 24, 5, PrintAttribute(c));
  return PromptStep::kRestart;  // the placeholder goes back with the new start
}

// One key (as text) on the prompt.
PromptStep TakePromptKey(Prompt& pr, const std::string& k) {
  static const std::string kNumeric = "-/.,()0123456789";
  Console& c = pr.c;
  const size_t full = static_cast<size_t>(pr.width);
  bool extended = IsExtended(k);
  unsigned char ch = static_cast<unsigned char>(k[0]);
  if (!extended && ch == Key::Esc) {
    PutTextAt(c, Spaces(pr.width), pr.row, pr.col, PrintAttribute(c));
    return PromptStep::kRestart;
  }
  if (!extended && ch == Key::Enter) {
    if (!pr.yesNo) return PromptStep::kAccepted;
    RowMessage(c, "MUST BE 'Y' OR 'N' ONLY");
    return PromptStep::kRestart;
  }
  if (!pr.yesNo && pr.typed.size() >= full && (extended || ch != Key::Backspace)) {
    RowMessage(c, "CANNOT ACCEPT ADDITIONAL INPUT");
    Locate(c, pr.row, pr.col + pr.width);
    return PromptStep::kGoOn;
  }
  if (!extended && ch == Key::Backspace) {
    if (!pr.typed.empty()) {
      pr.typed.pop_back();
      int cell = pr.col + static_cast<int>(pr.typed.size());
      PutTextAt(c, std::string(1, kPlaceholder), pr.row, cell, PrintAttribute(c));
      Locate(c, pr.row, cell);
    }
    return PromptStep::kGoOn;
  }
  // extended keys and the other control characters are ignored
  if (extended || ch < 32) return PromptStep::kGoOn;
  if (pr.numbersOnly && kNumeric.find(static_cast<char>(ch)) == std::string::npos) {
    RowMessage(c, "NUMERIC DATA AND PUNCTUATION ONLY");
    return PromptStep::kRestart;
  }
  if (pr.yesNo) return TakeYesOrNo(pr, ch);
  if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
  pr.typed += static_cast<char>(ch);
  PutTextAt(c, std::string(1, static_cast<char>(ch)), pr.row,
            pr.col + static_cast<int>(pr.typed.size()) - 1, PrintAttribute(c));
  Locate(c, pr.row, pr.col + static_cast<int>(pr.typed.size()));
  return PromptStep::kGoOn;
}
}  // namespace

// Until a line is accepted: 1. the placeholders shown; 2. keys taken until one accepts the
// line or starts it again.
void LinePrompt(Console& c, int row, int col, int width, const LinePromptOptions& options,
                std::string& result) {
  result.clear();
  if (options.yesNo) width = 1;
  if (width < 0) width = 0;
  Prompt pr{c, row, col, width, options.yesNo, options.numbersOnly, {}};
  ShowCursor(c, true);
  PromptStep step = PromptStep::kRestart;
  while (step != PromptStep::kAccepted) {
    pr.typed.clear();
    PutTextAt(c, std::string(static_cast<size_t>(width), kPlaceholder), row, col,
              PrintAttribute(c));
    Locate(c, row, col);
    do {
      step = TakePromptKey(pr, WaitKeyText(c));
    } while (step == PromptStep::kGoOn);
  }
  result = pr.typed;
  PutTextAt(c, Spaces(63), 24, 5, PrintAttribute(c));
  PutTextAt(c, Spaces(width), row, col, PrintAttribute(c));
  PrintAt(c, row, col, result);
  ShowCursor(c, false);
}

// ---------------------------------------------------------------------------------------------
// The line entry and the value entry.

namespace {
// What Esc does to a typed line: erases it to be typed again, or ends the entry.
enum class EscKey { kErasesLine, kEndsEntry };

// A line being typed and echoed from the cursor, and the cell each character is shown in.
struct TypedLine {
  Console& c;
  const EntryOptions& opts;
  std::string& line;
  std::vector<std::pair<int, int>> cells;
};

// The last character taken back (its byte wiped) and its cell blanked.
void EraseLastTyped(TypedLine& t) {
  t.line.back() = '\0';
  t.line.pop_back();
  auto [r, col] = t.cells.back();
  t.cells.pop_back();
  PutTextAt(t.c, " ", r, col, t.opts.hidden ? kBlackOnBlack : PrintAttribute(t.c));
  Locate(t.c, r, col);  // a row scrolled off the band's top is shown at the screen's top
}

// A character added to the line and echoed (a blank for a hidden line or a tab).
void EchoTyped(TypedLine& t, unsigned char ch) {
  Console& c = t.c;
  t.cells.emplace_back(CursorAt(c).row, CursorAt(c).col);
  // A character in the last cell of the band's last row scrolls the band, and what was typed
  // so far moves up with it.
  const ScrollBand band = CurrentScrollBand(c);
  if (CursorAt(c).col == kScreenCols && CursorAt(c).row == band.bottom) {
    for (auto& cell : t.cells)
      if (cell.first >= band.top && cell.first <= band.bottom) --cell.first;
  }
  t.line += static_cast<char>(ch);
  char shown = (t.opts.hidden || ch == Key::Tab) ? ' ' : static_cast<char>(ch);
  uint8_t attr = PrintAttribute(c);
  if (t.opts.hidden) SetPrintAttribute(c, kBlackOnBlack);
  Print(c, std::string(1, shown));
  SetPrintAttribute(c, attr);
}

// Reads one typed line into line, echoed from the cursor. The buffers are reserved up front so
// that a hidden code is never left behind in memory a growing string gave up. When Esc ends
// the entry it comes back false, the line emptied.
bool ReadTypedLine(Console& c, const EntryOptions& opts, std::string& line,
                   EscKey esc = EscKey::kErasesLine) {
  line.clear();
  line.reserve(kLineEntryMax + 1);
  TypedLine t{c, opts, line, {}};
  t.cells.reserve(kLineEntryMax + 1);
  const bool wasVisible = CursorShown(c);
  ShowCursor(c, true);
  for (;;) {
    std::string k = WaitKeyText(c);
    if (IsExtended(k)) continue;
    unsigned char ch = static_cast<unsigned char>(k[0]);
    k.assign(k.size(), '\0');
    if (ch == Key::Enter) break;
    if (ch == Key::Backspace) {
      if (!line.empty()) EraseLastTyped(t);
      continue;
    }
    if (ch == Key::Esc) {  // the line is erased and typed again from its start
      while (!line.empty()) EraseLastTyped(t);
      if (esc == EscKey::kErasesLine) continue;
      ShowCursor(c, wasVisible);
      if (opts.hidden) WipeKeyMemory(c);
      return false;
    }
    if (ch < 32 && ch != Key::Tab) continue;
    if (line.size() >= kLineEntryMax) {
      // One refusal for the lot: the rest of a paste that overran the line is dropped, so
      // that it does not play the tune once a character (a quarter of a second each).
      PlayErrorTune(c);
      DiscardTypeAhead(c);
      continue;
    }
    EchoTyped(t, ch);
  }
  if (!opts.staysOnLine) NewLine(c);
  ShowCursor(c, wasVisible);
  if (opts.hidden) WipeKeyMemory(c);
  return true;
}

// The line taken as one value; false when it must be typed again.
bool ParseValue(const std::string& line, std::string& value) {
  size_t begin = 0, end = line.size();
  while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
  while (end > begin && line[end - 1] == ' ') --end;
  if (begin < end && line[begin] == '"') {
    size_t close = line.find('"', begin + 1);
    if (close == std::string::npos || close >= end) {  // unclosed: the rest of the line
      value.assign(line, begin + 1, end - begin - 1);
      return true;
    }
    for (size_t i = close + 1; i < end; ++i)
      if (line[i] != ' ') return false;  // text after the closing quote
    value.assign(line, begin + 1, close - begin - 1);
    return true;
  }
  bool quoted = false;
  for (size_t i = begin; i < end; ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ',' && !quoted) return false;
  }
  value.assign(line, begin, end - begin);
  return true;
}
}  // namespace

std::string LineEntry(Console& c, const std::string& prompt, const EntryOptions& opts) {
  Print(c, prompt);
  std::string line;
  ReadTypedLine(c, opts, line);
  return line;
}

bool LineEntryOrEscape(Console& c, const std::string& prompt, std::string& line,
                       const EntryOptions& opts) {
  Print(c, prompt);
  return ReadTypedLine(c, opts, line, EscKey::kEndsEntry);
}

std::string ValueEntry(Console& c, const std::string& prompt, const EntryOptions& opts) {
  for (;;) {
    Print(c, prompt);
    if (opts.questionMark) Print(c, "? ");
    std::string line;
    ReadTypedLine(c, opts, line);
    std::string value;
    value.reserve(kLineEntryMax + 1);
    bool ok = ParseValue(line, value);
    if (opts.hidden) WipeText(line);
    if (ok) return value;
    if (CursorAt(c).col != 1) NewLine(c);
    PrintLine(c, "Redo from start");
  }
}

std::string NumericEntry(Console& c, const std::string& prompt) {
  Print(c, prompt);
  EntryOptions opts;
  opts.questionMark = false;
  std::string kept;
  for (char ch : ValueEntry(c, "", opts)) {
    if (ch == 'l') ch = '1';
    if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-') kept += ch;
  }
  return kept;
}

void WipeText(std::string& text) {
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = '\0';
  text.clear();
}
