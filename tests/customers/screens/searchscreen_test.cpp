#include "customers/screens/searchscreen.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "console/keys.h"
#include "customers/screens/reportbench.h"

namespace {
std::vector<int> Marked(const Program& p) {
  std::vector<int> out;
  for (int r = 1; r <= p.db.top; ++r)
    if (p.db.matchFlags[static_cast<size_t>(r)] != 0) out.push_back(r);
  return out;
}

// Runs Search item `choice` with the keys scripted; true when the screen returned.
bool RunSearch(ReportBench& b, int choice) {
  return b.Run([&] { SearchScreen(DeskOf(b.prog), b.prog.search, choice); });
}

const char* const kSmTotals =
    " TOTALS:  Invoices $    190.80   Earnings $    137.20   Bal. Due $     53.60    ";
const char* const kSmTaxLine =
    " SALES TAX COLLECTED: $    7.20    NET EARNINGS: $    130.00                    ";
}  // namespace

// NAME contains "SM": SMITH and SMALL out of the four records, shown one by one (Slow pacing
// waits for a key after each), then the totals of the two.
TEST(SearchScreen, NameSearchDisplaysTheMatchesAndTheirTotals) {
  ReportBench b;
  b.prog.db.current = 2;
  b.term.Key(' ').Type("sm").Key(Key::Enter);
  b.term.Type("D").Type("D").Key(' ').Key(' ').Key(' ').Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 3));
  EXPECT_TRUE(b.term.Shown(" Searching NAME/Last,1st:  for :  SM "));
  EXPECT_TRUE(b.term.Shown(" Matches found:  2  out of  4 "));
  EXPECT_TRUE(b.term.Shown(" SMITH, JOHN / 32001       05-12-95"));
  EXPECT_TRUE(b.term.Shown(" SMALL, ADAM / 32003       05-20-96"));
  EXPECT_FALSE(b.term.Shown("JONES"));
  EXPECT_TRUE(b.term.Shown("Invoice Amount: $   159.00  Amount Collected: $   106.00"));
  EXPECT_TRUE(b.term.Shown("Bal. Due $    53.00    Sales Tax collected: $   6.00"));
  std::string screen = b.Screen();
  EXPECT_NE(screen.find(" 2  records were displayed. "), std::string::npos) << screen;
  EXPECT_NE(screen.find(kSmTotals), std::string::npos) << screen;
  EXPECT_NE(screen.find(kSmTaxLine), std::string::npos) << screen;
  EXPECT_NE(screen.find("Press <Esc> for main menu."), std::string::npos);
  EXPECT_EQ(Marked(b.prog), (std::vector<int>{1, 3}));
  EXPECT_EQ(b.prog.db.current, 0);
  EXPECT_EQ(b.prog.search.plainMatches, 2);
  EXPECT_EQ(b.prog.search.text, "SM");
  EXPECT_FALSE(b.folder.Exists("printer.out"));
}

// The same search on paper: header, the two records with their used slots, totals, form feed.
TEST(SearchScreen, NameSearchHardcopyMatchesTheGoldenReport) {
  ReportBench b;
  b.term.Key(' ').Type("SM").Key(Key::Enter);
  b.term.Type("H").Type("D").Key(' ').Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 3));
  EXPECT_MATCHES_GOLDEN(b.Printed(), "search_name_sm.txt");
}

// DATE by month and by year; Esc at the display or hardcopy choice leaves no current record.
TEST(SearchScreen, DateByMonthAndByYear) {
  struct Case {
    const char* modeKey;
    const char* text;
    std::vector<int> marked;
    const char* request;
  } cases[] = {
      {"m", "05", {1, 3}, " Type in Month (mm) and press <Enter>. "},
      {"M", "5", {}, " Type in Month (mm) and press <Enter>. "},
      {"y", "95", {1}, " Type in Year (yy) and press <Enter>. "},
      {"f", "05-2", {3}, " Type in text to search and Press <Enter>. "},
  };
  for (const Case& c : cases) {
    ReportBench b;
    b.prog.db.current = 3;
    b.term.Key(' ').Type(c.modeKey).Type(c.text).Key(Key::Enter).Key(Key::Esc);
    ASSERT_TRUE(RunSearch(b, 1)) << c.text;
    EXPECT_TRUE(b.term.Shown(" m (month)                ")) << c.text;
    EXPECT_TRUE(b.term.Shown(c.request)) << c.text;
    EXPECT_EQ(Marked(b.prog), c.marked) << c.text;
    EXPECT_EQ(b.prog.db.current, 0) << c.text;
  }
}

// A cross-search for the city narrows SMITH and SMALL to SMALL: 1 out of the 2 of the plain
// search, and again out of 2 after a second cross-search.
TEST(SearchScreen, CrossSearchNarrowsTheLastSearch) {
  ReportBench b;
  b.term.Key(' ').Type("SM").Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 3));
  b.term.screens.clear();
  b.term.Type("x").Type("CHICAGO").Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 6));
  EXPECT_TRUE(b.term.Shown(" CROSS-SEARCH MODE HAS BEEN CHOSEN ... "));
  EXPECT_TRUE(b.term.Shown(" CROSS-SEARCH "));
  EXPECT_TRUE(b.term.Shown(" Matches found:  1  out of  2 "));
  EXPECT_EQ(Marked(b.prog), (std::vector<int>{3}));
  b.term.screens.clear();
  b.term.Type("X").Type("SMALL").Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 3));
  EXPECT_TRUE(b.term.Shown(" Matches found:  1  out of  2 "));
  EXPECT_EQ(b.prog.search.plainMatches, 2);
}

// ALL FIELDS joins the fields: an invoice number in a slot is found.
TEST(SearchScreen, AllFieldsReachesTheInvoiceSlots) {
  ReportBench b;
  b.term.Key(' ').Type("100003").Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 22));
  EXPECT_TRUE(b.term.Shown(" Searching  ALL FIELDS:    for :  100003 "));
  EXPECT_EQ(Marked(b.prog), (std::vector<int>{2}));
}

// DISPLAY LAST reports the marks in memory without searching; calculate-only shows no record.
TEST(SearchScreen, DisplayLastReportsTheMarksWithoutSearching) {
  ReportBench b;
  b.Mark({2});
  b.prog.search.choice = 3;
  b.prog.search.text = "JO";
  b.folder.Write("record.dta", FixtureRecordFile());
  b.term.Type("D").Type("C").Key(' ').Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 21));
  EXPECT_FALSE(b.term.Shown("Matches found"));
  EXPECT_FALSE(b.term.Shown("JONES, MARY /"));
  std::string screen = b.Screen();
  EXPECT_NE(screen.find(" 1  records were calculated."), std::string::npos) << screen;
  EXPECT_NE(screen.find(" TOTALS:  Invoices $    212.00   Earnings $    200.00   Bal. Due $     12.00"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find(" SALES TAX COLLECTED: $   11.32    NET EARNINGS: $    188.68"),
            std::string::npos);
  EXPECT_EQ(Marked(b.prog), (std::vector<int>{2}));
}

// Esc during the report ends it with the totals of the records done so far.
TEST(SearchScreen, EscDuringTheReportAbortsWithTheTotalsSoFar) {
  ReportBench b;
  b.term.Key(' ').Type("SM").Key(Key::Enter);
  b.term.Type("D").Type("D").Key(Key::Esc).Key(' ').Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 3));
  EXPECT_FALSE(b.term.Shown("SMALL, ADAM /"));
  std::string screen = b.Screen();
  EXPECT_NE(screen.find(" 1  records were displayed.  Then routine was aborted..."),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Invoices $    159.00"), std::string::npos) << screen;
}

// "P" pauses once until Enter; "F" goes on without waiting for keys.
TEST(SearchScreen, PauseAndFastPacing) {
  ReportBench b;
  b.term.Key(' ').Type("").Key(Key::Enter);  // the empty text marks every record
  b.term.Type("D").Type("D").Type("p").Key('x').Key(Key::Enter).Type("f").Key(' ').Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 4));
  EXPECT_TRUE(b.term.Shown(" PRESS <Enter> To CONTINUE... "));
  std::string screen = b.Screen();
  EXPECT_NE(screen.find(" 4  records were displayed. "), std::string::npos) << screen;
}

// Esc during a plain search stops it; records it did not reach lose the marks an earlier
// search left them, so DISPLAY LAST and the labels see this search only.
TEST(SearchScreen, EscDuringAPlainSearchUnmarksTheRecordsNotReached) {
  std::string file;
  for (int n = 1; n <= 130; ++n) file += PackRecord(FixtureCustomer(n % 4 + 1));
  ReportBench b(file);
  std::fill(b.prog.db.matchFlags.begin(), b.prog.db.matchFlags.end(), -1);
  b.term.Key(' ').Type("NOBODY").Key(Key::Enter).Key(Key::Esc).Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 3));
  // The terminal is asked for keys every 64 records on the test clock: Esc stops at 64.
  EXPECT_TRUE(b.term.Shown(" Matches found:  0  out of  64 "));
  EXPECT_TRUE(Marked(b.prog).empty());
}

// Esc at the entry screen, and at the search text, goes back to the menu without a search.
TEST(SearchScreen, EscBeforeSearchingChangesNothing) {
  for (bool atText : {false, true}) {
    ReportBench b;
    b.Mark({4});
    b.prog.db.current = 2;
    if (atText) b.term.Key(' ');
    b.term.Key(Key::Esc);
    ASSERT_TRUE(RunSearch(b, 3));
    EXPECT_EQ(Marked(b.prog), (std::vector<int>{4}));
    EXPECT_EQ(b.prog.db.current, 2);
  }
}

// An empty data base: " NO RECORDS ON FILE " and back to the menu.
TEST(SearchScreen, EmptyBaseHasNoRecordsOnFile) {
  ReportBench b("");
  b.term.Key(' ').Type("A").Key(Key::Enter);
  ASSERT_TRUE(RunSearch(b, 3));
  EXPECT_TRUE(b.term.Shown(" NO RECORDS ON FILE "));
}

// record.dta unreadable: the search says why instead of finding nothing.
TEST(SearchScreen, UnreadableRecordFileIsShown) {
  ReportBench b;
  std::filesystem::remove(b.folder.path() / "record.dta");
  b.term.Key(' ').Type("SM").Key(Key::Enter).Key(' ').Key(Key::Esc);
  ASSERT_TRUE(RunSearch(b, 3));
  EXPECT_TRUE(b.term.Shown(" The customer file could not be read. "));
  EXPECT_TRUE(b.term.Shown("record.dta: No such file or directory"));
}
