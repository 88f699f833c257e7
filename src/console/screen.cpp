#include "console/screen.h"

#include "console/files.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "console/format.h"
#include "console/terminal.h"

// The cell procedures' way to text memory and the pending scrolls.
struct ScreenCells {
  // Prints from..end at the cursor as Print does. breaksLeft counts the times the print goes
  // on to the next line from here to the end of the whole text being printed (one less at each):
  // a row's characters are not written while the cursor is in the scroll band and at least the
  // band's height of line ends is still to come, since the band scrolls them away unseen.
  static void PrintPart(Console& c, const char* from, const char* end, long long& breaksLeft);
  // Up to `room` characters at the cursor in the current colours (none of them beyond the
  // row), stopping before the first CR or LF: how many were put.
  static size_t PutRunBeforeLineEnd(Console& c, const char* from, size_t room);
  static TextMemory& Mem(Console& c) { return c.mem; }
  static const TextMemory& Mem(const Console& c) { return c.mem; }
  static PendingScrolls& Scrolls(Console& c) { return c.scrolls; }
  static const PendingScrolls& Scrolls(const Console& c) { return c.scrolls; }
};

namespace {
TextMemory& MemOf(Console& c) { return ScreenCells::Mem(c); }
const TextMemory& MemOf(const Console& c) { return ScreenCells::Mem(c); }
PendingScrolls& ScrollsOf(Console& c) { return ScreenCells::Scrolls(c); }
const PendingScrolls& ScrollsOf(const Console& c) { return ScreenCells::Scrolls(c); }

// A negative page means page 0 and larger numbers wrap round, 5 becoming 1, so an offset built
// from the result stays inside the four pages.
int PageOf(int page) { return page < 0 ? 0 : (page & 3); }

bool InScreen(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

constexpr int kRowBytes = kScreenCols * 2;

int BandHeight(const PendingScrolls& s) { return s.bottom - s.top + 1; }

// The printed row's cells: its characters on a blank row, then its colour runs in order.
void DrawRow(const PrintedRow& r) {
  const int length = r.length;
  for (int i = 0; i < length; ++i) r.cells[2 * i] = static_cast<uint8_t>(r.chars[i]);
  for (int i = length; i < kScreenCols; ++i) r.cells[2 * i] = ' ';
  for (int i = 0; i < kScreenCols; ++i) r.cells[2 * i + 1] = r.blankAttr;
  for (int k = 0; k < r.runCount; ++k)
    for (int i = r.runs[k].from; i < r.runs[k].to; ++i) r.cells[2 * i + 1] = r.runs[k].attr;
  r.drawn = true;
}

const uint8_t* CellsOf(const PrintedRow& r) {
  if (!r.drawn) DrawRow(r);
  return r.cells;
}

// The cells of scroll n's row of the ring.
const uint8_t* RingRow(const PendingScrolls& s, long long n) {
  return CellsOf(s.rows[static_cast<size_t>(n % BandHeight(s))]);
}

// The 160 bytes of a row as the screen shows it, pending scrolls included.
const uint8_t* RowBytes(const Console& c, int row, int page) {
  int pg = PageOf(page);
  const PendingScrolls& s = ScrollsOf(c);
  if (pg != 0 || s.count == 0 || row < s.top || row > s.bottom)
    return &MemOf(c)[CellOffset(row, 1, pg)];
  long long h = BandHeight(s), j = row - s.top;
  if (s.count >= h) return RingRow(s, s.count - h + j);
  if (j < h - s.count) return &MemOf(c)[CellOffset(static_cast<int>(row + s.count), 1, 0)];
  return RingRow(s, j - (h - s.count));
}

// The band scrolls up by one row: a fresh blank row in the current colours opens at its foot.
void ScrollBandUp(Console& c) {
  PendingScrolls& s = ScrollsOf(c);
  const ScrollBand band = CurrentScrollBand(c);
  if (s.count > 0 && (s.top != band.top || s.bottom != band.bottom)) SettleScrolls(c);
  if (s.count == 0) {
    s.top = band.top, s.bottom = band.bottom;
    s.rows.resize(static_cast<size_t>(BandHeight(s)));
    s.newest = BandHeight(s) - 1;
  }
  ++s.count;
  s.newest = s.newest + 1 == BandHeight(s) ? 0 : s.newest + 1;
  PrintedRow& r = s.rows[static_cast<size_t>(s.newest)];
  r.blankAttr = PrintAttribute(c);
  r.length = 0, r.runCount = 0;
  r.cellsOnly = false, r.drawn = false;
}

// True when one of the eight bytes of w is a CR or an LF.
bool HasLineEnd(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  const uint64_t cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n');
  return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

// Four characters (the low half of w) as four cells of character, attribute, ...
uint64_t FourCells(uint64_t w, uint64_t attrs) {
  w &= 0xFFFFFFFFULL;
  w = (w | (w << 16)) & 0x0000FFFF0000FFFFULL;
  w = (w | (w << 8)) & 0x00FF00FF00FF00FFULL;
  return w | attrs;
}

// Up to `room` characters into cells from `cell` on, in `attr` (255 keeps the attributes on
// the screen), stopping before the first CR or LF: the scan and the writing go together,
// eight characters at a time where the byte order allows. Returns how many were written.
size_t PutRun(uint8_t* cell, const char* from, size_t room, uint8_t attr) {
  size_t j = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (attr != 255) {
      const uint64_t attrs = 0x0100010001000100ULL * attr;
      for (; j + 8 <= room; j += 8) {
        uint64_t w;
        std::memcpy(&w, from + j, 8);
        if (HasLineEnd(w)) break;
        const uint64_t lo = FourCells(w, attrs), hi = FourCells(w >> 32, attrs);
        std::memcpy(cell + 2 * j, &lo, 8);
        std::memcpy(cell + 2 * j + 8, &hi, 8);
      }
    }
  }
  for (; j < room; ++j) {
    const char ch = from[j];
    if (ch == '\r' || ch == '\n') break;
    cell[2 * j] = static_cast<uint8_t>(ch);
    if (attr != 255) cell[2 * j + 1] = attr;
  }
  return j;
}

// How many of the first `room` characters come before a CR or an LF.
size_t LengthBeforeLineEnd(const char* from, size_t room) {
  size_t j = 0;
  for (; j + 8 <= room; j += 8) {
    uint64_t w;
    std::memcpy(&w, from + j, 8);
    if (HasLineEnd(w)) break;
  }
  while (j < room && from[j] != '\r' && from[j] != '\n') ++j;
  return j;
}

// n characters, none of them a CR or an LF, into a printed row from column col (from 0): the
// characters are kept as text and the colour as a run, merged with the run before when it goes
// on from it in the same colour. A row with all its runs taken is drawn and written as cells
// from then on.
void PutRunInRow(PrintedRow& r, int col, const char* from, size_t n, uint8_t attr) {
  if (r.cellsOnly) {
    PutRun(r.cells + 2 * col, from, n, attr);
    return;
  }
  const bool merges = r.runCount > 0 && r.runs[r.runCount - 1].attr == attr &&
                      r.runs[r.runCount - 1].to == col;
  if (attr != 255 && !merges && r.runCount == PrintedRow::kRuns) {
    DrawRow(r);
    r.cellsOnly = true;
    PutRun(r.cells + 2 * col, from, n, attr);
    return;
  }
  if (col > r.length) std::memset(r.chars + r.length, ' ', static_cast<size_t>(col - r.length));
  std::memcpy(r.chars + col, from, n);
  const int to = col + static_cast<int>(n);
  if (to > r.length) r.length = static_cast<uint8_t>(to);
  if (n > 0 && attr != 255) {
    if (merges) {
      r.runs[r.runCount - 1].to = static_cast<uint8_t>(to);
    } else {
      r.runs[r.runCount++] = {static_cast<uint8_t>(col), static_cast<uint8_t>(to), attr};
    }
  }
  r.drawn = false;
}

void SetCell(Console& c, int row, int col, uint8_t ch, int attr, int page) {
  if (!InScreen(row, col)) return;
  SettleScrolls(c);
  int off = CellOffset(row, col, PageOf(page));
  MemOf(c)[off] = ch;
  if (attr != 255 && attr != -1) MemOf(c)[off + 1] = static_cast<uint8_t>(attr);
}

// Clamps a rectangle to the screen; false when nothing of it is left.
bool Clamp(int& top, int& left, int& bottom, int& right) {
  top = std::max(top, 1), left = std::max(left, 1);
  bottom = std::min(bottom, kScreenRows), right = std::min(right, kScreenCols);
  return top <= bottom && left <= right;
}
}  // namespace

void SettleScrolls(Console& c) {
  PendingScrolls& s = ScrollsOf(c);
  if (s.count == 0) return;
  long long h = BandHeight(s);
  uint8_t* band = &MemOf(c)[CellOffset(s.top, 1, 0)];
  if (s.count < h) {
    long long k = s.count;
    std::memmove(band, band + k * kRowBytes, static_cast<size_t>((h - k) * kRowBytes));
    for (long long j = 0; j < k; ++j)
      std::memcpy(band + (h - k + j) * kRowBytes, RingRow(s, j), kRowBytes);
  } else {
    for (long long j = 0; j < h; ++j)
      std::memcpy(band + j * kRowBytes, RingRow(s, s.count - h + j), kRowBytes);
  }
  s.count = 0;
}

const TextMemory& TextMemoryOf(Console& c) {
  SettleScrolls(c);
  return c.mem;
}

void PutBackTextMemory(Console& c, const TextMemory& kept) {
  c.scrolls.count = 0;
  c.mem = kept;
}

const uint8_t* RowCells(const Console& c, int row, int page) {
  return RowBytes(c, std::clamp(row, 1, kScreenRows), page);
}

bool MessageBoxShown(const Console& c) { return c.boxShown; }

MessageBoxState KeepMessageBox(const Console& c) {
  return {c.boxShown, c.boxTop, c.boxBottom, c.boxSaved};
}

void PutBackMessageBox(Console& c, MessageBoxState kept) {
  c.boxShown = kept.shown, c.boxTop = kept.top, c.boxBottom = kept.bottom;
  c.boxSaved = std::move(kept.saved);
}

// Row 2, column 3 of page 1 is 4096 + (80 + 2) * 2 = 4260. Nothing is checked here: the page must
// already be 0-3, since -1 would give an offset before the memory.
int CellOffset(int row, int col, int page) {
  return page * kPageBytes + ((row - 1) * kScreenCols + (col - 1)) * 2;
}

uint8_t CharAt(const Console& c, int row, int col, int page) {
  return InScreen(row, col) ? RowBytes(c, row, page)[(col - 1) * 2] : 0;
}

uint8_t AttrAt(const Console& c, int row, int col, int page) {
  return InScreen(row, col) ? RowBytes(c, row, page)[(col - 1) * 2 + 1] : 0;
}

std::string RowText(const Console& c, int row, int page) {
  std::string s;
  for (int col = 1; col <= kScreenCols; ++col) s += static_cast<char>(CharAt(c, row, col, page));
  return s;
}

std::string ScreenText(const Console& c) {
  std::string s;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) s += '\n';
    s += RowText(c, row);
  }
  return s;
}

// Foreground 18 on background 1 gives 2 + 16 + 128 = 146: green blinking on blue.
uint8_t MakeAttribute(int fg, int bg) {
  return static_cast<uint8_t>((fg & 15) + 16 * (bg & 7) + (fg >= 16 ? 128 : 0));
}

void SetColour(Console& c, int fg, int bg) {
  c.fg = fg, c.bg = bg;
  c.attr = MakeAttribute(fg, bg);
}

void SetForeground(Console& c, int fg) { SetColour(c, fg, c.bg); }

uint8_t PrintAttribute(const Console& c) { return c.attr; }

void SetPrintAttribute(Console& c, uint8_t attr) { c.attr = attr; }

int ForegroundColour(const Console& c) { return c.fg; }

int BackgroundColour(const Console& c) { return c.bg; }

ColourState KeepColours(const Console& c) { return {c.attr, c.fg, c.bg}; }

void PutBackColours(Console& c, const ColourState& kept) {
  c.attr = kept.attr, c.fg = kept.fg, c.bg = kept.bg;
}

void Locate(Console& c, int row, int col) {
  c.row = std::clamp(row, 1, kScreenRows);
  c.col = std::clamp(col, 1, kScreenCols);
}

// Only the last row of the band scrolls. A cursor below the band moves down to row 25 and stays
// there, overwriting that row from column 1.
void NewLine(Console& c) {
  c.col = 1;
  if (c.row == c.bandBottom) {
    ScrollBandUp(c);
  } else if (c.row < kScreenRows) {
    ++c.row;
  }
}

// n characters at the cursor, none of them a CR or an LF, in the current colours.
inline void PutRunAtCursor(Console& c, const char* from, size_t n) {
  if (n == 0) return;
  // The band's last row is the newest row of the ring while scrolls are pending.
  PendingScrolls& s = ScrollsOf(c);
  if (s.count > 0 && c.row == s.bottom) {
    PutRunInRow(s.rows[static_cast<size_t>(s.newest)], c.col - 1, from, n, c.attr);
    return;
  }
  SettleScrolls(c);
  PutRun(&MemOf(c)[CellOffset(c.row, c.col, 0)], from, n, c.attr);
}

size_t ScreenCells::PutRunBeforeLineEnd(Console& c, const char* from, size_t room) {
  if (room == 0 || from[0] == '\r' || from[0] == '\n') return 0;
  // Straight into the cells, the scan for the line end going with the writing; into the ring's
  // newest row, as text, after the scan.
  PendingScrolls& s = ScrollsOf(c);
  if (s.count > 0 && c.row == s.bottom) {
    const size_t n = LengthBeforeLineEnd(from, room);
    PutRunInRow(s.rows[static_cast<size_t>(s.newest)], c.col - 1, from, n, c.attr);
    return n;
  }
  SettleScrolls(c);
  return PutRun(&MemOf(c)[CellOffset(c.row, c.col, 0)], from, room, c.attr);
}

void ScreenCells::PrintPart(Console& c, const char* from, const char* const end,
                            long long& breaksLeft) {
  const long long bandHeight = c.bandBottom - c.bandTop + 1;
  while (from < end) {
    // The characters up to the next line end that fit on the cursor's row, written at once:
    // the row's room alone is looked at for the line end, as they are written.
    const size_t room = std::min(static_cast<size_t>(kScreenCols - c.col + 1),
                                 static_cast<size_t>(end - from));
    const bool unseen = breaksLeft >= bandHeight && c.row >= c.bandTop && c.row <= c.bandBottom;
    const size_t run = unseen ? LengthBeforeLineEnd(from, room) : PutRunBeforeLineEnd(c, from, room);
    from += run;
    c.col += static_cast<int>(run);
    if (run < room) {  // a CR or an LF
      NewLine(c);
      --breaksLeft;
      ++from;
    } else if (c.col > kScreenCols) {
      NewLine(c);
      --breaksLeft;
    }
  }
}

void Print(Console& c, std::string_view text) {
  long long none = 0;  // every row drawn
  ScreenCells::PrintPart(c, text.data(), text.data() + text.size(), none);
}

namespace {
// Where the last CR or LF of the first n characters is; n when there is none.
size_t LastLineEnd(const char* from, size_t n) {
  size_t j = n;
  while (j >= 8) {
    uint64_t w;
    std::memcpy(&w, from + j - 8, 8);
    if (HasLineEnd(w)) break;
    j -= 8;
  }
  while (j > 0 && from[j - 1] != '\r' && from[j - 1] != '\n') --j;
  return j == 0 ? n : j - 1;
}

// The start of the last line of the text (a line that follows a line end) from which at least
// `rows` line ends and wraps are still to come, and how many come from there; 0 and all of
// them when there is none. Only the lines after it are looked at, from the end back.
size_t StartOfLastRows(std::string_view text, long long rows, long long& breaksFrom) {
  // The text after the last line end wraps once for each whole row it fills.
  size_t end = LastLineEnd(text.data(), text.size());
  long long breaks = 0;
  if (end != text.size()) breaks = static_cast<long long>(text.size() - end - 1) / kScreenCols;
  while (end != text.size()) {
    if (breaks >= rows) {
      breaksFrom = breaks;
      return end + 1;
    }
    // The line before this line end, from column 1 when a line end comes before it too.
    const size_t before = LastLineEnd(text.data(), end);
    if (before == end) break;
    breaks += 1 + static_cast<long long>(end - before - 1) / kScreenCols;
    end = before;
  }
  breaksFrom = -1;
  return 0;
}
}  // namespace

void PrintZoned(Console& c, const ZonedText& t) {
  const uint8_t kept = PrintAttribute(c);
  long long left = t.breaks;
  const char* const text = t.text.data();
  size_t at = 0, colour = 0;
  // From the cursor in the band, the lines that the band scrolls away whole before the end
  // are not looked at: the cursor goes on as many lines at once, to column 1 of the next.
  const long long bandHeight = CurrentScrollBand(c).bottom - CurrentScrollBand(c).top + 1;
  const int row = CursorAt(c).row;
  if (t.breaks > bandHeight && row >= CurrentScrollBand(c).top &&
      row <= CurrentScrollBand(c).bottom) {
    long long breaksFrom = 0;
    const size_t from = StartOfLastRows(t.text, bandHeight, breaksFrom);
    if (breaksFrom >= 0 && breaksFrom <= t.breaks) {
      for (long long n = t.breaks - breaksFrom; n > 0; --n) NewLine(c);
      left = breaksFrom;
      at = from;
      while (colour < t.colours.size() && t.colours[colour].from <= at)
        SetPrintAttribute(c, t.colours[colour++].attr);
    }
  }
  for (; colour < t.colours.size(); ++colour) {
    ScreenCells::PrintPart(c, text + at, text + t.colours[colour].from, left);
    at = t.colours[colour].from;
    SetPrintAttribute(c, t.colours[colour].attr);
  }
  ScreenCells::PrintPart(c, text + at, text + t.text.size(), left);
  SetPrintAttribute(c, kept);
}

void PrintLine(Console& c, std::string_view text) {
  Print(c, text);
  NewLine(c);
}

void PrintAt(Console& c, int row, int col, const std::string& text) {
  Locate(c, row, col);
  Print(c, text);
}

void PrintNumber(Console& c, double value) { Print(c, NumberText(value) + " "); }

void NextPrintZone(Console& c) {
  int next = ((c.col - 1) / 14 + 1) * 14 + 1;
  if (next + 14 - 1 > kScreenCols) {
    NewLine(c);
    return;
  }
  // The blanks up to the zone stay on the cursor's row.
  static constexpr char kBlanks[] = "              ";  // a zone's width
  PutRunAtCursor(c, kBlanks, static_cast<size_t>(next - c.col));
  c.col = next;
}

void StartZonedText(ZonedText& t, int col) {
  t.text.clear();
  t.colours.clear();
  t.col = col;
  t.breaks = 0;
}

void ZonedPrint(ZonedText& t, std::string_view text) {
  t.text.append(text);
  // Line by line: the row's characters from the column, each whole row a wrap, then the line
  // end; the column after the last line end is counted on past the right edge.
  long long start = t.col - 1;
  size_t at = 0;
  for (;;) {
    const size_t length = LengthBeforeLineEnd(text.data() + at, text.size() - at);
    const long long reach = start + static_cast<long long>(length);
    if (at + length == text.size()) {
      t.breaks += reach / kScreenCols;
      t.col = static_cast<int>(reach % kScreenCols) + 1;
      return;
    }
    t.breaks += reach / kScreenCols + 1;
    start = 0;
    at += length + 1;
  }
}

void ZonedNextZone(ZonedText& t) {
  int next = ((t.col - 1) / 14 + 1) * 14 + 1;
  if (next + 14 - 1 > kScreenCols) {
    ZonedNewLine(t);
    return;
  }
  t.text.append(static_cast<size_t>(next - t.col), ' ');
  t.col = next;
}

void ZonedNewLine(ZonedText& t) {
  t.text += '\n';
  t.col = 1;
  ++t.breaks;
}

void ZonedColour(ZonedText& t, uint8_t attr) {
  if (!t.colours.empty() && t.colours.back().from == t.text.size()) {
    t.colours.back().attr = attr;
    return;
  }
  t.colours.push_back({t.text.size(), attr});
}

void SetScrollBand(Console& c, int top, int bottom) {
  SettleScrolls(c);
  c.bandTop = std::clamp(top, 1, kScreenRows);
  c.bandBottom = std::clamp(bottom, c.bandTop, kScreenRows);
  Locate(c, c.bandTop, 1);
}

ScrollBand CurrentScrollBand(const Console& c) { return {c.bandTop, c.bandBottom}; }

void PutBackScrollBand(Console& c, ScrollBand kept) {
  c.bandTop = kept.top, c.bandBottom = kept.bottom;
}

void ResetScrollBand(Console& c) {
  SettleScrolls(c);
  c.bandTop = 1, c.bandBottom = kScreenRows;
}

void ClearScreen(Console& c) {
  ClearArea(c, {c.bandTop, 1, c.bandBottom, kScreenCols}, PrintAttribute(c), 0);
  Locate(c, c.bandTop, 1);
}

void ShowCursor(Console& c, bool visible) { c.cursorVisible = visible; }

Point CursorAt(const Console& c) { return {c.row, c.col}; }

void Locate(Console& c, Point at) { Locate(c, at.row, at.col); }

bool CursorShown(const Console& c) { return c.cursorVisible; }

bool InsertCursorShown(const Console& c) { return c.insertCursor; }

void SetInsertCursor(Console& c, bool insert) { c.insertCursor = insert; }

CursorState KeepCursor(const Console& c) {
  return {{c.row, c.col}, c.cursorVisible, c.insertCursor};
}

void PutBackCursor(Console& c, const CursorState& kept) {
  c.row = kept.at.row, c.col = kept.at.col;
  c.cursorVisible = kept.shown, c.insertCursor = kept.insertShape;
}

void PutText(Console& c, const std::string& text, int attr, int page) {
  PutTextAt(c, text, c.row, c.col, attr, page);
}

void PutTextAt(Console& c, const std::string& text, int row, int col, int attr, int page) {
  for (size_t i = 0; i < text.size(); ++i) {
    int cc = col + static_cast<int>(i);
    // Text running past column 80 goes on in the next row: "ABC" from row 5, column 79 puts C at
    // row 6, column 1. Past row 25 it is dropped, and nothing scrolls.
    int r = row + (cc - 1) / kScreenCols;
    cc = (cc - 1) % kScreenCols + 1;
    SetCell(c, r, cc, static_cast<uint8_t>(text[i]), attr, page);
  }
}

// The length of text on entry says how many cells are read, so the caller sizes it first.
// Positions off the screen come back as character 0.
void ReadScreenText(const Console& c, int row, int col, std::string& text, int page) {
  for (size_t i = 0; i < text.size(); ++i) {
    int cc = col + static_cast<int>(i);
    int r = row + (cc - 1) / kScreenCols;
    cc = (cc - 1) % kScreenCols + 1;
    text[i] = static_cast<char>(CharAt(c, r, cc, PageOf(page)));
  }
}

void DrawFrame(Console& c, Rect area, int style, int attr, int page) {
  int top = area.top, left = area.left, bottom = area.bottom, right = area.right;
  // horizontal, vertical, top-left, top-right, bottom-left, bottom-right
  static const uint8_t kStyles[4][6] = {{196, 179, 218, 191, 192, 217},
                                        {205, 186, 201, 187, 200, 188},
                                        {205, 179, 213, 184, 212, 190},
                                        {196, 186, 214, 183, 211, 189}};
  uint8_t set[6];
  if (style >= 1 && style <= 4) {
    std::copy(kStyles[style - 1], kStyles[style - 1] + 6, set);
  } else {
    std::fill(set, set + 6, static_cast<uint8_t>(style));
  }
  for (int col = left + 1; col < right; ++col) {
    SetCell(c, top, col, set[0], attr, page);
    SetCell(c, bottom, col, set[0], attr, page);
  }
  for (int row = top + 1; row < bottom; ++row) {
    SetCell(c, row, left, set[1], attr, page);
    SetCell(c, row, right, set[1], attr, page);
  }
  SetCell(c, top, left, set[2], attr, page);
  SetCell(c, top, right, set[3], attr, page);
  SetCell(c, bottom, left, set[4], attr, page);
  SetCell(c, bottom, right, set[5], attr, page);
}

void FillAttribute(Console& c, Rect area, int attr, int page) {
  int top = area.top, left = area.left, bottom = area.bottom, right = area.right;
  if (!Clamp(top, left, bottom, right) || attr == 255 || attr == -1) return;
  SettleScrolls(c);
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col)
      MemOf(c)[CellOffset(row, col, PageOf(page)) + 1] = static_cast<uint8_t>(attr);
}

void ClearArea(Console& c, Rect area, int attr, int page) {
  int top = area.top, left = area.left, bottom = area.bottom, right = area.right;
  if (!Clamp(top, left, bottom, right)) return;
  SettleScrolls(c);
  const bool keep = attr == 255 || attr == -1;
  for (int row = top; row <= bottom; ++row) {
    uint8_t* cell = &MemOf(c)[CellOffset(row, left, PageOf(page))];
    for (int col = left; col <= right; ++col, cell += 2) {
      cell[0] = ' ';
      if (!keep) cell[1] = static_cast<uint8_t>(attr);
    }
  }
}

void SaveArea(const Console& c, Rect area, CellBuffer& buffer, int page) {
  int top = area.top, left = area.left, bottom = area.bottom, right = area.right;
  buffer.clear();
  if (!Clamp(top, left, bottom, right)) return;
  buffer.reserve(static_cast<size_t>((bottom - top + 1) * (right - left + 1)));
  for (int row = top; row <= bottom; ++row) {
    const uint8_t* p = RowBytes(c, row, page) + (left - 1) * 2;
    for (int col = left; col <= right; ++col, p += 2)
      buffer.push_back(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  }
}

void RestoreArea(Console& c, Rect area, const CellBuffer& buffer, int page) {
  int top = area.top, left = area.left, bottom = area.bottom, right = area.right;
  if (!Clamp(top, left, bottom, right)) return;
  SettleScrolls(c);
  size_t i = 0;
  for (int row = top; row <= bottom; ++row) {
    uint8_t* p = &MemOf(c)[CellOffset(row, left, PageOf(page))];
    for (int col = left; col <= right && i < buffer.size(); ++col, p += 2, ++i) {
      p[0] = static_cast<uint8_t>(buffer[i] & 0xFF);
      p[1] = static_cast<uint8_t>(buffer[i] >> 8);
    }
  }
}

void ScrollArea(Console& c, Rect area, int cells, ScrollDirection dir, int page) {
  int top = area.top, left = area.left, bottom = area.bottom, right = area.right;
  if (!Clamp(top, left, bottom, right) || cells <= 0) return;
  SettleScrolls(c);
  int pg = PageOf(page);
  int height = bottom - top + 1, width = right - left + 1;
  auto at = [&](int r, int col) -> uint8_t* { return &MemOf(c)[CellOffset(r, col, pg)]; };
  auto blank = [&](int r, int col) { at(r, col)[0] = ' ', at(r, col)[1] = PrintAttribute(c); };
  auto copy = [&](int r, int col, int fr, int fc) {
    at(r, col)[0] = at(fr, fc)[0], at(r, col)[1] = at(fr, fc)[1];
  };
  switch (dir) {
    case kScrollUp:
      for (int r = top; r <= bottom; ++r)
        for (int col = left; col <= right; ++col)
          r + cells <= bottom ? copy(r, col, r + cells, col) : blank(r, col);
      break;
    case kScrollDown:
      for (int r = bottom; r >= top; --r)
        for (int col = left; col <= right; ++col)
          r - cells >= top ? copy(r, col, r - cells, col) : blank(r, col);
      break;
    case kScrollLeft:
      for (int r = top; r <= bottom; ++r)
        for (int col = left; col <= right; ++col)
          col + cells <= right ? copy(r, col, r, col + cells) : blank(r, col);
      break;
    case kScrollRight:
      for (int r = top; r <= bottom; ++r)
        for (int col = right; col >= left; --col)
          col - cells >= left ? copy(r, col, r, col - cells) : blank(r, col);
      break;
  }
  (void)height, (void)width;
}

std::vector<uint8_t> ScreenImageBytes(const Console& c) {
  std::vector<uint8_t> out;
  out.reserve(7 + kTextMemoryBytes);
  uint16_t seg = VideoMode(c) == 7 ? 0xB000 : 0xB800;
  out.push_back(0xFD);
  out.push_back(seg & 0xFF), out.push_back(seg >> 8);
  out.push_back(0), out.push_back(0);
  out.push_back(kTextMemoryBytes & 0xFF), out.push_back(kTextMemoryBytes >> 8);
  out.insert(out.end(), MemOf(c).begin(), MemOf(c).end());
  for (int row = 1; row <= kScreenRows && ScrollsOf(c).count > 0; ++row)
    std::memcpy(&out[7 + CellOffset(row, 1, 0)], RowBytes(c, row, 0), kRowBytes);
  return out;
}

bool LoadScreenImage(Console& c, const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 7 || bytes[0] != 0xFD) return false;
  size_t length = bytes[5] | (bytes[6] << 8);
  size_t n = std::min({length, bytes.size() - 7, static_cast<size_t>(kTextMemoryBytes)});
  SettleScrolls(c);
  std::copy_n(bytes.begin() + 7, n, MemOf(c).begin());
  return true;
}

bool LoadScreenImageFile(Console& c, const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, kScreenImageFileBytes)) return false;
  return LoadScreenImage(c, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

bool SaveScreenImageFile(const Console& c, const std::string& path) {
  // A whole-file rewrite: a link in the file's place is replaced, never written through.
  std::vector<uint8_t> bytes = ScreenImageBytes(c);
  return WriteFileAtomic(path, std::string(bytes.begin(), bytes.end()));
}

void VideoInfo(const Console& c, int& mode, int& columns, int& page, int& rows) {
  mode = VideoMode(c), columns = kScreenCols, page = 0, rows = kScreenRows;
}

int DetectAdapter(Console& c) {
  if (c.adapterType == 0) {
    // A colour-capable terminal counts as a colour VGA, any other as a monochrome adapter.
    c.adapterType = (TerminalOf(c) && !TerminalOf(c)->HasColour()) ? 1 : 7;
  }
  return c.adapterType;
}

void ChooseMenuColours(Console& c, const std::string& commandLine) {
  int t = DetectAdapter(c);
  c.colourDisplay = t == 3 || (t >= 5 && t <= 9) || t == 11;
  std::string upper = commandLine;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Found anywhere in the command line and in either case, /B selects the monochrome menu colours;
  // the adapter type stays as detected.
  if (upper.find("/B") != std::string::npos) c.colourDisplay = false;
  static const uint8_t kColour[5] = {48, 49, 48, 52, 31};
  static const uint8_t kMono[5] = {112, 112, 112, 112, 15};
  std::copy_n(c.colourDisplay ? kColour : kMono, 5, c.menuColours);
}

void ChooseScreenPairs(Console& c) {
  bool mono = c.videoMode == 7;
  c.pairs.editMenuFg = mono ? 0 : 7, c.pairs.editMenuBg = mono ? 7 : 1;
  c.pairs.restoreFg = mono ? 7 : 0;
  c.pairs.statusBg = mono ? 0 : 9;
}

int VideoMode(const Console& c) { return c.videoMode; }

void SetVideoMode(Console& c, int mode) { c.videoMode = mode; }

void SetAdapterType(Console& c, int type) { c.adapterType = type; }

bool ColourDisplay(const Console& c) { return c.colourDisplay; }

void SetColourDisplay(Console& c, bool colour) { c.colourDisplay = colour; }

uint8_t MenuColour(const Console& c, MenuPart part) {
  return c.menuColours[static_cast<int>(part)];
}

ScreenPairs ChosenScreenPairs(const Console& c) { return c.pairs; }

bool SoundOn(const Console& c) { return c.soundOn; }

void SetSoundOn(Console& c, bool on) { c.soundOn = on; }

Terminal* TerminalOf(const Console& c) { return c.term; }

void SetTerminal(Console& c, Terminal* term) { c.term = term; }

void Flush(Console& c) {
  SettleScrolls(c);
  if (TerminalOf(c)) TerminalOf(c)->Present(c);
}
