#include "customers/screens/labelscreen.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "console/keys.h"
#include "customers/screens/reportbench.h"

namespace {
bool RunLabels(ReportBench& b) {
  return b.Run([&] { MailingLabels(DeskOf(b.prog)); });
}

std::vector<int> IndexOrder(const Program& p) {
  std::vector<int> out;
  for (int i = 1; i <= p.db.top; ++i) out.push_back(p.db.index[static_cast<size_t>(i)].record);
  return out;
}
}  // namespace

// Three marked customers, account lines left out: six-line labels in key order (JONES "J ",
// then SMITH and SMALL, both "SS", by the low bytes of their account numbers). SMITH and
// SMALL share their key but are different customers: each gets a label. The index stays in
// that order and Exit saves it so.
TEST(MailingLabels, MarkedCustomersInKeyOrderEachWithTheirLabel) {
  ReportBench b;
  b.Mark({1, 2, 3});
  b.prog.db.current = 2;
  b.term.Type("d").Type("n").Key(' ');
  ASSERT_TRUE(RunLabels(b));
  EXPECT_TRUE(b.term.Shown("Be sure labels are aligned. and follow prompt below."));
  EXPECT_TRUE(b.term.Shown("      Press 'D' to delete account #'s on labels - any key to continue..."));
  EXPECT_TRUE(b.term.Shown("Now printing labels..."));
  EXPECT_TRUE(b.term.Shown(" 3  labels were printed."));
  EXPECT_TRUE(b.term.Shown("Print same label(s) again? (Y/N)"));
  EXPECT_MATCHES_GOLDEN(b.Printed(), "labels_three_no_accounts.txt");
  EXPECT_EQ(IndexOrder(b.prog), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(b.prog.db.current, 0);

  ASSERT_TRUE(SaveIndexFile(b.prog.db));
  EXPECT_EQ(b.folder.Read("nameindx.dat"), PackIndexEntries(b.prog.db.index, 4));
  std::string saved = b.folder.Read("nameindx.dat");
  ASSERT_EQ(saved.size(), 32u);
  EXPECT_EQ(UnpackIndexEntry(saved.data()).record, 2);
  EXPECT_EQ(UnpackIndexEntry(saved.data() + 8).record, 1);
  EXPECT_EQ(UnpackIndexEntry(saved.data() + 16).record, 3);
}

// The same customer entered twice prints one label; "Y" prints the same set again without
// the alignment prompt, with the account lines as chosen before.
TEST(MailingLabels, SameCustomerTwiceOneLabelAndTheReprint) {
  std::string file = FixtureRecordFile() + PackRecord(FixtureCustomer(3));
  ReportBench b(file);
  b.Mark({3, 5});
  b.term.Type("x").Type("y").Type("n").Key(' ');
  ASSERT_TRUE(RunLabels(b));
  std::string one =
      "32003\nSMALL, ADAM\nSMALL BAKERY\n9 MAIN ST\nCHICAGO, IL 60602\n\n";
  EXPECT_EQ(b.Printed(), one + one);
  int prompts = 0;
  for (const std::string& s : b.term.screens)
    if (s.find("Be sure labels are aligned.") != std::string::npos) ++prompts;
  EXPECT_EQ(prompts, 1);
}

// No marks: nothing printed, a count of 0.
TEST(MailingLabels, NoMarkedRecordsPrintsNothing) {
  ReportBench b;
  b.Mark({});
  b.term.Type(" ").Type("n").Key(' ');
  ASSERT_TRUE(RunLabels(b));
  EXPECT_TRUE(b.term.Shown(" 0  labels were printed."));
  EXPECT_EQ(b.Printed(), "");
}

// A printer that is not ready and given up on goes back to the alignment prompt.
TEST(MailingLabels, PrinterNotReadyGoesBackToTheAlignmentPrompt) {
  ReportBench b;
  b.Mark({1});
  ScopedEnv nowhere("QUILLON_PRINTER", (b.folder.path() / "no-such-folder" / "out").string());
  b.term.Type(" ").Key(Key::Esc);
  EXPECT_FALSE(RunLabels(b));
  EXPECT_TRUE(b.term.Shown("Printer not ready - press any key to resume, Esc to cancel"));
  int prompts = 0;
  for (const std::string& s : b.term.screens)
    if (s.find("Be sure labels are aligned.") != std::string::npos) ++prompts;
  EXPECT_GE(prompts, 2);
  EXPECT_EQ(b.term.effectsPlayed.back(), 2);
}

// "P" hands the labels printed so far to the printer before the run waits for a key; Esc
// stops the run before the next label.
TEST(MailingLabels, PauseHandsOverThePrintedLabelsAndEscStops) {
  ReportBench b;
  b.Mark({1, 2, 3});
  LabelSet labels = CollectLabels(b.prog.db.matchFlags, b.prog.db.top, false);
  ASSERT_TRUE(labels.ok);
  PrintJob job;
  ASSERT_TRUE(OpenPrintJob(job, "mailing-labels", 66, 0));
  int entry = 0;
  std::string atPause;
  int printed = PrintLabelSet(
      job, b.prog.db, labels,
      [&] {
        ++entry;
        return entry == 2 ? 'P' : entry == 3 ? Key::Esc : 0;
      },
      [&] { atPause = b.folder.Read("printer.out"); });
  EXPECT_TRUE(ClosePrintJob(job).ok);
  EXPECT_EQ(printed, 2);
  std::string first(LabelBytes(labels, b.prog.db.index[1].record));
  std::string second(LabelBytes(labels, b.prog.db.index[2].record));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(atPause, first);
  EXPECT_EQ(b.folder.Read("printer.out"), first + second);
}

// Labels more than one block's worth (a quarter of a MiB) reach the printer whole and in index
// order, the same label twice in a row printed once, and a pause after a block boundary hands
// over every label printed before it.
TEST(MailingLabels, ManyLabelsReachThePrinterWholeAndInIndexOrder) {
  std::string file;
  const int count = 6000;
  for (int n = 1; n <= count; ++n) {
    CustomerRecord r = BlankRecord();
    Field(r, 2) = std::to_string(40000 + n);
    Field(r, 3) = (n % 7 == 3 ? std::string("TWIN") : "CUSTOMER " + std::to_string(n));
    Field(r, 4) = n % 7 == 3 ? std::string("TWIN CO") : "COMPANY OF MANY NAMES " + std::to_string(n % 97);
    Field(r, 5) = std::to_string(n) + " LONG STREET NAME AVENUE";
    Field(r, 6) = "SPRINGFIELD, IL 62701";
    if (n % 7 == 3) Field(r, 2) = "50000";
    file += PackRecord(r);
  }
  for (int pauseAt : {0, 5000}) {
    ReportBench b(file);
    std::fill(b.prog.db.matchFlags.begin(), b.prog.db.matchFlags.end(), -1);
    SortIndexForLabels(b.prog.db.index, b.prog.db.top);
    LabelSet labels = CollectLabels(b.prog.db.matchFlags, b.prog.db.top, false);
    ASSERT_TRUE(labels.ok);
    std::string expected, expectedAtPause, atPause;
    std::string_view before;
    int expectedCount = 0;
    for (int i = 1; i <= count; ++i) {
      std::string_view label = LabelBytes(labels, b.prog.db.index[static_cast<size_t>(i)].record);
      if (i == pauseAt) expectedAtPause = expected;
      if (label == before) continue;
      expected += label;
      before = label;
      ++expectedCount;
    }
    ASSERT_GT(expected.size(), 2u * 256 * 1024);
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "mailing-labels", 66, 0));
    int entry = 0;
    int printed = PrintLabelSet(
        job, b.prog.db, labels, [&] { return ++entry == pauseAt ? 'P' : 0; },
        [&] { atPause = b.folder.Read("printer.out"); });
    EXPECT_TRUE(ClosePrintJob(job).ok);
    EXPECT_EQ(printed, expectedCount) << pauseAt;
    EXPECT_EQ(b.folder.Read("printer.out"), expected) << pauseAt;
    EXPECT_EQ(atPause, expectedAtPause) << pauseAt;
  }
}
