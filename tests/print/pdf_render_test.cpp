/*
 * Renders printer bytes to real PDF files and reads them back with PDF tools, checking text,
 * glyphs, sheet size and error messages. The expected text comes from the same job bytes, through
 * FilePages or Utf8FromCp437, and is compared row by row with what PdfPages extracts. ScopedEnv
 * sets the font for the failure cases and must be in place before the render.
 */
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "print/pdf.h"
#include "print/pdf_font.h"
#include "support/harness.h"
#include "support/pdf_text.h"
#include "support/scoped_env.h"

namespace {
TEST(RenderPdf, HoldsTheLinesOfTheFileDestinationOnePagePerFormFeed) {
  TempFolder folder;
  // \x42 is 66, the usual number of lines on an 11-inch sheet.
  std::string job = "\x1b" "C" "\x42";
  job += "                             ACME REPAIR\r\n\r\n";
  job += std::string(80, '-') + "\r\n";
  job += "     Invoice # 100003                                    Page  1    14:15:02\r\n";
  job += "Qty.     B12              WIDGET                        $     10.00  $     30.00\r\n";
  // The line end after this form feed is already on page two, so that page starts with an empty
  // row. The same bytes at the end of the job add no third page.
  job += "\f\r\n";
  job += "page two starts after an empty line\r\n";
  job += "\f\r\n";
  std::string path = (folder.path() / "job.pdf").string();
  std::string error;
  ASSERT_TRUE(RenderPdf(job, 66, path, error)) << error;

  auto want = FilePages(job);
  ASSERT_EQ(want.size(), 2u);
  EXPECT_EQ(PdfPages(path), want);
  std::string info = PdfInfo(path);
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // 66 lines at six to the inch are 11 inches, or 792 points.
  EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
}

TEST(RenderPdf, DrawsEveryCodePage437CharacterAsItsGlyph) {
  TempFolder folder;
  // Rows of 32 characters: the printable ASCII and all of 128-255, box and shade included.
  std::string job;
  std::vector<std::string> want;
  for (int start = 32; start < 256; start += 32) {
    std::string row;
    for (int b = start; b < start + 32; ++b) {
      // Code 127 is a control byte that the page interpreter drops, so it has no glyph to compare.
      if (b == 127) continue;
      row += static_cast<char>(b);
      // The blank keeps neighbouring glyphs apart; 32 pairs take 64 columns, so a row does not
      // wrap at 80.
      row += ' ';
    }
    job += row + "\r\n";
    std::string shown = Utf8FromCp437(row);
    // Blanks at the end of a row are not expected back from the PDF, so they go from the wanted
    // text too.
    shown.erase(shown.find_last_not_of(' ') + 1);
    want.push_back(shown);
  }
  std::string path = (folder.path() / "glyphs.pdf").string();
  std::string error;
  ASSERT_TRUE(RenderPdf(job, 66, path, error)) << error;
  auto pages = PdfPages(path);
  ASSERT_EQ(pages.size(), 1u);
  // Code 255 is the no-break space, which reads back as a blank.
  const std::string noBreakSpace = "\xc2\xa0";
  ASSERT_TRUE(want.back().ends_with(" " + noBreakSpace));
  // Takes off the two bytes of the no-break space and the blank before it, so the last row ends at
  // code 254.
  want.back().erase(want.back().size() - noBreakSpace.size() - 1);
  ASSERT_EQ(pages[0].size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(pages[0][i], want[i]) << "row " << i;
  // The font has every glyph, so nothing is drawn as the missing-character mark.
  std::string fonts = CommandOutput("pdffonts '" + path + "'").value_or("");
  EXPECT_EQ(fonts.find("Syntax"), std::string::npos) << fonts;
}

TEST(RenderPdf, TheSheetFollowsTheFormsLengthAndAPageLengthCommandThatIsLonger) {
  TempFolder folder;
  std::string error;
  // The height is the longer of the two lengths, at 12 points a line: 36 lines give 432, and a
  // command for 72 lines raises 792 to 864. A command for 65 lines leaves the 66-line sheet as it
  // is.
  struct Case {
    std::string job;
    int formsLength;
    const char* size;
  } cases[] = {
      {"SHORT FORM\r\n\f", 36, "612 x 432 pts"},          // 6 inches
      {"\x1b" "C" "\x41" "A\r\n\f", 66, "612 x 792 pts"},  // 65 lines on an 11-inch sheet
      {"\x1b" "C" "\x48" "B\r\n\f", 66, "612 x 864 pts"},  // 12 inches told to the printer
  };
  for (const Case& c : cases) {
    // The cases share one file name, so a render has to replace the PDF of the case before.
    std::string path = (folder.path() / "sheet.pdf").string();
    ASSERT_TRUE(RenderPdf(c.job, c.formsLength, path, error)) << error;
    std::string info = PdfInfo(path);
    EXPECT_NE(info.find(c.size), std::string::npos) << c.size << "\n" << info;
  }
}

TEST(RenderPdf, SaysWhyWhenItCannotMakeTheFile) {
  TempFolder folder;
  std::string error;
  {
    // The braces end this setting before the next font is tried, and both before the last case,
    // which fails on its output folder and not on a font.
    ScopedEnv font("QUILLON_PDF_FONT", (folder.path() / "missing.ttf").string());
    EXPECT_FALSE(RenderPdf("X\r\n", 66, (folder.path() / "a.pdf").string(), error));
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
    EXPECT_FALSE(folder.Exists("a.pdf"));
  }
  {
    folder.Write("notafont.ttf", "plain text");
    ScopedEnv font("QUILLON_PDF_FONT", (folder.path() / "notafont.ttf").string());
    EXPECT_FALSE(RenderPdf("X\r\n", 66, (folder.path() / "b.pdf").string(), error));
    EXPECT_NE(error.find("notafont.ttf"), std::string::npos) << error;
  }
  std::string path = (folder.path() / "no-such-folder" / "c.pdf").string();
  EXPECT_FALSE(RenderPdf("X\r\n", 66, path, error));
  EXPECT_NE(error.find("c.pdf"), std::string::npos) << error;
}

TEST(PdfFontPath, TheSettingWinsOverTheFontFoundAtBuildTime) {
  {
    ScopedEnv font("QUILLON_PDF_FONT", "/fonts/Other.ttf");
    EXPECT_EQ(PdfFontPath(), "/fonts/Other.ttf");
  }
  ScopedEnv font("QUILLON_PDF_FONT", "");
  std::string found = PdfFontPath();
  EXPECT_NE(found.find("DejaVuSansMono.ttf"), std::string::npos) << found;
}
}  // namespace
