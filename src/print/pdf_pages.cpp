#include "print/pdf_pages.h"

namespace {
// The longest page the PDF form takes: 200 inches.
constexpr int kMaxPageLines = 200 * kLinesPerInch;

bool UsableLength(int lines) { return lines >= 1 && lines <= kMaxPageLines; }

struct Carriage {
  std::vector<PrintedPage> pages;
  int length;
  int line = 0;
  int column = 0;
  bool printedOnPage = false;  // a character has been set on the current page
  bool reachedByRunOver = false;  // the current page began by running past the last one

  explicit Carriage(int formsLength) : length(formsLength) { StartPage(false); }

  void StartPage(bool byRunOver) {
    pages.push_back(PrintedPage{length, {}});
    line = 0;
    column = 0;
    printedOnPage = false;
    reachedByRunOver = byRunOver;
  }

  void LineFeed() {
    ++line;
    if (line >= length) StartPage(true);
  }

  void FormFeed() {
    // A page that the paper ran onto and that holds nothing yet is already the next page.
    if (reachedByRunOver && !printedOnPage && line == 0) {
      column = 0;
      return;
    }
    StartPage(false);
  }

  void SetLength(int lines) {
    if (!UsableLength(lines)) return;
    length = lines;
    // A page already printed past the new length keeps the length it was printed at, and
    // the next page begins.
    if (line >= length) {
      StartPage(true);
    } else {
      pages.back().lines = lines;
    }
  }

  void Put(char ch) {
    if (column >= kPrinterColumns) {
      column = 0;
      LineFeed();
    }
    auto& rows = pages.back().rows;
    if (static_cast<int>(rows.size()) <= line) rows.resize(line + 1);
    std::string& row = rows[line];
    if (static_cast<int>(row.size()) <= column) row.resize(column + 1, ' ');
    // Striking a blank over a character leaves the character.
    if (ch != ' ') row[column] = ch;
    ++column;
    if (ch != ' ') printedOnPage = true;
  }

  std::vector<PrintedPage> Finish() {
    // The sheet the carriage stands on at the end is never fed out unless something is on it.
    if (pages.size() > 1 && !printedOnPage) pages.pop_back();
    for (auto& page : pages) {
      for (auto& row : page.rows) {
        size_t end = row.find_last_not_of(' ');
        row.erase(end == std::string::npos ? 0 : end + 1);
      }
      while (!page.rows.empty() && page.rows.back().empty()) page.rows.pop_back();
    }
    // Nor is a sheet a form feed fed out empty at the end: a job that ends with two form
    // feeds (a report's own and its printing's) ends on its last printed page.
    while (pages.size() > 1 && pages.back().rows.empty()) pages.pop_back();
    return std::move(pages);
  }
};
}  // namespace

std::vector<PrintedPage> InterpretPrinterBytes(const std::string& bytes, int formsLength) {
  Carriage carriage(UsableLength(formsLength) ? formsLength : kDefaultFormsLength);
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    switch (b) {
      case '\r':
        carriage.column = 0;
        break;
      case '\n':
        carriage.LineFeed();
        break;
      case '\f':
        carriage.FormFeed();
        break;
      case 27: {
        if (i + 1 >= bytes.size()) break;
        char command = bytes[++i];
        if (command != 'C' || i + 1 >= bytes.size()) break;
        int n = static_cast<unsigned char>(bytes[++i]);
        if (n == 0) {
          if (i + 1 >= bytes.size()) break;
          carriage.SetLength(static_cast<unsigned char>(bytes[++i]) * kLinesPerInch);
        } else {
          carriage.SetLength(n);
        }
        break;
      }
      default:
        if (b >= 32 && b != 127) carriage.Put(static_cast<char>(b));
        break;
    }
  }
  return carriage.Finish();
}
