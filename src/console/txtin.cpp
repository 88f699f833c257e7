#include "console/txtin.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"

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
  bool done = false;
  bool first = true;
  while (!done) {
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
      switch (k) {
        case Key::ShiftTab:
        case Key::Up:
          exitCode = kFieldPrevious;
          done = true;
          break;
        case Key::Left:
          if (f.p == 1) {
            exitCode = kFieldPrevious;
            done = true;
          } else {
            --f.p;
          }
          break;
        case Key::Right: ++f.p; break;
        case Key::Home: f.p = 1; break;
        case Key::End: f.p = f.n + 1; break;
        case Key::Down: done = true; break;
        case Key::Ins:
          if (f.insert) {
            f.SetInsert(false);
          } else if (f.p <= f.n && f.n < width) {
            f.SetInsert(true);
          }
          break;
        case Key::Del: f.DeleteAtCursor(); break;
        case Key::CtrlLeft:
          if (f.p > 1) {
            int q = f.p;
            if (f.At(q - 1) == ' ') {
              while (q > 1 && f.At(q - 1) == ' ') --q;
            }
            while (q > 1 && f.At(q - 1) != ' ') --q;
            f.p = q;
          }
          break;
        case Key::CtrlRight: {
          int q = f.p;
          while (q <= f.n && f.At(q) != ' ') ++q;
          while (q <= f.n && f.At(q) == ' ') ++q;
          if (q <= f.n) f.p = q;
          break;
        }
        case Key::CtrlEnd:
          if (f.p <= f.n) {
            for (int i = f.p; i <= f.n; ++i) f.work[static_cast<size_t>(i - 1)] = ' ';
            f.RewriteFrom(f.p);
            f.n = f.p - 1;
          }
          break;
        case Key::AltC: f.Start(""); break;
        case Key::AltR: f.Start(given); break;
        default: break;  // F2 and the other function keys do nothing here
      }
      continue;
    }
    if (k < 32) {
      if (k == Key::Backspace && f.p > 1) {
        --f.p;
        f.DeleteAtCursor();
      } else if (k == Key::Tab || k == Key::Enter) {
        done = true;
      } else if (k == Key::Esc) {
        exitCode = kFieldEscape;
        done = true;
      }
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
    int old = f.p;
    if (f.insert) {
      f.work.insert(static_cast<size_t>(old - 1), 1, ch);
      f.work.resize(static_cast<size_t>(width));  // the last character falls off
      ++f.n;
      f.RewriteFrom(old);
      f.p = old + 1;
      if (f.n == width) break;
    } else {
      f.work[static_cast<size_t>(old - 1)] = ch;
      PutTextAt(c, std::string(1, ch), f.row, f.CellCol(old), attribute);
      f.p = old + 1;
      if (old > f.n) f.n = old;
      if (f.n == width && f.p > f.n) break;
    }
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
}  // namespace

void LinePrompt(Console& c, int row, int col, int width, const LinePromptOptions& options,
                std::string& result) {
  const bool yesNo = options.yesNo, numbersOnly = options.numbersOnly;
  static const std::string kNumeric = "-/.,()0123456789";
  result.clear();
  if (yesNo) width = 1;
  if (width < 0) width = 0;
  const size_t full = static_cast<size_t>(width);
  std::string typed;
  ShowCursor(c, true);
  bool accepted = false;
  while (!accepted) {
    typed.clear();
    PutTextAt(c, std::string(full, kPlaceholder), row, col, PrintAttribute(c));
    Locate(c, row, col);
    bool restart = false;
    while (!restart && !accepted) {
      std::string k = WaitKeyText(c);
      bool extended = IsExtended(k);
      unsigned char ch = static_cast<unsigned char>(k[0]);
      if (!extended && ch == Key::Esc) {
        PutTextAt(c, Spaces(width), row, col, PrintAttribute(c));
        restart = true;
      } else if (!extended && ch == Key::Enter) {
        if (yesNo) {
          RowMessage(c, "MUST BE 'Y' OR 'N' ONLY");
          restart = true;
        } else {
          accepted = true;
        }
      } else if (!yesNo && typed.size() >= full && (extended || ch != Key::Backspace)) {
        RowMessage(c, "CANNOT ACCEPT ADDITIONAL INPUT");
        Locate(c, row, col + width);
      } else if (!extended && ch == Key::Backspace) {
        if (!typed.empty()) {
          typed.pop_back();
          int cell = col + static_cast<int>(typed.size());
          PutTextAt(c, std::string(1, kPlaceholder), row, cell, PrintAttribute(c));
          Locate(c, row, cell);
        }
      } else if (extended || ch < 32) {
        // extended keys and the other control characters are ignored
      } else if (numbersOnly && kNumeric.find(static_cast<char>(ch)) == std::string::npos) {
        RowMessage(c, "NUMERIC DATA AND PUNCTUATION ONLY");
        restart = true;
      } else if (yesNo) {
        if (std::string("YyNn").find(static_cast<char>(ch)) == std::string::npos) {
          RowMessage(c, "MUST BE 'Y' OR 'N' ONLY");
          restart = true;
          continue;
        }
        PutTextAt(c, std::string(1, static_cast<char>(ch)), row, col, PrintAttribute(c));
        Locate(c, row, col + 1);
        RowMessage(c, "PRESS <RETURN> TO EXECUTE...ANY OTHER KEY TO RE-DO");
        Locate(c, row, col + 1);
        if (WaitKeyText(c) == "\r") {
          typed.assign(1, static_cast<char>(ch));
          accepted = true;
        } else {
          PutTextAt(c, Spaces(63), 24, 5, PrintAttribute(c));
          restart = true;  // the placeholder goes back with the new start
        }
      } else {
        if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
        typed += static_cast<char>(ch);
        PutTextAt(c, std::string(1, static_cast<char>(ch)), row,
                  col + static_cast<int>(typed.size()) - 1, PrintAttribute(c));
        Locate(c, row, col + static_cast<int>(typed.size()));
      }
    }
  }
  result = typed;
  PutTextAt(c, Spaces(63), 24, 5, PrintAttribute(c));
  PutTextAt(c, Spaces(width), row, col, PrintAttribute(c));
  PrintAt(c, row, col, result);
  ShowCursor(c, false);
}

// ---------------------------------------------------------------------------------------------
// The line entry and the value entry.

namespace {
// Reads one typed line into line, echoed from the cursor. The buffers are reserved up front so
// that a hidden code is never left behind in memory a growing string gave up. With escapes,
// Esc ends the entry (false, the line emptied) instead of erasing the line.
bool ReadTypedLine(Console& c, const EntryOptions& opts, std::string& line, bool escapes = false) {
  line.clear();
  line.reserve(kLineEntryMax + 1);
  std::vector<std::pair<int, int>> cells;  // where each typed character is shown
  cells.reserve(kLineEntryMax + 1);
  const bool wasVisible = CursorShown(c);
  ShowCursor(c, true);
  auto eraseLast = [&] {
    line.back() = '\0';
    line.pop_back();
    auto [r, col] = cells.back();
    cells.pop_back();
    PutTextAt(c, " ", r, col, opts.hidden ? 0 : PrintAttribute(c));
    Locate(c, r, col);  // a row scrolled off the band's top is shown at the screen's top
  };
  for (;;) {
    std::string k = WaitKeyText(c);
    if (IsExtended(k)) continue;
    unsigned char ch = static_cast<unsigned char>(k[0]);
    k.assign(k.size(), '\0');
    if (ch == Key::Enter) break;
    if (ch == Key::Backspace) {
      if (!line.empty()) eraseLast();
      continue;
    }
    if (ch == Key::Esc) {  // the line is erased and typed again from its start
      while (!line.empty()) eraseLast();
      if (!escapes) continue;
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
    cells.emplace_back(CursorAt(c).row, CursorAt(c).col);
    // A character in the last cell of the band's last row scrolls the band, and what was typed
    // so far moves up with it.
    const ScrollBand band = CurrentScrollBand(c);
    if (CursorAt(c).col == kScreenCols && CursorAt(c).row == band.bottom) {
      for (auto& cell : cells)
        if (cell.first >= band.top && cell.first <= band.bottom) --cell.first;
    }
    line += static_cast<char>(ch);
    char shown = (opts.hidden || ch == Key::Tab) ? ' ' : static_cast<char>(ch);
    uint8_t attr = PrintAttribute(c);
    if (opts.hidden) SetPrintAttribute(c, 0);
    Print(c, std::string(1, shown));
    SetPrintAttribute(c, attr);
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
  return ReadTypedLine(c, opts, line, true);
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
