#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "console/cp437.h"
#include "print/pdf.h"
#include "print/pdf_font.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// The output of a command line, or nullopt when it could not be run.
std::optional<std::string> CommandOutput(const std::string& command) {
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (::pclose(p) != 0) return std::nullopt;
  return out;
}

// Poppler starts a page's text at its first printed line, so empty lines at the top of a page
// are not compared (where the lines fall on the page is the printer-bytes tests' business).
void TrimPage(std::vector<std::string>& page) {
  while (!page.empty() && page.back().empty()) page.pop_back();
  while (!page.empty() && page.front().empty()) page.erase(page.begin());
}

// The text of each page of a PDF as poppler reads it back, one column for each 1/10 inch;
// the three blank columns of the left margin are taken off and lines are kept whole.
std::vector<std::vector<std::string>> PdfPages(const std::string& pdf) {
  auto text = CommandOutput("pdftotext -layout -fixed 7.2 '" + pdf + "' -");
  if (!text) {
    ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << pdf;
    return {};
  }
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    size_t ff;
    while ((ff = line.find('\f')) != std::string::npos) {
      pages.back().push_back(line.substr(0, ff));
      pages.emplace_back();
      line.erase(0, ff + 1);
    }
    pages.back().push_back(line);
  }
  for (auto& page : pages) {
    for (auto& row : page) {
      EXPECT_TRUE(row.size() < 3 || row.compare(0, 3, "   ") == 0) << "[" << row << "]";
      row.erase(0, std::min<size_t>(3, row.size()));
      row.erase(row.find_last_not_of(' ') + 1);
    }
    TrimPage(page);
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// What the file destination would hold of the same job, one page per form feed, in UTF-8,
// without the page-length commands.
std::vector<std::vector<std::string>> FilePages(const std::string& bytes) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char ch = bytes[i];
    if (ch == '\x1b') {
      i += 2;
    } else if (ch == '\f') {
      pages.emplace_back();
    } else if (ch == '\n') {
      pages.back().push_back(Utf8FromCp437(line));
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  for (auto& page : pages) {
    for (auto& row : page) row.erase(row.find_last_not_of(' ') + 1);
    TrimPage(page);
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

std::string PdfInfo(const std::string& pdf) { return CommandOutput("pdfinfo '" + pdf + "'").value_or(""); }

TEST(RenderPdf, HoldsTheLinesOfTheFileDestinationOnePagePerFormFeed) {
  TempFolder folder;
  std::string job = "\x1b" "C" "\x42";
  job += "                             ACME REPAIR\r\n\r\n";
  job += std::string(80, '-') + "\r\n";
  job += "     Invoice # 100003                                    Page  1    14:15:02\r\n";
  job += "Qty.     B12              WIDGET                        $     10.00  $     30.00\r\n";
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
      if (b == 127) continue;
      row += static_cast<char>(b);
      row += ' ';
    }
    job += row + "\r\n";
    std::string shown = Utf8FromCp437(row);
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
