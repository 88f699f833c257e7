/*
 * Drives the ledger listing with scripted keys against a month file in the test folder, then
 * checks the screen, the printer file and the effects played. The fixture writes 0595.dat first; a
 * test may replace it, queues its keys and calls Go(), which runs the ledger with the fixture's
 * marks. Go() is true when the ledger returned and false when the keys ran out while it still
 * waited, so tests of a standing screen expect false and then read its rows. Printed listings are
 * collected in printed.prn.
 */
#include "receivables/screens/ledger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/format.h"
#include "console/keys.h"
#include "receivables/golden.h"
#include "receivables/store/monthfile.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// The braces fill LedgerEntry by position, so the argument order must stay that of its fields. The
// last three are the non-taxable part, the taxable part and the tax, which add up to the amount: 0
// + 47.17 + 2.83 = 50.00.
LedgerEntry Entry(const char* date, const char* account, const char* amount, const char* method,
                  const char* invoice, const char* record, const char* n, const char* tb,
                  const char* tx) {
  return LedgerEntry{date, account, amount, method, invoice, record, n, tb, tx};
}

struct LedgerHarness : Harness {
  ScopedEnv printer{"QUILLON_PRINTER", "printed.prn"};
  // Indexes 0 to 100, all zero unless a test sets one before Go().
  std::vector<int16_t> marks = std::vector<int16_t>(101, 0);

  LedgerHarness() {
    term.keepScreens = true;
    // May 1995: a payment and a debit on one invoice of account 1001, a payment of 2320.
    folder.Write("0595.dat",
                 LedgerEntryText(Entry("050395", "1001", "50.00", "ck 512", "100001", "1", "0",
                                       "47.17", "2.83")) +
                     LedgerEntryText(Entry("051895", "1001", "-25.00", "returned check",
                                           "100001", "1", "0", "-23.58", "-1.42")) +
                     LedgerEntryText(Entry("05-22-95", "2320", "1250.00", "visa/batch pymt.",
                                           "100004", "2", "250", "943.4", "56.6")));
  }
  // The keys of one listing: records, accounts (and the typed text), month, print or show.
  void List(char records, const std::string& accounts, const std::string& month, char how) {
    term.Key(records);
    term.Type(accounts);
    // A lone "A" answers the question by itself. After 'S' an account number is typed, as in
    // "S1001", and needs Enter to end it; an Enter after "A" would reach the month question
    // instead.
    if (accounts.size() > 1) term.Key(Key::Enter);
    term.Type(month).Key(Key::Enter).Key(how);
  }
  bool Go() {
    return Run([&] { RunLedger(con, prog.settings, marks); });
  }
  // A month of seven entries, methods "entry 1" to "entry 7", listed on the screen: one page of
  // five and one of two.
  void SevenEntriesShown() {
    std::string bytes;
    for (int i = 1; i <= 7; ++i)
      bytes += LedgerEntryText(Entry("050395", "77", "1.00", ("entry " + std::to_string(i)).c_str(),
                                     "100009", "3", "0", ".94", ".06"));
    // Takes the place of the constructor's three entries, so that "entry 1" heads the first page.
    folder.Write("0595.dat", bytes);
    term.Key(Key::Enter);
    List('A', "A", "05/95", Key::Enter);
  }
};
}  // namespace

TEST(LedgerUtility, PrintedListingOfAllAccounts) {
  LedgerHarness h;
  h.term.Key(Key::Enter);
  // Lower-case letters here, upper-case in other tests: the questions have to take both.
  h.List('a', "a", "05/95", 'p');
  // Enter ends the wait after printing; Esc then leaves at the first question.
  h.term.Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(h.Go());
  ExpectGolden(h.folder.Read("printed.prn"), "ledger_0595_all.txt");
  EXPECT_TRUE(h.term.Shown("Returning to Quillon 5.7"));
}

// The notice naming the PDF file is the listing's one wait: the key after it answers the first
// question again.
TEST(LedgerUtility, OneKeyEndsTheNoticeOfAPdfListing) {
  LedgerHarness h;
  // Overrides the harness's printed.prn. It needs the folder's path, so it is declared after h,
  // and is therefore destroyed before h.
  ScopedEnv pdf("QUILLON_PRINTER", "pdf:" + (h.folder.path() / "pdfs").string());
  std::filesystem::create_directory(h.folder.path() / "pdfs");
  h.term.Key(Key::Enter);
  h.List('A', "A", "05/95", 'p');
  // The space ends the notice and Esc leaves. If the listing waited a second time, Esc would be
  // spent on that wait and Go() would return false.
  h.term.Key(' ').Key(Key::Esc);
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" Printed to the PDF file: "));
  EXPECT_TRUE(h.term.Shown("Returning to Quillon 5.7"));
}

TEST(LedgerUtility, OneAccountAndTheLastSearch) {
  LedgerHarness h;
  // Record 2 is the record of one entry only, the 1250.00 payment of account 2320.
  h.marks[2] = -1;
  h.term.Key(Key::Enter);
  h.List('A', "S1001", "0595", 'P');
  h.term.Key(Key::Enter);
  // The month is typed as "0595" above and "5/95" here; both must reach 0595.dat. The two listings
  // follow each other in one printer file, compared as a whole.
  h.List('L', "A", "5/95", 'p');
  h.term.Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(h.Go());
  ExpectGolden(h.folder.Read("printed.prn"), "ledger_0595_account_then_search.txt");
}

TEST(LedgerUtility, ListingOnScreen) {
  LedgerHarness h;
  h.term.Key(Key::Enter);
  h.List('A', "A", "05/95", Key::Enter);
  ASSERT_FALSE(h.Go());  // waits at the end of the listing
  EXPECT_EQ(h.Row(1), PadRight("Accounts received activity for 05/95   ", 80));
  EXPECT_EQ(h.Row(3).substr(0, 60),
            "Non-taxable    Taxable      Tax          Pymt.        Rec # ");
  // Entries start three rows apart: 7, 10 and 13, with the amounts on the row below each.
  EXPECT_EQ(h.Row(7), PadRight("050395        1001          100001         1", 80));
  EXPECT_EQ(h.Row(8), PadRight("$    0.00   $   47.17    $    2.83    $   50.00    ck 512", 80));
  EXPECT_EQ(h.Row(10).substr(0, 46), "051895        1001          100001         1  ");
  EXPECT_EQ(h.Row(11).substr(0, 62),
            "$    0.00   $  -23.58    $   -1.42    $  -25.00    returned ch");
  EXPECT_EQ(h.Row(14).substr(0, 47), "$  250.00   $  943.40    $   56.60    $ 1250.00");
  EXPECT_EQ(h.Row(16), std::string(80, '-'));
  EXPECT_EQ(h.Row(17), PadRight("   TOTALS", 80));
  EXPECT_EQ(h.Row(18), PadRight("$  250.00   $  966.99    $   58.01    $ 1275.00", 80));
  EXPECT_FALSE(h.folder.Exists("printed.prn"));
}

// The account number is listed as read, upper-cased and without its trailing blanks; the record
// number is listed as a number, to the nearest integer, with its sign blank in the print zone.
TEST(LedgerUtility, AccountUpperCasedAndRecordNumberAsANumber) {
  for (char how : {'p', static_cast<char>(Key::Enter)}) {
    LedgerHarness h;
    h.folder.Write("0595.dat", LedgerEntryText(Entry("050395", "a32  ", "1.00", "cash", "100001",
                                                     "1.2", "0", ".94", ".06")));
    h.term.Key(Key::Enter);
    h.List('A', "A", "05/95", how);
    // After printing as well as after showing, the listing waits for a key, so the output can be
    // checked at that point.
    ASSERT_FALSE(h.Go());
    if (how == 'p') {
      EXPECT_NE(h.folder.Read("printed.prn")
                    .find("\r\n050395         A32                             100001    1 \r\n"),
                std::string::npos)
          << h.folder.Read("printed.prn");
    } else {
      EXPECT_EQ(h.Row(7), PadRight("050395        A32           100001         1", 80));
    }
  }
}

TEST(LedgerUtility, AMonthWithoutAFileAndMonthsThatNameNone) {
  // "06/95" has no file; "13/95", "../x" and "    " can name none.
  for (const char* month : {"06/95", "13/95", "../0595", "    ", "0595.dat/.."}) {
    LedgerHarness h;
    // With this file present, "13/95" must be refused for its month number and not because the
    // file is absent.
    h.folder.Write("1395.dat", "x");
    h.term.Key(Key::Enter);
    h.List('A', "A", month, Key::Enter);
    h.term.Key(Key::Esc);
    ASSERT_TRUE(h.Go()) << month;
    // The notice names the month by the first two and last two characters typed: "../0595" gives
    // "../95" and "0595.dat/.." gives "05/..".
    std::string want = std::string(month).substr(0, 2) + "/" +
                       std::string(month).substr(std::string(month).size() - 2);
    if (std::string(month) == "06/95") want = "06/95";
    EXPECT_TRUE(h.term.Shown(std::string(24, ' ') + "No file for " + want + " exists."))
        << month;
    EXPECT_FALSE(h.folder.Exists("printed.prn"));
    EXPECT_EQ(h.term.effectsPlayed.back(), 1);
  }
}

TEST(LedgerUtility, WrongKeysAreRefusedWithTheirHint) {
  LedgerHarness h;
  h.term.Key(Key::Enter).Key('x').Key(Key::Enter).Key('A').Key('q');
  ASSERT_FALSE(h.Go());
  EXPECT_TRUE(h.term.Shown("Press 'L' or 'A' or <Esc>"));
  EXPECT_TRUE(h.term.Shown("Press 'A' or 'S'"));
  // Exactly two effects, one for 'x' and one for 'q': the Enter between them is not counted as
  // another wrong answer.
  EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{1, 1}));
}

TEST(LedgerUtility, AScreenOfEntriesWaitsBeforeTheNextScrollsIt) {
  LedgerHarness h;
  h.SevenEntriesShown();
  ASSERT_FALSE(h.Go());
  EXPECT_EQ(h.Text(25, 48, 30), " Press Any Key To Continue... ");
  EXPECT_EQ(h.Text(8, 52, 7), "entry 1");
  // The fifth entry's amounts stand on row 8 + 4 * 3 = 20. A sixth would begin on row 22, which
  // must still be blank while the page waits.
  EXPECT_EQ(h.Text(20, 52, 7), "entry 5");
  EXPECT_EQ(h.Text(22, 1, 10), std::string(10, ' '));
}

TEST(LedgerUtility, EachPageOfTheListShowsItsOwnEntriesOnly) {
  LedgerHarness h;
  h.SevenEntriesShown();
  h.term.Key(' ');  // on to the second page, which waits under the totals
  ASSERT_FALSE(h.Go());
  EXPECT_EQ(h.Row(1), PadRight("Accounts received activity for 05/95   ", 80));
  EXPECT_EQ(h.Text(8, 52, 7), "entry 6");
  EXPECT_EQ(h.Text(11, 52, 7), "entry 7");
  EXPECT_EQ(h.Row(13), std::string(80, '-'));
  EXPECT_EQ(h.Row(14), PadRight("   TOTALS", 80));
  EXPECT_EQ(h.Screen().find("entry 5"), std::string::npos) << h.Screen();
  // Entries 4 and 5 stood on rows 16 to 20 of the first page; anything left there would show that
  // the page was not cleared.
  for (int row = 17; row <= 22; ++row) EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
}
