/*
 * Brings a PDF and a printer file to the same shape, pages of rows, so that a test can compare
 * them directly. The PDF goes through pdftotext and loses its left margin, the printer bytes are
 * split by hand and converted from code page 437, and both lose trailing blanks and the empty rows
 * at either end of a page.
 */
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "console/cp437.h"

std::optional<std::string> CommandOutput(const std::string& command) {
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // A tool that ran but exited with an error counts as a failure too, and its output is dropped.
  if (::pclose(p) != 0) return std::nullopt;
  return out;
}

namespace {
// Poppler starts a page's text at its first printed line, so empty lines at the top of a page
// are not compared (where the lines fall on the page is the printer-bytes tests' business).
void TrimPage(std::vector<std::string>& page) {
  while (!page.empty() && page.back().empty()) page.pop_back();
  while (!page.empty() && page.front().empty()) page.erase(page.begin());
}
}  // namespace

PagesText PdfPages(const std::string& pdf) {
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
    // A form feed can stand in front of a page's first line: for "\fB" the empty part before it
    // closes the old page and "B" opens the new one.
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
      // For a row of blanks only, the search gives npos, and npos + 1 is 0, so the whole row is
      // erased.
      row.erase(row.find_last_not_of(' ') + 1);
    }
    TrimPage(page);
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

PagesText FilePages(const std::string& bytes) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char ch = bytes[i];
    if (ch == '\x1b') {
      // With the loop's own step this skips the escape and the two bytes after it.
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

