/*
 * Runs print jobs from open to close and compares what reaches the destination byte for byte.
 * QUILLON_PRINTER selects that destination, as a file path, a command after a bar or a folder
 * after "pdf:", so each test sets it before opening the job. The print calls add bytes and keep
 * the line and page counts, while ClosePrintJob gives the final result, including errors that
 * could not be known earlier. Where a Harness is used, relative paths land in its temporary
 * folder.
 */
#include "print/printjob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// QUILLON_PRINTER for one test.
struct PrinterEnv : ScopedEnv {
  explicit PrinterEnv(const std::string& value) : ScopedEnv("QUILLON_PRINTER", value) {}
};
}  // namespace

// The command is ESC, C and the line count as one byte, so 66 is sent as "B" and 128 as 0x80.
// Lengths 2 and 128 are accepted while 1 and 129 send nothing, and a laser value of 1 or -1 also
// sends nothing.
TEST(PrintJob, PageLengthCommandIsEscCAndTheLinesOnlyForAnImpactPrinterOfSensibleLength) {
  struct Case {
    int lines, laser;
    std::string bytes;
  } cases[] = {{66, 0, "\x1b" "CB"}, {65, 0, "\x1b" "CA"}, {2, 0, "\x1b" "C\x02"},
               {128, 0, "\x1b" "C\x80"}, {66, 1, ""},    {66, -1, ""},
               {1, 0, ""},            {129, 0, ""},     {0, 0, ""}};
  for (const Case& k : cases) {
    // A new folder for each case is needed because jobs append to a file, so bytes from the case
    // before would spoil the comparison.
    Harness h;
    PrinterEnv env("out.prn");
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "test", k.lines, k.laser));
    SendPageLengthCommand(job);
    ASSERT_TRUE(ClosePrintJob(job).ok);
    EXPECT_EQ(h.folder.Read("out.prn"), k.bytes) << k.lines << " " << k.laser;
  }
}

TEST(PrintJob, LinesAreCountedAndAFormFeedStartsTheNextPage) {
  Harness h;
  PrinterEnv env("out.prn");
  PrintJob job;
  ASSERT_TRUE(OpenPrintJob(job, "test", 10, 0));
  PrintJobLine(job, "one");
  // The text that follows comes straight after these bytes, so the file holds "Etwo" on one line.
  PrintJobText(job, "\x1b" "E");  // raw bytes leave the count alone
  PrintJobLine(job, "two");
  EXPECT_EQ(job.line, 2);
  // 10 lines to the page less the 2 printed.
  EXPECT_EQ(LinesLeftOnPage(job), 8);
  EXPECT_EQ(job.page, 1);
  PrintJobFormFeed(job);
  EXPECT_EQ(job.line, 0);
  EXPECT_EQ(job.page, 2);
  EXPECT_EQ(LinesLeftOnPage(job), 10);
  PrintResult r = ClosePrintJob(job);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.where, (h.folder.path() / "out.prn").string());  // the notice names the full path
  EXPECT_EQ(h.folder.Read("out.prn"), "one\r\n\x1b" "Etwo\r\n\f");
}

// Text handed over in blocks is counted as the same text line by line and page by page.
TEST(PrintJob, ABlockOfLinesAndFormFeedsIsCountedAsItsLinesAndPages) {
  struct Case {
    std::vector<std::string> blocks;
    // Expected counts after the last block: a CR LF pair adds one to line, and a form feed sets
    // line to 0 and adds one to page. For "b\r\n\r\r\n" that is two lines, because the extra CR
    // pairs with nothing.
    int line, page;
  } cases[] = {
      {{"a\r\nb\r\n"}, 2, 1},
      {{"a\r\n", "b\r\n\r\r\n"}, 3, 1},
      {{"head\r\n\f", "x\r\n"}, 1, 2},
      {{"a\r\n\fb\r\n\fc\r\nd\r\n"}, 2, 3},
      {{"a\r\n", "\f\f"}, 0, 3},
      {{"a\nb\r"}, 0, 1},                       // LF or CR alone is no line end
  };
  for (const Case& c : cases) {
    Harness h;
    PrinterEnv env("out.prn");
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "test", 66, 0));
    std::string all;
    for (const std::string& b : c.blocks) {
      PrintJobBlock(job, b);
      all += b;
    }
    EXPECT_EQ(job.line, c.line) << all;
    EXPECT_EQ(job.page, c.page) << all;
    ASSERT_TRUE(ClosePrintJob(job).ok);
    EXPECT_EQ(h.folder.Read("out.prn"), all);
  }
}

TEST(PrintJob, JobsAppendToAFileAndGoWholeToACommand) {
  Harness h;
  {
    PrinterEnv env("out.prn");
    for (const char* line : {"one", "two"}) {
      PrintJob job;
      ASSERT_TRUE(OpenPrintJob(job, "test", 66, 0));
      PrintJobLine(job, line);
      EXPECT_TRUE(ClosePrintJob(job).ok);
    }
    EXPECT_EQ(h.folder.Read("out.prn"), "one\r\ntwo\r\n");
    EXPECT_TRUE(ProbePrinter());
  }
  {
    PrinterEnv env("|cat > piped.prn");
    EXPECT_TRUE(ProbePrinter());
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "test", 66, 0));
    PrintJobLine(job, "three");
    PrintResult r = ClosePrintJob(job);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.where, "|cat > piped.prn");
    // Reading the file straight after the close works only if the close has waited for the command
    // to finish.
    EXPECT_EQ(h.folder.Read("piped.prn"), "three\r\n");
  }
}

TEST(PrintJob, FailuresAreReportedWithTheDestinationAndTheReason) {
  Harness h;
  {
    PrinterEnv env("|exit 3");
    PrintJob job;
    // The open succeeds because the shell can be started; the exit status is known only at the
    // close.
    ASSERT_TRUE(OpenPrintJob(job, "test", 66, 0));
    PrintJobLine(job, "lost");
    PrintResult r = ClosePrintJob(job);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("status 3"), std::string::npos) << r.error;
  }
  {
    PrinterEnv env("no-such-dir/out.prn");
    EXPECT_FALSE(ProbePrinter());
    PrintJob job;
    EXPECT_FALSE(OpenPrintJob(job, "test", 66, 0));
    EXPECT_EQ(job.error, "no-such-dir/out.prn: No such file or directory");
    // Printing to a job that failed to open is allowed, and the close repeats the reason from the
    // open.
    PrintJobLine(job, "x");
    PrintResult r = ClosePrintJob(job);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "no-such-dir/out.prn: No such file or directory");
  }
}

TEST(PrintJob, APdfJobIsRenderedIntoTheFolderUnderItsNameAndTime) {
  Harness h;
  PrinterEnv env("pdf:" + h.folder.path().string());
  EXPECT_TRUE(ProbePrinter());
  // 51302 seconds after midnight, which is 14:15:02 and appears as 141502 in the file name.
  h.con.clock.virtualSeconds = 14 * 3600 + 15 * 60 + 2;
  std::string first = h.folder.path().string() + "/invoice-100003-20261220-141502.pdf";
  // A second job of the same name in the same second is kept beside the first.
  for (const std::string& want : {first, h.folder.path().string() + "/invoice-100003-20261220-141502-2.pdf"}) {
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "invoice-100003", 66, 0, h.con.clock));
    PrintJobLine(job, "one");
    PrintResult r = ClosePrintJob(job);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.where, want);
    EXPECT_TRUE(std::filesystem::is_regular_file(want));
  }
}

TEST(PrintJob, APdfJobThatCannotBeRenderedSaysWhyAndLeavesNoFile) {
  Harness h;
  PrinterEnv env("pdf:" + h.folder.path().string());
  ScopedEnv font("QUILLON_PDF_FONT", "/no/such/font.ttf");
  PrintJob job;
  // The font is not needed to open the job, so a bad font path shows up at the close, when the
  // pages are rendered.
  ASSERT_TRUE(OpenPrintJob(job, "statements", 66, 0, h.con.clock));
  PrintJobLine(job, "one");
  PrintResult r = ClosePrintJob(job);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("/no/such/font.ttf"), std::string::npos) << r.error;
  for (const auto& entry : std::filesystem::directory_iterator(h.folder.path())) {
    EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
  }
}

TEST(PrintJob, APdfJobNameCannotLeaveTheFolder) {
  Harness h;
  PrinterEnv env("pdf:out");
  PrintJob job;
  ASSERT_TRUE(OpenPrintJob(job, "../x/y", 66, 0, h.con.clock));
  // The first dot and both slashes become underscores, which leaves one plain file name inside the
  // folder. The time part is the harness clock's 10:00:00.
  EXPECT_EQ(ClosePrintJob(job).where, "out/_._x_y-20261220-100000.pdf");
}

// Whether a command is sent depends on the forms length and the laser value, but the byte sent is
// pageLines. So 128 lines on a 129-line form send nothing, while 1 line on a 2-line form is sent.
// A pageLines of 0 sends nothing either.
TEST(PrintJob, ThePageLengthCommandOfItsOwnLengthKeepsTheFormsLengthConditions) {
  struct Case {
    int formsLength, laser, pageLines;
    std::string bytes;
  } cases[] = {{66, 0, 65, "\x1b" "CA"}, {2, 0, 1, "\x1b" "C\x01"}, {128, 0, 127, "\x1b" "C\x7f"},
               {1, 0, 0, ""},            {129, 0, 128, ""},          {66, -1, 65, ""},
               {66, 0, 0, ""}};
  for (const Case& k : cases) {
    Harness h;
    PrinterEnv env("out.prn");
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "test", k.formsLength, k.laser));
    SendPageLengthCommand(job, k.pageLines);
    ASSERT_TRUE(ClosePrintJob(job).ok);
    EXPECT_EQ(h.folder.Read("out.prn"), k.bytes) << k.formsLength << " " << k.pageLines;
  }
}

// A long job reaches a file and a print command byte for byte, lines, raw bytes and form feeds
// in their order, however its bytes are gathered into blocks on the way.
TEST(PrintJob, ALongJobArrivesWholeAndInOrder) {
  Harness h;
  // Lines held where they are by the caller until the close: single lines, and now and then
  // the line after the one held just before (they go out as one piece).
  std::string heldText;
  // These are views into heldText, which must be complete before the first is taken and stay
  // unchanged until the job is closed.
  std::vector<std::string_view> heldLines;
  // The loop below takes two numbers on each of 7667 turns, 15334 in all, so 30000 lines are
  // enough.
  for (int n = 0; n < 30000; ++n) heldText += "HELD " + std::to_string(n) + "\r\n";
  for (size_t at = 0; at < heldText.size();) {
    size_t end = heldText.find('\n', at) + 1;
    heldLines.push_back(std::string_view(heldText).substr(at, end - at));
    at = end;
  }
  auto print = [&](PrintJob& job, std::string& expected) {
    SendPageLengthCommand(job);
    expected += std::string("\x1b" "C") + static_cast<char>(66);
    size_t nextHeld = 0;
    auto hold = [&](size_t line) {
      PrintJobHeldLines(job, heldLines[line], 1);
      expected += heldLines[line];
    };
    for (int n = 0; n < 20000; ++n) {
      if (n % 3 == 1 || (n >= 12000 && n < 13500)) {
        // Between 12000 and 13500 nothing else is printed: more pieces than one write takes.
        hold(nextHeld);
        // On other turns the second line of the pair is skipped, which leaves a gap in memory
        // before the next held line. The 1500 turns that only hold lines therefore give 1125
        // separate runs, above the 1024 pieces that Linux takes in one gathered write.
        if (n % 4 == 0) hold(nextHeld + 1);
        nextHeld += 2;
        if (n >= 12000 && n < 13500) continue;
      }
      // The changing number of dots varies the line length, so that block boundaries do not keep
      // falling at the same place in a line.
      std::string line = "LINE " + std::to_string(n) + std::string(static_cast<size_t>(n % 37), '.');
      PrintJobLine(job, line);
      expected += line + "\r\n";
      if (n % 500 == 499) {
        PrintJobFormFeed(job);
        expected += "\f";
      }
      // True for n = 3000, 10000 and 17000. The three pieces are filled with k, q and w, so pieces
      // in the wrong order would show.
      if (n % 7000 == 3000) {
        // Pieces larger than a block of the job, among the lines.
        std::string piece(1536 * 1024 + static_cast<size_t>(n), static_cast<char>('a' + n % 26));
        PrintJobText(job, piece);
        PrintJobLines(job, "ONE\r\nTWO\r\n", 2);
        expected += piece + "ONE\r\nTWO\r\n";
      }
    }
    // Has no line end, so the close must also deliver an unfinished last line.
    PrintJobText(job, "END");
    expected += "END";
  };
  for (const std::string& dest : {std::string("long.prn"), std::string("|cat > long.prn")}) {
    // The file job would append to an old file, and a command that wrote nothing would otherwise
    // pass on the file left by the first round.
    std::filesystem::remove(h.folder.path() / "long.prn");
    PrinterEnv env(dest);
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "test", 66, 0));
    std::string expected;
    print(job, expected);
    ASSERT_GT(expected.size(), 4000000u);
    PrintResult r = ClosePrintJob(job);
    EXPECT_TRUE(r.ok) << dest << ": " << r.error;
    EXPECT_EQ(h.folder.Read("long.prn"), expected) << dest;
  }
}

// A destination that takes nothing fails the job at its close, short job or long.
TEST(PrintJob, AWriteThatFailsIsReportedAtTheClose) {
  // Linux refuses every write to /dev/full with "No space left on device". One line is a few
  // bytes, while 20000 lines come to 620000, and both must report the same error.
  for (int lines : {1, 20000}) {
    PrinterEnv env("/dev/full");
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "test", 66, 0));
    for (int n = 0; n < lines; ++n) PrintJobLine(job, "A LINE THAT CANNOT BE WRITTEN");
    PrintResult r = ClosePrintJob(job);
    EXPECT_FALSE(r.ok) << lines;
    EXPECT_EQ(r.error, "/dev/full: No space left on device") << lines;
  }
  // Declared outside the loop because held lines are not copied by the caller and must outlive
  // each job.
  const std::string held = "HELD LINES THAT CANNOT BE WRITTEN\r\n";
  for (int lines : {1, 20000}) {
    PrinterEnv env("/dev/full");
    PrintJob job;
    ASSERT_TRUE(OpenPrintJob(job, "test", 66, 0));
    for (int n = 0; n < lines; ++n) PrintJobHeldLines(job, held, 1);
    // The count is not wrapped at the 66-line forms length, so 20000 lines without a form feed
    // give 20000.
    EXPECT_EQ(job.line, lines) << "held lines are counted";
    PrintResult r = ClosePrintJob(job);
    EXPECT_FALSE(r.ok) << lines;
    EXPECT_EQ(r.error, "/dev/full: No space left on device") << lines;
  }
}
