/*
 * Runs the invoice print dialog and the shipping labels notice against a scripted terminal and
 * checks what they leave behind. A test points QUILLON_PRINTER at a destination, queues keys, runs
 * the screen, then looks at the printed file, the screen cells and the effects played. A run gives
 * true when the screen function returned, and false when it still wanted a key after the last one
 * queued, so a false result lets a test inspect a prompt that is still open.
 */
#include "invoicing/screens/invoice_print.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "console/keys.h"
#include "invoicing/invoice_print_fixture.h"
#include "support/harness.h"
#include "support/pdf_text.h"
#include "support/scoped_env.h"

namespace {
struct PrintHarness : Harness {
  InvoicePrintFixture f;
  bool Print() {
    return Run([&] { PrintCurrentInvoice(con, f.inv, f.rec, f.recordNumber, f.settings); });
  }
};

// Opened in binary so that the \r\n line ends compare byte for byte. A missing file gives an empty
// string, not an error.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/tests/invoicing/store/golden/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces every time of day, so 10:00:00 becomes the literal hh:mm:ss that the golden text must
// also hold. Text of any other shape is left alone.
std::string MaskTime(const std::string& bytes) {
  return std::regex_replace(bytes, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "hh:mm:ss");
}

// Strips spaces only, so frame characters stay. For "  ab " the first non-space is at 2 and the
// last at 3, which gives substr(2, 2), "ab".
std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

TEST(PrintCurrentInvoice, AlignThenAnyKeyPrintsTheInvoiceAndNoEndsAtTheFrame) {
  PrintHarness h;
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  h.term.Type("x").Type("n");
  ASSERT_TRUE(h.Print());
  EXPECT_EQ(MaskTime(h.folder.Read("out.prn")), Golden("invoice_basic.txt"));
  // The comparison above masks the time, so the real clock value is checked here on its own.
  EXPECT_NE(h.folder.Read("out.prn").find("Page  1    10:00:00\r\n"), std::string::npos);
  EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{1, 1}));
  EXPECT_EQ(h.Text(1, 2, 1), "\xDA");
  // The frame stands in columns 2 and 79, with 76 cells between them. Row 12 is where "Print
  // again?" was asked, so a blank inside shows the question was wiped.
  EXPECT_EQ(Trimmed(h.Row(12)), "\xB3" + std::string(76, ' ') + "\xB3");
  // The closing remark setting now holds the thanks that were printed.
  EXPECT_EQ(h.f.settings.closingRemark, "THANK YOU FOR YOUR VALUED PATRONAGE!");
}

TEST(PrintCurrentInvoice, TheAlignmentPromptAndThePrintAgainQuestion) {
  {
    PrintHarness h;
    ScopedEnv printer("QUILLON_PRINTER", "out.prn");
    EXPECT_FALSE(h.Print());  // waits at the first prompt
    EXPECT_EQ(Trimmed(h.Row(11)), "Be sure printer is online and paper is aligned...");
    EXPECT_EQ(Trimmed(h.Row(13)), "Then Press any key to print or <Esc> to Abort...");
    EXPECT_EQ(h.Text(11, 14, 4), " Be ");  // from column (80 - 52) / 2
    EXPECT_EQ(h.Attr(11, 14), 15);
  }
  {
    PrintHarness h;
    ScopedEnv printer("QUILLON_PRINTER", "out.prn");
    h.term.Click(3, 3);  // a click counts as Enter
    EXPECT_FALSE(h.Print());  // waits at "Print again?"
    EXPECT_FALSE(h.folder.Read("out.prn").empty());
    EXPECT_EQ(h.Text(12, 33, 13), "Print again? ");
    EXPECT_EQ(h.Attr(12, 33), 15);
    EXPECT_EQ(h.Text(14, 31, 16), "\xBA (Y)es / (N)o \xBA");  // the prompt at row 14, column 32
    EXPECT_EQ(h.Text(1, 2, 1), "\xDA");
  }
}

TEST(PrintCurrentInvoice, EscAtTheFirstPromptPrintsNothing) {
  PrintHarness h;
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  h.term.Key(Key::Esc);
  ASSERT_TRUE(h.Print());
  EXPECT_FALSE(h.folder.Exists("out.prn"));
  EXPECT_TRUE(h.term.effectsPlayed.empty());
}

TEST(PrintCurrentInvoice, YesPrintsItAgain) {
  PrintHarness h;
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  // Y leads back to the alignment prompt, so the second copy needs its own "x" before "n" ends the
  // dialog.
  h.term.Type("x").Type("y").Type("x").Type("n");
  ASSERT_TRUE(h.Print());
  // Two golden texts in a row: the second job is added after the first and does not overwrite it.
  EXPECT_EQ(MaskTime(h.folder.Read("out.prn")), Golden("invoice_basic.txt") + Golden("invoice_basic.txt"));
}

TEST(PrintCurrentInvoice, APrinterNotReadyAndCancelledGoesBackToTheFirstPrompt) {
  PrintHarness h;
  ScopedEnv printer("QUILLON_PRINTER", "no-such-folder/out.prn");
  // The "x" starts the job, which cannot open a file in a folder that does not exist. Esc then
  // cancels the notice, and the run stops at the first prompt for want of keys.
  h.term.Type("x").Key(Key::Esc);
  EXPECT_FALSE(h.Print());
  EXPECT_EQ(Trimmed(h.Row(11)), "Be sure printer is online and paper is aligned...");
  EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{2}));
  EXPECT_FALSE(h.folder.Exists("no-such-folder"));
}

TEST(PrintCurrentInvoice, ToAPdfFolderTheInvoiceBecomesAFileNamedAfterItWithItsPagesAndLines) {
  // The same invoice of two pages, once to a printer file and once to a pdf: folder.
  PrintHarness h;
  h.f.SetItems(12);
  {
    ScopedEnv printer("QUILLON_PRINTER", "out.prn");
    h.term.Type("x").Type("n");
    const double start = h.con.clock.virtualSeconds;
    ASSERT_TRUE(h.Print());
    // The file job's notice stood for its two seconds; the second job is printed at the same
    // time of day, so that its pages read the same.
    h.con.clock.virtualSeconds = start;
  }
  std::filesystem::create_directory(h.folder.path() / "pdf");
  ScopedEnv printer("QUILLON_PRINTER", "pdf:pdf");
  h.term.Type("x");
  EXPECT_FALSE(h.Print());  // the notice waits for a key
  // Index 2, length 76 takes columns 3 to 78, the part of the row inside the frame.
  EXPECT_EQ(Trimmed(h.Row(10).substr(2, 76)), "Printed to the PDF file:");
  // The last part of the name is the time, 10:00:00 written as 100000, so it too depends on the
  // clock having been set back.
  EXPECT_EQ(Trimmed(h.Row(12).substr(2, 76)), "pdf/invoice-100003-20261220-100000.pdf");
  std::string pdf = (h.folder.path() / "pdf/invoice-100003-20261220-100000.pdf").string();
  PagesText pages = PdfPages(pdf);
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages, FilePages(h.folder.Read("out.prn")));
  // 612 by 792 points is 8.5 by 11 inches at 72 points to the inch.
  EXPECT_NE(PdfInfo(pdf).find("612 x 792 pts"), std::string::npos);
}

TEST(PrintCurrentInvoice, AJobThatFailsSaysWhyBeforePrintAgain) {
  PrintHarness h;
  std::filesystem::create_directory(h.folder.path() / "pdf");
  ScopedEnv printer("QUILLON_PRINTER", "pdf:pdf");
  ScopedEnv font("QUILLON_PDF_FONT", "/no/such/font.ttf");
  // "x" starts the job, which fails on the missing font, and "k" dismisses the notice. Nothing is
  // left to answer "Print again?", so the run ends there.
  h.term.Type("x").Type("k");
  EXPECT_FALSE(h.Print());
  EXPECT_EQ(h.Text(12, 33, 13), "Print again? ");
  EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(std::filesystem::is_empty(h.folder.path() / "pdf"));
}

TEST(PrintCurrentInvoice, WithoutACurrentInvoiceSaysSoAndPrintsNothing) {
  PrintHarness h;
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  h.f.inv = Invoice{};
  // No key is queued, so the notice is still on the screen for the next check.
  EXPECT_FALSE(h.Print());
  EXPECT_EQ(Trimmed(h.Row(12).substr(2, 76)), "No current invoice - read or create one first");
  h.term.Type("x");
  EXPECT_TRUE(h.Print());
  EXPECT_FALSE(h.folder.Exists("out.prn"));
}

TEST(ShowShippingLabels, ShowsTheNoticeAndPrintsNothing) {
  Harness h;
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  EXPECT_FALSE(h.Run([&] { ShowShippingLabels(h.con); }));
  EXPECT_EQ(h.Text(12, 5, 63), "Not available in this version. Will be available next update...");
  EXPECT_EQ(h.Text(1, 2, 1), "\xDA");
  EXPECT_EQ(h.Text(25, 48, 30), " Press Any Key To Continue... ");
  h.term.Type("x");
  EXPECT_TRUE(h.Run([&] { ShowShippingLabels(h.con); }));
  EXPECT_FALSE(h.folder.Exists("out.prn"));
}
}  // namespace
