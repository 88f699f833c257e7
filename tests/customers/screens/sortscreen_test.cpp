#include "customers/screens/sortscreen.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "console/keys.h"
#include "customers/screens/reportbench.h"

namespace {
bool RunSort(ReportBench& b, int field) {
  return b.Run([&] { SortScreen(DeskOf(b.prog), field); });
}

// The rows of the screens shown, from the first that holds `from`, as one text.
std::vector<int> SortedRecords(const Program& p, int n) {
  std::vector<int> out;
  for (int i = 1; i <= n; ++i) out.push_back(p.db.sortTable[static_cast<size_t>(i)].record);
  return out;
}
}  // namespace

// All records on NAME: JONES, SMALL, SMITH, then the vacant record; the summary lists them in
// that order. Esc at the report choice leaves no current record.
TEST(SortScreen, AllRecordsOnNameListsTheSortedOrder) {
  ReportBench b;
  b.prog.db.current = 1;
  b.term.Type("2").Type("D").Key(Key::Esc);
  ASSERT_TRUE(RunSort(b, 3));
  EXPECT_EQ(SortedRecords(b.prog, 4), (std::vector<int>{2, 3, 1, 4}));
  EXPECT_TRUE(b.term.Shown(" (2) Sort All Records "));
  EXPECT_TRUE(b.term.Shown(" SORT DONE... Press (H)ard-copy or (D)isplay for Sort-summary. "));
  std::string screen = b.Screen();
  size_t jones = screen.find(" 2            JONES, MARY");
  size_t small = screen.find(" 3            SMALL, ADAM");
  size_t smith = screen.find(" 1            SMITH, JOHN");
  size_t vacant = screen.find(" 4            ~");
  ASSERT_NE(jones, std::string::npos) << screen;
  EXPECT_LT(jones, small);
  EXPECT_LT(small, smith);
  EXPECT_LT(smith, vacant);
  EXPECT_NE(screen.find(" 4  Records were sorted"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Rec.#         NAME/Last,1st:"), std::string::npos) << screen;
  EXPECT_EQ(b.prog.db.current, 0);
  EXPECT_FALSE(b.folder.Exists("printer.out"));
  EXPECT_EQ(b.folder.Read("record.dta"), FixtureRecordFile());  // nothing written back
}

TEST(SortScreen, SummaryHardcopyMatchesTheGoldenList) {
  ReportBench b;
  b.term.Type("2").Type("h").Key(Key::Esc);
  ASSERT_TRUE(RunSort(b, 3));
  EXPECT_MATCHES_GOLDEN(b.Printed(), "sort_all_name_summary.txt");
}

// The last search (SMITH and SMALL) sorted on CITY and reported on paper in that order with
// the search report's figures.
TEST(SortScreen, LastSearchSortedReportMatchesTheGoldenReport) {
  ReportBench b;
  b.Mark({1, 3});
  b.term.Type("1").Type("D").Type("H").Type("D").Key(' ');
  ASSERT_TRUE(RunSort(b, 6));
  EXPECT_EQ(SortedRecords(b.prog, 2), (std::vector<int>{3, 1}));
  EXPECT_MATCHES_GOLDEN(b.Printed(), "sorted_report_last_search.txt");
  std::string screen = b.Screen();
  EXPECT_NE(screen.find(" 2  records were displayed. "), std::string::npos) << screen;
  EXPECT_NE(screen.find(" TOTALS:  Invoices $    190.80   Earnings $    137.20   Bal. Due $     53.60"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find(" SALES TAX COLLECTED: $    7.20    NET EARNINGS: $    130.00"),
            std::string::npos);
  EXPECT_EQ(b.prog.db.current, 0);
  EXPECT_EQ(b.prog.db.matchFlags[1], -1);  // a sort leaves the marks alone
}

// On the screen each record's fields go on from the line under its head line (account, date,
// record number), with no blank line between: the last record's head stands right above its
// NAME line when the report ends.
TEST(SortScreen, DisplayedRecordsFieldsFollowTheirHeadLine) {
  ReportBench b;
  b.Mark({1, 3});
  b.term.Type("1").Type("D").Type("D").Type("D").Key(' ');
  ASSERT_TRUE(RunSort(b, 6));
  std::vector<std::string> rows;
  for (int r = 1; r <= kScreenRows; ++r) rows.push_back(RowText(b.con, r));
  size_t name = 0;
  while (name < rows.size() && rows[name].rfind("SMITH, JOHN ", 0) != 0) ++name;
  ASSERT_LT(name, rows.size()) << b.Screen();
  ASSERT_GT(name, 0u) << b.Screen();
  EXPECT_NE(rows[name - 1].find("REC#  1 "), std::string::npos) << b.Screen();
}

// Nothing marked, or nothing on file: the notice and back to the menu.
TEST(SortScreen, NothingToSort) {
  for (const char* which : {"1", "2"}) {
    ReportBench b(which[0] == '1' ? FixtureRecordFile() : "");
    b.term.Type("9").Type(which);
    ASSERT_TRUE(RunSort(b, 3)) << which;
    EXPECT_TRUE(b.term.Shown("Press '1' or '2'")) << which;
    EXPECT_TRUE(b.term.Shown(" No Records from Last Search to Sort... ")) << which;
  }
}

// "A" during the summary list stops it.
TEST(SortScreen, AbortDuringTheSummaryList) {
  std::string file;
  for (int n = 1; n <= 100; ++n) file += PackRecord(FixtureCustomer(n % 4 + 1));
  ReportBench b(file);
  b.term.Type("2").Type("D").Type("a").Key(Key::Esc);
  ASSERT_TRUE(RunSort(b, 3));
  EXPECT_TRUE(b.term.Shown(" ABORTED... "));
}

namespace {
// 150 customers of the fixture's four, some with a CR or an LF in a field (the screen goes to
// the next line there), each a name of its own.
std::string ManyRecords() {
  std::string file;
  for (int n = 1; n <= 150; ++n) {
    CustomerRecord rec = FixtureCustomer(n % 4 + 1);
    Field(rec, 3) = Field(rec, 3).substr(0, 12) + " " + std::to_string(n * 7919 % 1000);
    if (n % 9 == 0) Field(rec, 5) = "STREET\rBACK";
    if (n % 13 == 0) Field(rec, 8) = "FIRST\nSECOND";
    file += PackRecord(rec);
  }
  return file;
}

// Every screen shown, then the colours of the last one (each cell's attribute in hex).
std::string ScreensShown(ReportBench& b) {
  std::string out;
  for (size_t i = 0; i < b.term.screens.size(); ++i)
    out += "--- screen " + std::to_string(i + 1) + "\n" + b.term.screens[i] + "\n";
  out += "--- colours\n";
  static const char kHex[] = "0123456789ABCDEF";
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int col = 1; col <= kScreenCols; ++col) {
      out += kHex[b.Attr(r, col) >> 4];
      out += kHex[b.Attr(r, col) & 15];
    }
    out += '\n';
  }
  return out;
}
}  // namespace

// Many more records than the band holds, the summary and the report on the screen: every
// screen shown while they run (each time the keyboard is looked at) and the last one's colours
// are as the golden files keep them. Run through, and with keys typed meanwhile: a pause of
// the summary at each look, then an Esc that stops the report.
TEST(SortScreen, ManyRecordsShowEachScreenAsKept) {
  const struct Case {
    const char* golden;
    bool keysMeanwhile;
    std::string keys;
  } cases[] = {{"sort_screens_through.txt", false, "2DDD "},
               {"sort_screens_keys.txt", true, "2Dp x DD\x1b "}};
  for (const Case& k : cases) {
    ReportBench b(ManyRecords());
    b.term.keysOnlyWhenWaited = !k.keysMeanwhile;
    for (char ch : k.keys) b.term.Key(static_cast<unsigned char>(ch));
    ASSERT_TRUE(RunSort(b, 3)) << k.golden;
    EXPECT_MATCHES_GOLDEN(ScreensShown(b), k.golden);
  }
}
