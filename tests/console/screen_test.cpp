#include "console/palette.h"
#include "console/screen.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/harness.h"

namespace {
// The cells of the shown page that differ between two copies of text memory.
int CellsChanged(const std::array<uint8_t, kTextMemoryBytes>& a, Console& c, int top,
                 int left, int bottom, int right) {
  const TextMemory& now = TextMemoryOf(c);
  int n = 0;
  for (int r = 1; r <= kScreenRows; ++r)
    for (int col = 1; col <= kScreenCols; ++col) {
      bool inside = r >= top && r <= bottom && col >= left && col <= right;
      int off = CellOffset(r, col);
      if (!inside && (a[off] != now[off] || a[off + 1] != now[off + 1])) ++n;
    }
  return n;
}
}  // namespace

TEST(DrawFrame, StylesPutTheirCornersAndSidesAndLeaveTheInside) {
  struct Case {
    int style;
    uint8_t h, v, tl, tr, bl, br;
  } cases[] = {{1, 196, 179, 218, 191, 192, 217},
               {2, 205, 186, 201, 187, 200, 188},
               {3, 205, 179, 213, 184, 212, 190},
               {4, 196, 186, 214, 183, 211, 189},
               {'*', '*', '*', '*', '*', '*', '*'},
               {219, 219, 219, 219, 219, 219, 219}};
  for (const Case& k : cases) {
    Harness h;
    Console& c = h.con;
    FillPattern(c);
    const auto before = TextMemoryOf(c);
    DrawFrame(c, {3, 5, 8, 20}, k.style, 0x1E);
    EXPECT_EQ(CharAt(c, 3, 5), k.tl) << k.style;
    EXPECT_EQ(CharAt(c, 3, 20), k.tr) << k.style;
    EXPECT_EQ(CharAt(c, 8, 5), k.bl) << k.style;
    EXPECT_EQ(CharAt(c, 8, 20), k.br) << k.style;
    EXPECT_EQ(CharAt(c, 3, 6), k.h) << k.style;
    EXPECT_EQ(CharAt(c, 8, 19), k.h) << k.style;
    EXPECT_EQ(CharAt(c, 4, 5), k.v) << k.style;
    EXPECT_EQ(CharAt(c, 7, 20), k.v) << k.style;
    EXPECT_EQ(AttrAt(c, 8, 20), 0x1E) << k.style;
    EXPECT_EQ(AttrAt(c, 5, 5), 0x1E) << k.style;
    EXPECT_EQ(CellsChanged(before, c, 3, 5, 8, 20), 0) << k.style;
    for (int r = 4; r <= 7; ++r)
      for (int col = 6; col <= 19; ++col)
        ASSERT_EQ(TextMemoryOf(c)[CellOffset(r, col)], before[CellOffset(r, col)]) << k.style;
  }
}

TEST(DrawFrame, Attribute255KeepsTheColoursAndAPageArgumentDrawsThere) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  DrawFrame(c, {2, 2, 4, 4}, 1, 255);
  EXPECT_EQ(CharAt(c, 2, 2), 218);
  EXPECT_EQ(AttrAt(c, 2, 2), before[CellOffset(2, 2) + 1]);
  DrawFrame(c, {10, 10, 12, 12}, 2, 0x70, 1);
  EXPECT_EQ(CharAt(c, 10, 10, 1), 201);
  EXPECT_EQ(CharAt(c, 10, 10), before[CellOffset(10, 10)]);
}

TEST(FillAndClear, FillAttributeKeepsCharactersAndClearArea255KeepsAttributes) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  FillAttribute(c, {5, 10, 6, 12}, 0x4F);
  EXPECT_EQ(CellsChanged(before, c, 5, 10, 6, 12), 0);
  for (int r = 5; r <= 6; ++r)
    for (int col = 10; col <= 12; ++col) {
      EXPECT_EQ(AttrAt(c, r, col), 0x4F);
      EXPECT_EQ(CharAt(c, r, col), before[CellOffset(r, col)]);
    }

  ClearArea(c, {8, 1, 8, 80}, 0x17);
  EXPECT_EQ(h.Row(8), std::string(80, ' '));
  EXPECT_EQ(AttrAt(c, 8, 80), 0x17);
  ClearArea(c, {9, 3, 10, 4}, 255);
  EXPECT_EQ(h.Text(9, 3, 2), "  ");
  EXPECT_EQ(AttrAt(c, 10, 4), before[CellOffset(10, 4) + 1]);
  EXPECT_EQ(CharAt(c, 10, 5), before[CellOffset(10, 5)]);
  EXPECT_EQ(CellsChanged(before, c, 5, 1, 10, 80), 0);
}

TEST(SaveRestore, RoundTripAndTheCellLayout) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  CellBuffer saved;
  SaveArea(c, {4, 70, 6, 80}, saved);
  ASSERT_EQ(saved.size(), 33u);
  EXPECT_EQ(saved[0], before[CellOffset(4, 70)] | before[CellOffset(4, 70) + 1] << 8);
  EXPECT_EQ(saved[11], before[CellOffset(5, 70)] | before[CellOffset(5, 70) + 1] << 8);
  ClearArea(c, {1, 1, 25, 80}, 0);
  RestoreArea(c, {4, 70, 6, 80}, saved);
  for (int r = 4; r <= 6; ++r)
    for (int col = 70; col <= 80; ++col) {
      ASSERT_EQ(CharAt(c, r, col), before[CellOffset(r, col)]);
      ASSERT_EQ(AttrAt(c, r, col), before[CellOffset(r, col) + 1]);
    }
  EXPECT_EQ(CharAt(c, 7, 70), ' ');
  EXPECT_EQ(CharAt(c, 4, 69), ' ');
}

TEST(ScrollArea, MovesTheContentAndBlanksWhatIsUncovered) {
  struct Case {
    ScrollDirection dir;
    int dr, dc;  // a cell now holds what was dr rows and dc columns away
  } cases[] = {{kScrollUp, 2, 0}, {kScrollDown, -2, 0}, {kScrollLeft, 0, 2}, {kScrollRight, 0, -2}};
  const int top = 5, left = 10, bottom = 9, right = 20;
  for (const Case& k : cases) {
    Harness h;
    Console& c = h.con;
    FillPattern(c);
    SetColour(c, kWhite, kBlue);
    const auto before = TextMemoryOf(c);
    ScrollArea(c, {top, left, bottom, right}, 2, k.dir);
    for (int r = top; r <= bottom; ++r)
      for (int col = left; col <= right; ++col) {
        int fr = r + k.dr, fc = col + k.dc;
        bool fromInside = fr >= top && fr <= bottom && fc >= left && fc <= right;
        uint8_t ch = fromInside ? before[CellOffset(fr, fc)] : ' ';
        uint8_t at = fromInside ? before[CellOffset(fr, fc) + 1] : 0x17;
        ASSERT_EQ(CharAt(c, r, col), ch) << k.dir << " " << r << "," << col;
        ASSERT_EQ(AttrAt(c, r, col), at) << k.dir << " " << r << "," << col;
      }
    EXPECT_EQ(CellsChanged(before, c, top, left, bottom, right), 0) << k.dir;
  }
  // More cells than the area holds blanks it all.
  Harness h;
  FillPattern(h.con);
  ScrollArea(h.con, {1, 1, 2, 80}, 5, kScrollUp);
  EXPECT_EQ(h.Row(2), std::string(80, ' '));
}

TEST(MakeAttribute, BlinkFromForeground16AndThreeBitsOfBackground) {
  struct Case {
    // The attribute is the low four bits of fg, plus the low three bits of bg times 16, plus 128
    // when fg is 16 or more. For example 26,0 gives 10 + 128 = 138, and 7,9 gives 7 + 1 * 16 = 23.
    int fg, bg, attr;
  } cases[] = {{7, 0, 7},     {0, 7, 112},  {15, 1, 31},  {16, 0, 128}, {26, 0, 138},
               {31, 7, 255},  {7, 9, 23},   {14, 15, 126}, {12, 8, 12}};
  for (const Case& k : cases)
    EXPECT_EQ(MakeAttribute(k.fg, k.bg), k.attr) << k.fg << "," << k.bg;
}

TEST(PutTextAt, WritesWithoutMovingTheCursorAnd255KeepsAttributes) {
  Harness h;
  Console& c = h.con;
  FillPattern(c);
  const auto before = TextMemoryOf(c);
  Locate(c, 2, 2);
  PutTextAt(c, "Hello", 7, 10, 255);
  EXPECT_EQ(h.Text(7, 10, 5), "Hello");
  EXPECT_EQ(AttrAt(c, 7, 12), before[CellOffset(7, 12) + 1]);
  PutTextAt(c, "Hi", 7, 30, 0x2E);
  EXPECT_EQ(AttrAt(c, 7, 31), 0x2E);
  PutText(c, "at", 0x1F);
  EXPECT_EQ(h.Text(2, 2, 2), "at");
  EXPECT_EQ(CursorAt(c).row, 2);
  EXPECT_EQ(CursorAt(c).col, 2);
  EXPECT_EQ(CellsChanged(before, c, 2, 2, 7, 31), 0);
  PutTextAt(c, "", 3, 3, 0);  // nothing at all
  EXPECT_EQ(CharAt(c, 3, 3), before[CellOffset(3, 3)]);
}

TEST(ReadScreenText, FillsTheStringFromTheCellOn) {
  Harness h;
  PutTextAt(h.con, "total", 4, 78, 7);  // runs on into row 5
  // The string's length on entry sets how many cells are read, so it has to be sized beforehand;
  // an empty string stays empty.
  std::string s(5, '?');
  ReadScreenText(h.con, 4, 78, s);
  EXPECT_EQ(s, "total");
  std::string none;
  ReadScreenText(h.con, 4, 78, none);
  EXPECT_EQ(none, "");
}

TEST(CursorPrinting, WrapsAtColumn80AndScrollsOnlyTheBand) {
  Harness h;
  Console& c = h.con;
  SetColour(c, kYellow, kBlue);
  PrintAt(c, 1, 78, "ABCDE");
  EXPECT_EQ(h.Text(1, 78, 3), "ABC");
  EXPECT_EQ(h.Text(2, 1, 2), "DE");
  EXPECT_EQ(CursorAt(c).row, 2);
  EXPECT_EQ(CursorAt(c).col, 3);
  EXPECT_EQ(AttrAt(c, 2, 1), 0x1E);

  for (int r = 1; r <= 25; ++r) PutTextAt(c, "row" + std::to_string(r), r, 1, 7);
  SetScrollBand(c, 4, 10);
  EXPECT_EQ(CursorAt(c).row, 4);
  Locate(c, 10, 1);
  PrintLine(c, "new");
  EXPECT_EQ(h.Text(9, 1, 3), "new");
  EXPECT_EQ(h.Text(4, 1, 4), "row5");
  EXPECT_EQ(h.Row(10), std::string(80, ' '));
  EXPECT_EQ(h.Text(3, 1, 4), "row3");
  EXPECT_EQ(h.Text(11, 1, 5), "row11");
  EXPECT_EQ(h.Text(25, 1, 5), "row25");
  EXPECT_EQ(CursorAt(c).row, 10);
  // A line running past column 80 on the band's last row scrolls the band too.
  Locate(c, 10, 75);
  Print(c, "0123456789");
  EXPECT_EQ(h.Text(9, 75, 6), "012345");
  EXPECT_EQ(h.Text(10, 1, 4), "6789");
  EXPECT_EQ(h.Text(11, 1, 5), "row11");

  ClearScreen(c);
  for (int r = 4; r <= 10; ++r) EXPECT_EQ(h.Row(r), std::string(80, ' ')) << r;
  EXPECT_EQ(AttrAt(c, 7, 40), 0x1E);
  EXPECT_EQ(h.Text(3, 1, 4), "row3");
  EXPECT_EQ(h.Text(11, 1, 5), "row11");
  EXPECT_EQ(CursorAt(c).row, 4);
  EXPECT_EQ(CursorAt(c).col, 1);

  ResetScrollBand(c);
  ClearScreen(c);
  EXPECT_EQ(h.Row(1), std::string(80, ' '));
  EXPECT_EQ(h.Row(25), std::string(80, ' '));
}

TEST(CursorPrinting, PrintZonesEvery14ColumnsThenTheNextLine) {
  struct Case {
    int from, row, col;
  } cases[] = {{1, 5, 15},  {2, 5, 15},  {14, 5, 15}, {15, 5, 29}, {30, 5, 43},
               {43, 5, 57}, {56, 5, 57}, {57, 6, 1},  {70, 6, 1},  {80, 6, 1}};
  for (const Case& k : cases) {
    Harness h;
    Locate(h.con, 5, k.from);
    NextPrintZone(h.con);
    EXPECT_EQ(CursorAt(h.con).row, k.row) << k.from;
    EXPECT_EQ(CursorAt(h.con).col, k.col) << k.from;
  }
  Harness h;
  Locate(h.con, 5, 1);
  for (const char* item : {"A", "B", "C", "D", "E", "F"}) {
    Print(h.con, item);
    NextPrintZone(h.con);
  }
  EXPECT_EQ(h.Text(5, 1, 57), "A             B             C             D             E");
  EXPECT_EQ(h.Text(6, 1, 1), "F");
}

TEST(ScreenImage, SaveWritesTheHeaderAndAllOfTextMemory) {
  Harness h;
  FillPattern(h.con);
  ASSERT_TRUE(SaveScreenImageFile(h.con, "shot.bsv"));
  std::string bytes = h.folder.Read("shot.bsv");
  ASSERT_EQ(bytes.size(), 16391u);
  EXPECT_EQ(bytes.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7));
  EXPECT_EQ(bytes.substr(7), std::string(TextMemoryOf(h.con).begin(), TextMemoryOf(h.con).end()));
  SetVideoMode(h.con, 7);
  EXPECT_EQ(ScreenImageBytes(h.con)[2], 0xB0);

  const auto saved = TextMemoryOf(h.con);
  PutBackTextMemory(h.con, TextMemory{});
  ASSERT_TRUE(LoadScreenImageFile(h.con, "shot.bsv"));
  EXPECT_TRUE(TextMemoryOf(h.con) == saved);
  EXPECT_FALSE(LoadScreenImageFile(h.con, "missing.bsv"));
}

TEST(ScreenImage, LoadTakesWhatTheFileHoldsAndNeverMore) {
  auto image = [](size_t dataBytes, int length, uint8_t tag = 0xFD) {
    std::vector<uint8_t> b = {tag, 0x00, 0xB8, 0x34, 0x12, static_cast<uint8_t>(length & 0xFF),
                              static_cast<uint8_t>(length >> 8)};
    for (size_t i = 0; i < dataBytes; ++i) b.push_back(static_cast<uint8_t>('a' + i % 26));
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
    size_t copied;
  } cases[] = {
      {"short data", image(100, 16384), true, 100},
      {"long data", image(20000, 16384), true, 16384},
      {"length beyond the data", image(500, 0xFFFF), true, 500},
      {"length shorter than the data", image(300, 200), true, 200},
      {"wrong first byte", image(100, 100, 0xFE), false, 0},
      {"header cut short", {0xFD, 0x00, 0xB8}, false, 0},
      {"empty", {}, false, 0},
  };
  for (const Case& k : cases) {
    Harness h;
    TextMemory filled;
    filled.fill(0x55);
    PutBackTextMemory(h.con, filled);
    {
      std::ofstream out("image.bsv", std::ios::binary);
      out.write(reinterpret_cast<const char*>(k.bytes.data()),
                static_cast<std::streamsize>(k.bytes.size()));
    }
    EXPECT_EQ(LoadScreenImageFile(h.con, "image.bsv"), k.loads) << k.name;
    for (size_t i = 0; i < TextMemoryOf(h.con).size(); ++i) {
      uint8_t want = i < k.copied ? static_cast<uint8_t>('a' + i % 26) : 0x55;
      ASSERT_EQ(TextMemoryOf(h.con)[i], want) << k.name << " at " << i;
    }
  }
}

// Lines printed past the band's last row leave its cells where they are until the screen is
// read or sent: every reader sees the band as a scroll at every line would have left it, and
// text memory holds exactly that once the scrolls are settled.
TEST(CursorPrinting, PendingScrollsReadAsIfEveryLineHadScrolled) {
  const struct Case {
    int top, bottom, lines;
    bool editBetween;  // a direct write into the band while scrolls are pending
  } cases[] = {{4, 10, 1, false}, {4, 10, 3, false},  {4, 10, 7, false}, {4, 10, 8, false},
               {4, 10, 23, true}, {1, 25, 60, false}, {12, 12, 5, false}, {3, 23, 9, true}};
  for (const Case& k : cases) {
    Harness pending, each;
    for (Console* c : {&pending.con, &each.con}) {
      FillPattern(*c);
      SetScrollBand(*c, k.top, k.bottom);
      Locate(*c, k.bottom, 1);
    }
    for (int n = 0; n < k.lines; ++n) {
      for (Console* c : {&pending.con, &each.con}) {
        SetColour(*c, n % 15 + 1, n % 7);
        // Every fourth line runs past column 80 and so scrolls twice.
        PrintLine(*c, "line " + std::to_string(n) + std::string(n % 4 == 3 ? 80 : 0, '.'));
        if (c == &each.con) SettleScrolls(*c);
        if (k.editBetween && n == k.lines / 2) PutTextAt(*c, "EDIT", k.top, 5, 0x4F);
      }
    }
    std::string what = std::to_string(k.top) + "-" + std::to_string(k.bottom) + " x" +
                       std::to_string(k.lines);
    EXPECT_EQ(pending.Screen(), each.Screen()) << what;
    for (int r = 1; r <= kScreenRows; ++r)
      for (int col = 1; col <= kScreenCols; ++col)
        ASSERT_EQ(pending.Attr(r, col), each.Attr(r, col)) << what << " " << r << "," << col;
    CellBuffer a, b;
    SaveArea(pending.con, {1, 1, kScreenRows, kScreenCols}, a);
    SaveArea(each.con, {1, 1, kScreenRows, kScreenCols}, b);
    EXPECT_EQ(a, b) << what;
    EXPECT_EQ(ScreenImageBytes(pending.con), ScreenImageBytes(each.con)) << what;
    Flush(pending.con);
    EXPECT_TRUE(TextMemoryOf(pending.con) == TextMemoryOf(each.con)) << what;
    EXPECT_EQ(CursorAt(pending.con).row, CursorAt(each.con).row) << what;
  }
}

// Texts of every length with line ends (CR, LF) at every place, printed whole and printed a
// character at a time, from columns near the row's end and in a scroll band, in a colour and
// with the attributes kept (255): the cells, the pending scrolls and the cursor end alike.
TEST(CursorPrinting, AWholeTextEndsAsItsCharactersPrintedOneByOne) {
  std::string pool = "abcXYZ \x01\xb3\xfe";
  for (int length : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 18, 24, 33, 40}) {
    for (int end : {-1, 0, 3, 7, 8, 9, 15, 16, 17, 39}) {
      for (int col : {1, 60, 73, 80}) {
        for (int attr : {0x1E, 255}) {
          std::string text;
          for (int k = 0; k < length; ++k) text += pool[static_cast<size_t>(k * 7 + col) % pool.size()];
          if (end >= 0 && end < length) text[static_cast<size_t>(end)] = end % 2 ? '\r' : '\n';
          Harness whole, single;
          for (Harness* h : {&whole, &single}) {
            Console& c = h->con;
            SetScrollBand(c, 3, 6);
            SetPrintAttribute(c, static_cast<uint8_t>(attr));
            Locate(c, 6, col);
          }
          Print(whole.con, text);
          for (char ch : text) Print(single.con, std::string_view(&ch, 1));
          EXPECT_EQ(CursorAt(whole.con).row, CursorAt(single.con).row)
              << length << " " << end << " " << col;
          EXPECT_EQ(CursorAt(whole.con).col, CursorAt(single.con).col)
              << length << " " << end << " " << col;
          SettleScrolls(whole.con);
          SettleScrolls(single.con);
          EXPECT_TRUE(TextMemoryOf(whole.con) == TextMemoryOf(single.con))
              << "length " << length << ", line end at " << end << ", column " << col
              << ", attribute " << attr;
        }
      }
    }
  }
}

// Rows printed past the band's foot are kept as text and colour runs and drawn when read: in
// many colours (more runs than a row keeps), written over from the row's start, with the
// attributes kept (255), with blanks left before the text, and read in the middle, they read
// as the rows of a screen that put every scroll in place at once.
TEST(CursorPrinting, RowsKeptAsTextReadAsRowsDrawnAtOnce) {
  const struct Case {
    const char* what;
    int colours;     // colour changes on a row
    bool overwrite;  // the row's start written again in another colour
    bool keep;       // a part printed with the attributes kept
    int gapCol;      // the row's text starts there (1: no gap)
    bool readBetween;
  } cases[] = {{"one colour", 1, false, false, 1, false},
               {"four colours", 4, false, false, 1, true},
               {"more colours than runs", 30, false, false, 1, false},
               {"more colours than runs, read", 30, true, true, 1, true},
               {"written over", 3, true, false, 1, false},
               {"attributes kept", 2, false, true, 1, true},
               {"blanks before", 2, true, true, 40, false}};
  for (const Case& k : cases) {
    Harness pending, each;
    for (Console* c : {&pending.con, &each.con}) {
      FillPattern(*c);
      SetScrollBand(*c, 2, 9);
      Locate(*c, 9, 1);
    }
    for (int line = 0; line < 20; ++line) {
      for (Console* c : {&pending.con, &each.con}) {
        auto settle = [&] { if (c == &each.con) SettleScrolls(*c); };
        SetColour(*c, 7, 0);
        NewLine(*c);
        settle();
        Locate(*c, 9, k.gapCol);
        for (int i = 0; i < k.colours; ++i) {
          SetColour(*c, (line + i) % 15 + 1, i % 7);
          Print(*c, std::string(1, static_cast<char>('a' + i % 26)) + (i % 3 ? "x" : ""));
          settle();
        }
        if (k.keep) {
          SetPrintAttribute(*c, 255);
          Print(*c, "kept");
          settle();
        }
        if (k.overwrite) {
          Locate(*c, 9, 1);
          SetColour(*c, 14, 4);
          Print(*c, "OVER");
          NextPrintZone(*c);
          settle();
        }
      }
      if (k.readBetween && line % 5 == 2) {
        EXPECT_EQ(RowText(pending.con, 9), RowText(each.con, 9)) << k.what << " " << line;
        EXPECT_EQ(AttrAt(pending.con, 9, 2), AttrAt(each.con, 9, 2)) << k.what << " " << line;
      }
    }
    for (int r = 1; r <= kScreenRows; ++r) {
      EXPECT_EQ(RowText(pending.con, r), RowText(each.con, r)) << k.what << " row " << r;
      for (int col = 1; col <= kScreenCols; ++col)
        ASSERT_EQ(pending.Attr(r, col), each.Attr(r, col)) << k.what << " " << r << "," << col;
    }
    Flush(pending.con);
    EXPECT_TRUE(TextMemoryOf(pending.con) == TextMemoryOf(each.con)) << k.what;
  }
}

// Zoned text printed whole leaves the screen and the cursor as the Print, NextPrintZone and
// NewLine calls it stands for, from any column: texts that end at column 80 or run past it,
// zones near the row's end, CRs and LFs inside the texts.
TEST(ZonedText, PrintedWholeEndsAsTheCallsItStandsFor) {
  struct Step {
    char op;  // 'p' print, 'z' next zone, 'n' new line
    std::string text;
  };
  const struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"texts and zones", {{'p', "abc"}, {'z', ""}, {'p', "defgh"}, {'z', ""}, {'p', "ij"}}},
      {"to column 80", {{'p', std::string(80, 'x')}, {'z', ""}, {'p', "after"}}},
      {"past column 80", {{'p', std::string(95, 'y')}, {'z', ""}, {'p', "q"}, {'n', ""}}},
      {"zones to the row's end", {{'z', ""}, {'z', ""}, {'z', ""}, {'z', ""}, {'z', ""},
                                  {'z', ""}, {'p', "w"}}},
      {"a zone from column 67", {{'p', std::string(66, 'm')}, {'z', ""}, {'p', "next"}}},
      {"line ends inside", {{'p', "ab\rcd"}, {'z', ""}, {'p', "ef\ngh\r"}, {'z', ""}, {'p', "i"}}},
      {"a line end after 80", {{'p', std::string(80, 'k') + "\n"}, {'z', ""}, {'p', "l"}}},
      {"new lines", {{'n', ""}, {'p', "one"}, {'n', ""}, {'n', ""}, {'z', ""}, {'p', "two"}}},
  };
  for (const Case& k : cases) {
    for (int col : {1, 2, 14, 15, 60, 67, 79, 80}) {
      Harness whole, calls;
      for (Harness* h : {&whole, &calls}) {
        SetScrollBand(h->con, 3, 8);
        SetColour(h->con, 11, 1);
        Locate(h->con, 8, col);
      }
      ZonedText t;
      StartZonedText(t, CursorAt(whole.con).col);
      for (const Step& s : k.steps) {
        if (s.op == 'p') ZonedPrint(t, s.text), Print(calls.con, s.text);
        if (s.op == 'z') ZonedNextZone(t), NextPrintZone(calls.con);
        if (s.op == 'n') ZonedNewLine(t), NewLine(calls.con);
      }
      Print(whole.con, t.text);
      EXPECT_EQ(t.col, CursorAt(calls.con).col) << k.what << " from " << col;
      EXPECT_EQ(CursorAt(whole.con).row, CursorAt(calls.con).row) << k.what << " from " << col;
      EXPECT_EQ(CursorAt(whole.con).col, CursorAt(calls.con).col) << k.what << " from " << col;
      EXPECT_TRUE(TextMemoryOf(whole.con) == TextMemoryOf(calls.con))
          << k.what << " from " << col << "\n" << whole.Screen() << "\n" << calls.Screen();
    }
  }
}

// Zoned text in several colours printed at once leaves the screen, the cursor and the print
// attribute as SetPrintAttribute and Print of each of its parts in turn: from a cursor inside
// the band (at its foot or above it), above it and below it; texts of fewer rows than the band
// and of many times its height, with wrapped rows, CRs, empty lines, and a colour that changes
// just where the rows the band keeps begin.
TEST(ZonedText, PrintedInColoursEndsAsItsPartsPrintedInTurn) {
  struct Part {
    uint8_t attr;
    std::vector<std::string> texts;  // printed one after another ("\n" alone: a new line)
  };
  auto record = [](int n) {
    std::vector<Part> parts = {
        {0x70, {" NAME " + std::to_string(n) + " "}},
        {0x0A, {"", "ACC" + std::to_string(n), "REC# " + std::to_string(n)}},
        {0x07, {"\n", std::string(30 + n % 7, 'f'), "  ", std::string(50, 'g'), "\n",
                std::string(80, '-'), "\n"}}};
    if (n % 5 == 0) parts.push_back({0x1E, {std::string(170, 'w'), "\r", "x\n\n"}});
    // A colour for each line, so that one begins where the rows the band keeps begin.
    if (n % 3 == 1)
      for (uint8_t attr : {0x31, 0x42, 0x53}) parts.push_back({attr, {std::string(attr % 7, 'c'), "\n"}});
    return parts;
  };
  const struct Case {
    const char* what;
    int records;
    int row, col;  // where the cursor starts
  } cases[] = {{"a few rows, from the band's foot", 1, 8, 1},
               {"many times the band, from its foot", 40, 8, 1},
               {"many times the band and a record, from its foot", 41, 8, 1},
               {"many times the band and two records, from its foot", 42, 8, 1},
               {"many times the band, from its top", 40, 3, 17},
               {"just the band's height", 2, 8, 1},
               {"from above the band", 12, 1, 5},
               {"from below the band", 12, 10, 70},
               {"from column 80", 25, 8, 80}};
  for (const Case& k : cases) {
    Harness whole, parts;
    for (Harness* h : {&whole, &parts}) {
      FillPattern(h->con);
      SetScrollBand(h->con, 3, 8);
      SetColour(h->con, 11, 1);
      Locate(h->con, k.row, k.col);
    }
    ZonedText t;
    StartZonedText(t, CursorAt(whole.con).col);
    for (int n = 0; n < k.records; ++n) {
      for (const Part& p : record(n)) {
        ZonedColour(t, p.attr);
        SetPrintAttribute(parts.con, p.attr);
        for (const std::string& s : p.texts) {
          if (s == "\n") {
            ZonedNewLine(t), NewLine(parts.con);
          } else if (s.empty()) {
            ZonedNextZone(t), NextPrintZone(parts.con);
          } else {
            ZonedPrint(t, s), Print(parts.con, s);
          }
        }
      }
    }
    PrintZoned(whole.con, t);
    EXPECT_EQ(CursorAt(whole.con).row, CursorAt(parts.con).row) << k.what;
    EXPECT_EQ(CursorAt(whole.con).col, CursorAt(parts.con).col) << k.what;
    EXPECT_EQ(t.col, CursorAt(parts.con).col) << k.what;
    EXPECT_EQ(PrintAttribute(whole.con), MakeAttribute(11, 1)) << k.what;
    for (int r = 1; r <= kScreenRows; ++r) {
      EXPECT_EQ(RowText(whole.con, r), RowText(parts.con, r)) << k.what << " row " << r;
      for (int col = 1; col <= kScreenCols; ++col)
        ASSERT_EQ(whole.Attr(r, col), parts.Attr(r, col)) << k.what << " " << r << "," << col;
    }
    EXPECT_TRUE(TextMemoryOf(whole.con) == TextMemoryOf(parts.con)) << k.what;
  }
}
