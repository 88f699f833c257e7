#include "popups/screens/editor.h"

#include <algorithm>
#include <cstring>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/textops.h"

const std::string kEditorClick = std::string(1, '\0') + '\x03';

namespace {
constexpr int kLongestLine = 256;    // typing stops at this length and at this column
constexpr int kLastCursorColumn = 255;  // Right and Tab go no further
const char kWordDelimiters[] = " ^*()[]-=+,.<>/\\";

bool IsDelimiter(char ch) { return std::strchr(kWordDelimiters, ch) != nullptr && ch != '\0'; }

// One key's work on the table. A key that would push the last line out of the table (an
// inserted line while the last one holds text) sets lost, and the whole key is undone.
struct Editing {
  LineTable& lines;
  EditorState& st;
  int last;  // the line limit: the table's upper bound
  bool lost = false;
  bool refused = false;  // the key had no room (the last line is full to the margin)

  bool wrap() const { return st.wrapMargin > 0; }
  int margin() const { return st.wrapMargin; }
  std::string& Line(int n) { return lines[static_cast<size_t>(n)]; }
  std::string& Cur() { return Line(st.cursorLine); }
  int Len(int n) { return static_cast<int>(Line(n).size()); }
  int LastUsed() { return LastUsedEntry(lines, last, last); }
  void Touch(int n) { st.changedLine = n; }

  // Opens an empty line at n; refused (lost) while the last line holds text.
  bool InsertLine(int n) {
    if (!Line(last).empty()) {
      lost = true;
      return false;
    }
    // The count covers entries n to last: 2 when last is 201 and n is 200. The changed-line mark
    // then moves down with its text.
    InsertEntry(lines, n, last - n + 1);
    if (st.changedLine >= n) ++st.changedLine;
    return true;
  }
  void DeleteLine(int n) {
    DeleteEntry(lines, n, last - n + 1);
    if (st.changedLine == n) {
      st.changedLine = 0;
    } else if (st.changedLine > n) {
      --st.changedLine;
    }
  }

  void Reflow(int from);
  void PullUp(int from);

  void TypeChar(char ch);
  void Enter();
  void Backspace();
  void Tab();
  void BackTab();
  void Delete();
  void DeleteCursorLine(Console& c);
  void WordLeft();
  void WordRight();
  void Home();
};

// Forward reflow: from the line given, each line longer than the margin (or holding a forced
// break) is broken and the moved text goes to the next line, until a line fits.
void Editing::Reflow(int from) {
  if (!wrap()) return;
  for (int ln = from; ln <= last && !lost; ++ln) {
    const std::string s = Line(ln);
    size_t forced = s.find(kForcedBreak);
    if (static_cast<int>(s.size()) <= margin() && forced == std::string::npos) return;
    if (ln == last) return;  // the last line keeps the excess
    size_t keepEnd, restStart;
    // A break mark counts only within the margin; one farther right goes down with the wrapped
    // text and is met again on a later line.
    if (forced != std::string::npos && static_cast<int>(forced) <= margin()) {
      keepEnd = forced;
      restStart = forced + 1;  // the break character itself goes
    } else {
      // blank counts from 1, so blank - 1 characters stay. With margin 10, "hello brave new"
      // breaks at blank 6: "hello" stays and "brave new" moves down. A line with no such blank is
      // cut at the margin itself.
      int blank = FindBackward(margin() + 1, s, " ");
      keepEnd = blank > 0 ? static_cast<size_t>(blank - 1) : static_cast<size_t>(margin());
      restStart = keepEnd;
    }
    while (restStart < s.size() && s[restStart] == ' ') ++restStart;
    if (restStart >= s.size()) continue;  // nothing after the break: this line stays
    std::string keep = TrimRight(s.substr(0, keepEnd));
    std::string rest = s.substr(restStart);
    const std::string& next = Line(ln + 1);
    // An empty line, an indent or a break mark starts another paragraph, so the moved text gets a
    // line of its own. next refers into the table and is tested before InsertLine shifts the
    // entries.
    bool newParagraph = next.empty() || next[0] == kForcedBreak || next[0] == ' ';
    if (newParagraph) {
      // A refusal leaves the paragraph half done; lost makes EditText put the earlier table and
      // cursor back.
      if (!InsertLine(ln + 1)) return;
      if (st.cursorLine > ln) ++st.cursorLine;
      Line(ln + 1) = rest;
    } else {
      Line(ln + 1) = rest + Spaces(SpacingAfter(rest)) + next;
    }
    Line(ln) = keep;
    // The cursor follows its character. In the example above, column 16, just after "new", becomes
    // column 15 - 6 + 1 = 10 of the next line; a cursor on a dropped blank lands in column 1.
    if (st.cursorLine == ln && st.cursorColumn - 1 >= static_cast<int>(keepEnd)) {
      int at = st.cursorColumn - 1;
      st.cursorLine = ln + 1;
      st.cursorColumn = at >= static_cast<int>(restStart) ? at - static_cast<int>(restStart) + 1 : 1;
    }
  }
}

// Pull-up after text was removed: whole words of the next line that fit within the margin are
// brought up, line after line, until the end of the paragraph.
void Editing::PullUp(int from) {
  if (!wrap()) return;
  int ln = from;
  while (ln >= 1 && ln < last) {
    if (ln >= LastUsed()) return;
    std::string& cur = Line(ln);
    if (IsBlank(cur)) return;
    std::string& next = Line(ln + 1);
    if (next.empty() || next[0] == ' ' || next[0] == kForcedBreak) return;
    // A line holding a break mark takes no words from below, but the lines after it may still
    // close up.
    if (cur.find(kForcedBreak) != std::string::npos) {
      ++ln;
      continue;
    }
    int spacing = SpacingAfter(cur);
    // The room is what the margin leaves after this line and its joining blanks. With margin 20
    // and "hello" it is 20 - 5 - 1 = 14; in "brave new world" the words end at 5, 9 and 15, so
    // take becomes 9, removeTo 10, and "world" stays behind.
    int room = margin() - static_cast<int>(cur.size()) - spacing;
    size_t take = 0, removeTo = 0, i = 0;
    while (i < next.size()) {
      size_t end = next.find(' ', i);
      if (end == std::string::npos) end = next.size();
      if (static_cast<int>(end) > room) break;
      if (next.substr(i, end - i).find(kForcedBreak) != std::string::npos) break;
      take = end;
      i = end;
      while (i < next.size() && next[i] == ' ') ++i;
      removeTo = i;
    }
    if (take == 0) {
      ++ln;
      continue;
    }
    int curLen = static_cast<int>(cur.size());
    cur += Spaces(spacing) + next.substr(0, take);
    // A cursor in the words pulled up goes with them: above, column 3 of the lower line becomes 5
    // + 1 + 2 + 1 = 9. Behind them it stays on its line and shifts left by removeTo.
    if (st.cursorLine == ln + 1) {
      int at = st.cursorColumn - 1;
      if (at < static_cast<int>(take)) {
        st.cursorLine = ln;
        st.cursorColumn = curLen + spacing + at + 1;
      } else {
        st.cursorColumn = std::max(1, at - static_cast<int>(removeTo) + 1);
      }
    }
    next = next.substr(removeTo);
    if (next.empty()) {
      DeleteLine(ln + 1);
      if (st.cursorLine > ln + 1) --st.cursorLine;
      continue;  // the line may take words from the line that moved up
    }
    ++ln;
  }
}

void Editing::TypeChar(char ch) {
  std::string& s = Cur();
  if (static_cast<int>(s.size()) >= kLongestLine || st.cursorColumn >= kLongestLine) return;
  if (wrap() && st.insertMode && st.cursorLine == last && static_cast<int>(s.size()) >= margin()) {
    refused = true;
    return;
  }
  size_t at = static_cast<size_t>(st.cursorColumn - 1);
  if (s.size() < at) s.append(at - s.size(), ' ');
  if (st.insertMode) {
    s.insert(at, 1, ch);
  } else if (at < s.size()) {
    s[at] = ch;
  } else {
    s.push_back(ch);
  }
  ++st.cursorColumn;
  Touch(st.cursorLine);
  if (wrap() && (st.insertMode ? static_cast<int>(s.size()) > margin()
                               : st.cursorColumn - 1 > margin())) {
    Reflow(st.cursorLine);
    Touch(st.cursorLine);
  }
}

// In insert mode, while the table's last line is empty, the line is split at the cursor; otherwise
// the cursor just moves down. "    one two" split at the t of "two" leaves "    one" and puts "
// two" below, with the cursor in column 5. Leaving an empty line keeps the cursor column.
void Editing::Enter() {
  if (st.cursorLine >= last) return;
  std::string& s = Cur();
  bool wasEmpty = s.empty();
  int column = LeadingBlanks(s) + 1;
  if (st.insertMode && LastUsed() < last) {
    size_t at = static_cast<size_t>(st.cursorColumn - 1);
    // With the cursor inside the indent, rest still carries the blanks right of it, so just those
    // to its left are added: four blanks split at column 3 give 2 + 2.
    int indent = std::min(LeadingBlanks(s), st.cursorColumn - 1);
    std::string rest = at < s.size() ? TrimRight(s.substr(at)) : "";
    std::string head = TrimRight(at < s.size() ? s.substr(0, at) : s);
    InsertLine(st.cursorLine + 1);
    Line(st.cursorLine) = head;
    Line(st.cursorLine + 1) = rest.empty() ? rest : Spaces(indent) + rest;
    column = indent + 1;
    Touch(st.cursorLine + 1);
  }
  ++st.cursorLine;
  if (!wasEmpty) st.cursorColumn = column;
}

// In column 1 the line is joined to the one above and the cursor lands where the joined text
// begins: after "End." that is column 4 + 2 + 1 = 7. Overtype mode blanks a character inside the
// line instead of removing it, so the text to its right keeps its place.
void Editing::Backspace() {
  if (st.cursorColumn > 1) {
    --st.cursorColumn;
    std::string& s = Cur();
    size_t at = static_cast<size_t>(st.cursorColumn - 1);
    if (at >= s.size()) return;
    if (st.insertMode) {
      s.erase(at, 1);
      Touch(st.cursorLine);
      PullUp(st.cursorLine);
    } else {
      if (at + 1 == s.size()) {
        s.pop_back();
      } else {
        s[at] = ' ';
      }
      Touch(st.cursorLine);
    }
    return;
  }
  if (st.cursorLine <= 1) return;
  std::string joined = Line(st.cursorLine - 1);
  int spacing = SpacingAfter(joined);
  int column = static_cast<int>(joined.size()) + spacing + 1;
  joined += Spaces(spacing) + Cur();
  DeleteLine(st.cursorLine);
  --st.cursorLine;
  Cur() = joined;
  st.cursorColumn = column;
  Touch(st.cursorLine);
}

// Stops lie step columns apart from column 1: with step 4, column 6 goes to (5 / 4 + 1) * 4 + 1 =
// 9. In insert mode the text from the cursor on is pushed along.
void Editing::Tab() {
  int stop = ((st.cursorColumn - 1) / st.step + 1) * st.step + 1;
  if (stop > kLastCursorColumn - st.step) return;
  if (wrap() && stop > margin()) return;
  std::string& s = Cur();
  int from = st.cursorColumn;
  st.cursorColumn = stop;
  if (st.insertMode && from <= static_cast<int>(s.size())) {
    s.insert(static_cast<size_t>(from - 1), static_cast<size_t>(stop - from), ' ');
    Touch(st.cursorLine);
    Reflow(st.cursorLine);
    Touch(st.cursorLine);
  }
}

// With step 4, column 6 goes back to 5 and column 5 to 1. In insert mode the characters passed
// over are deleted, whether or not they are blanks.
void Editing::BackTab() {
  int stop = st.cursorColumn <= 1 ? 1 : ((st.cursorColumn - 2) / st.step) * st.step + 1;
  std::string& s = Cur();
  int from = st.cursorColumn;
  st.cursorColumn = stop;
  if (st.insertMode && from <= static_cast<int>(s.size()) + 1 && stop < from) {
    size_t a = static_cast<size_t>(stop - 1);
    size_t b = std::min(static_cast<size_t>(from - 1), s.size());
    if (a < b) {
      s.erase(a, b - a);
      Touch(st.cursorLine);
      PullUp(st.cursorLine);
    }
  }
}

// At or past the end of the text, the next line is joined on at the cursor: its indent is dropped
// and the gap filled with blanks.
void Editing::Delete() {
  std::string& s = Cur();
  size_t at = static_cast<size_t>(st.cursorColumn - 1);
  if (at < s.size()) {
    s.erase(at, 1);
    Touch(st.cursorLine);
    PullUp(st.cursorLine);
    return;
  }
  if (st.cursorLine >= last) return;
  s.append(at - s.size(), ' ');
  std::string next = Line(st.cursorLine + 1);
  next.erase(0, static_cast<size_t>(LeadingBlanks(next)));
  s += next;
  DeleteLine(st.cursorLine + 1);
  Touch(st.cursorLine);
}

void Editing::DeleteCursorLine(Console& c) {
  if (st.cursorLine > LastUsed()) return;
  int row = st.top + st.cursorLine - st.firstLine;
  FillAttribute(c, {row, st.left, row, st.left + st.columns - 1}, kBlackOnWhite);
  Flush(c);
  WaitTicks(c, 1);
  DeleteLine(st.cursorLine);
}

// Skips delimiters, then the word before them, and stops on its first character: in "one, two"
// column 9 goes to 6 and column 6 to 1. From column 1 the search starts at the end of the line
// above.
void Editing::WordLeft() {
  auto at = [&](int col) { return col >= 1 && col <= Len(st.cursorLine) ? Cur()[col - 1] : ' '; };
  if (st.cursorColumn == 1) {
    if (st.cursorLine <= 1) return;
    --st.cursorLine;
    st.cursorColumn = Len(st.cursorLine) + 1;
  }
  do {
    while (st.cursorColumn > 1 && IsDelimiter(at(st.cursorColumn - 1))) --st.cursorColumn;
    while (st.cursorColumn > 1 && !IsDelimiter(at(st.cursorColumn - 1))) --st.cursorColumn;
  } while (st.cursorColumn > 1 && IsDelimiter(at(st.cursorColumn)));
}

// In "one, two" column 1 goes to 6, past the word and then the comma and blank. From beyond the
// end it goes to the next line, if text remains there or below.
void Editing::WordRight() {
  int len = Len(st.cursorLine);
  if (st.cursorColumn > len) {
    if (st.cursorLine < LastUsed()) {
      ++st.cursorLine;
      st.cursorColumn = 1;
    }
    return;
  }
  const std::string& s = Cur();
  while (st.cursorColumn <= len && !IsDelimiter(s[st.cursorColumn - 1])) ++st.cursorColumn;
  while (st.cursorColumn <= len && IsDelimiter(s[st.cursorColumn - 1])) ++st.cursorColumn;
}

void Editing::Home() {
  const std::string& s = Cur();
  size_t first = s.find_first_not_of(' ');
  int column = first == std::string::npos ? 1 : static_cast<int>(first) + 1;
  st.cursorColumn = st.cursorColumn == column ? 1 : column;
}

// Takes a second press of the same key when it is already waiting (the cursor then moves
// twice as far).
int Repeats(Console& c, int code) {
  if (!SoftKeyTyping(c).empty() || KeyWaiting(c) != code) return 1;
  InkeyCode(c);
  return 2;
}

// A character key: typed (after Ctrl-P whatever it is), or an editing key.
void TakeCharacterKey(Console& c, Editing& e, char ch) {
  EditorState& st = e.st;
  if (st.literalNext) {
    st.literalNext = false;
    e.TypeChar(ch);
    return;
  }
  switch (static_cast<unsigned char>(ch)) {
    case 13: e.Enter(); return;
    case 8: e.Backspace(); return;
    case 9: e.Tab(); return;
    case 25: e.DeleteCursorLine(c); return;  // Ctrl-Y
    case 14:                                  // Ctrl-N
      e.InsertLine(st.cursorLine);
      return;
    case 16: st.literalNext = true; return;  // Ctrl-P
    default: break;
  }
  if (static_cast<unsigned char>(ch) >= 32) e.TypeChar(ch);
}

// The cursor moved a cell, a word or to a line end; false when `key` is no such move.
bool MoveInLine(Console& c, Editing& e, int key) {
  EditorState& st = e.st;
  switch (key) {
    case Key::Up: st.cursorLine = std::max(1, st.cursorLine - Repeats(c, Key::Up)); return true;
    case Key::Down:
      st.cursorLine = std::min(e.last, st.cursorLine + Repeats(c, Key::Down));
      return true;
    case Key::Left:
      if (st.cursorColumn == 1) {
        if (e.wrap() && st.cursorLine > 1) {
          --st.cursorLine;
          st.cursorColumn = e.margin();
        }
        return true;
      }
      st.cursorColumn = std::max(1, st.cursorColumn - Repeats(c, Key::Left));
      return true;
    case Key::Right: {
      int column = std::min(kLastCursorColumn, st.cursorColumn + Repeats(c, Key::Right));
      if (e.wrap() && column > e.margin() && st.cursorLine < e.last) {
        ++st.cursorLine;
        column = 1;
      }
      st.cursorColumn = column;
      return true;
    }
    case Key::CtrlLeft: e.WordLeft(); return true;
    case Key::CtrlRight: e.WordRight(); return true;
    case Key::Home: e.Home(); return true;
    case Key::End: st.cursorColumn = e.Len(st.cursorLine) + SpacingAfter(e.Cur()) + 1; return true;
    default: return false;
  }
}

// The window or the cursor moved by a window's height or to an end of the text.
void MoveByPage(Editing& e, int key) {
  EditorState& st = e.st;
  int window = std::max(1, st.rows);
  switch (key) {
    case Key::CtrlHome: st.cursorLine = st.firstLine; return;
    case Key::CtrlEnd: st.cursorLine = std::min(e.last, st.firstLine + window - 1); return;
    case Key::PgUp: {
      int move = std::min(window, st.firstLine - 1);
      if (move <= 0) return;
      st.firstLine -= move;
      st.cursorLine = std::max(1, st.cursorLine - move);
      return;
    }
    case Key::PgDn: {
      int move = std::min(window, std::max(1, e.last - window + 1) - st.firstLine);
      if (move <= 0) return;
      st.firstLine += move;
      st.cursorLine = std::min(e.last, st.cursorLine + move);
      return;
    }
    case Key::CtrlPgUp: st.cursorLine = st.cursorColumn = st.firstLine = st.firstColumn = 1; return;
    case Key::CtrlPgDn:
      st.cursorLine = std::max(1, e.LastUsed());
      st.cursorColumn = e.Len(st.cursorLine) + 1;
      return;
    default: return;
  }
}

// A key as text: one character, or a NUL and a scan code (Shift-Tab, Del and Ins edit; the
// others move).
void HandleKey(Console& c, Editing& e, const std::string& key) {
  EditorState& st = e.st;
  if (key.size() == 1) {
    TakeCharacterKey(c, e, key[0]);
    return;
  }
  if (key.size() != 2 || key[0] != '\0') return;
  st.literalNext = false;
  int code = -static_cast<int>(static_cast<unsigned char>(key[1]));
  switch (code) {
    case Key::ShiftTab: e.BackTab(); return;
    case Key::Del: e.Delete(); return;
    case Key::Ins: st.insertMode = !st.insertMode; return;
    default:
      if (!MoveInLine(c, e, code)) MoveByPage(e, code);
      return;
  }
}

// Keeps the cursor inside the window: whole lines vertically; horizontally by the step when
// the cursor passes the right edge, by what is needed otherwise.
void ScrollToCursor(EditorState& st) {
  int rows = std::max(1, st.rows), cols = std::max(1, st.columns);
  if (st.cursorLine < st.firstLine) st.firstLine = st.cursorLine;
  if (st.cursorLine > st.firstLine + rows - 1) st.firstLine = st.cursorLine - rows + 1;
  if (st.cursorColumn < st.firstColumn) {
    st.firstColumn = st.cursorColumn;
  } else if (st.cursorColumn > st.firstColumn + cols - 1) {
    // With 70 columns and step 4, reaching column 71 moves the first column from 1 to 5. A jump to
    // 100 is more than one step covers, so the cursor is put at the right edge: 100 - 70 + 1 = 31.
    st.firstColumn += std::max(1, st.step);
    if (st.cursorColumn > st.firstColumn + cols - 1) st.firstColumn = st.cursorColumn - cols + 1;
  }
}

void DrawWindow(Console& c, const LineTable& lines, const EditorState& st) {
  int last = static_cast<int>(lines.size()) - 1;
  for (int r = 0; r < st.rows; ++r) {
    int n = st.firstLine + r;
    std::string text;
    if (n >= 1 && n <= last) {
      const std::string& line = lines[static_cast<size_t>(n)];
      if (static_cast<int>(line.size()) >= st.firstColumn)
        text = line.substr(static_cast<size_t>(st.firstColumn - 1), static_cast<size_t>(st.columns));
    }
    PutTextAt(c, PadRight(text, static_cast<size_t>(st.columns)), st.top + r, st.left, st.attribute);
  }
  Locate(c, st.top + st.cursorLine - st.firstLine, st.left + st.cursorColumn - st.firstColumn);
  SetInsertCursor(c, st.insertMode);
  ShowCursor(c, true);
}

void StartEditor(Console& c, LineTable& lines, EditorState& st) {
  if (lines.size() < 2) lines.resize(2);
  int last = static_cast<int>(lines.size()) - 1;
  st.top = CursorAt(c).row, st.left = CursorAt(c).col;
  st.rows = std::clamp(st.rows, 1, kScreenRows - st.top + 1);
  st.columns = std::clamp(st.columns, 1, kScreenCols - st.left + 1);
  if (st.wrapMargin != 0) st.wrapMargin = std::clamp(st.wrapMargin, 10, 255);
  st.step = std::max(1, st.step);
  st.firstColumn = std::max(1, st.firstColumn);
  st.firstLine = std::clamp(st.firstLine, 1, last);
  st.cursorColumn = std::max(1, st.cursorColumn);
  st.cursorLine = std::clamp(st.cursorLine, 1, last);
  st.literalNext = false;
  st.changedLine = 0;
  st.mouseClicked = false;
  st.lastUsedLine = LastUsedEntry(lines, last, last);
  st.savedCursorVisible = CursorShown(c);
  st.savedInsertCursor = InsertCursorShown(c);
  SaveArea(c, {1, 1, kScreenRows, kScreenCols}, st.savedScreen);
  ScrollToCursor(st);
  DrawWindow(c, lines, st);
}

// A key the full pad has no room for: one error bell without the buzz's pause (it would hold
// up every key of a long paste), and the rest of what was typed ahead is dropped, as the input
// fields drop the rest of a paste that overruns them.
void RefuseKey(Console& c) {
  RingErrorBell(c);
  DiscardTypeAhead(c);
}

// Reads one waiting key (soft keys typed as their text) or one left-button press.
std::string NextInput(Console& c, EditorState& st) {
  std::string key = InkeyText(c);
  if (!key.empty() || !MousePresent(c)) return key;
  int buttons, count, x, y;
  ReadMousePresses(c, 1, buttons, count, x, y);
  if (count == 0) return "";
  st.mouseClicked = true;
  st.clickedRow = MouseCellRow(y), st.clickedColumn = MouseCellCol(x);
  return kEditorClick;
}

// A click outside the window leaves the cursor alone, though EditText still hands it back. One to
// the right of a line's text is accepted as it is.
void HandleClick(const LineTable& lines, EditorState& st) {
  int last = static_cast<int>(lines.size()) - 1;
  int r = st.clickedRow - st.top, col = st.clickedColumn - st.left;
  if (r < 0 || r >= st.rows || col < 0 || col >= st.columns) return;
  st.cursorLine = std::min(last, st.firstLine + r);
  st.cursorColumn = st.firstColumn + col;
}
}  // namespace

int SpacingAfter(const std::string& text) {
  if (text.empty()) return 0;
  char ch = text.back();
  if (ch == '.' || ch == '!' || ch == '?') return 2;
  return ch == ' ' ? 0 : 1;
}

void EditText(Console& c, LineTable& lines, std::string& key, int& command, EditorState& st) {
  key.clear();
  if (command == kEditStart) {
    StartEditor(c, lines, st);
    command = kEditKey;
    return;
  }
  if (command == kEditFinish) {
    RestoreArea(c, {1, 1, kScreenRows, kScreenCols}, st.savedScreen);
    st.savedScreen.clear();
    SetInsertCursor(c, st.savedInsertCursor);
    ShowCursor(c, st.savedCursorVisible);
    return;
  }
  if (command != kEditKey || lines.size() < 2) return;
  int last = static_cast<int>(lines.size()) - 1;
  key = NextInput(c, st);
  if (key.empty()) return;

  LineTable before = lines;
  EditorState kept = st;
  kept.savedScreen.clear();  // the copy need not hold the screen
  Editing e{lines, st, last};
  if (key == kEditorClick) {
    HandleClick(lines, st);
  } else {
    HandleKey(c, e, key);
  }
  if (e.lost) {
    // The key would have pushed the last line out of the table: nothing of it is kept.
    lines = std::move(before);
    kept.savedScreen = std::move(st.savedScreen);
    st = std::move(kept);
  }
  if (e.lost || e.refused) RefuseKey(c);
  st.cursorLine = std::clamp(st.cursorLine, 1, last);
  st.cursorColumn = std::max(1, st.cursorColumn);
  if (st.changedLine != 0 && st.changedLine != st.cursorLine) {
    std::string& left = lines[static_cast<size_t>(st.changedLine)];
    left = TrimRight(left);
    st.changedLine = 0;
  }
  st.lastUsedLine = LastUsedEntry(lines, last, last);
  ScrollToCursor(st);
  DrawWindow(c, lines, st);
}
