// What a line printer makes of a job's bytes: the pages and the text on each.
#pragma once
#include <string>
#include <vector>

constexpr int kPrinterColumns = 80;
constexpr int kLinesPerInch = 6;
constexpr int kDefaultFormsLength = 66;

struct PrintedPage {
  int lines = kDefaultFormsLength;  // the printer's page length while this page was printed
  std::vector<std::string> rows;    // code page 437 text of each printed line, no trailing blanks
};

// Reads the bytes as a printer of 80 columns does: CR returns the carriage, LF feeds a line,
// FF feeds to the next page, ESC "C" n sets the page length to n lines (ESC "C" 0 n to n
// inches); running past the page length goes on at the top of the next page, and an 81st
// character goes on at the start of the next line. Other control bytes (and the letter of an
// ESC command) are dropped. The page length starts at formsLength. There is always at least
// one page; a job that ends with form feeds has no empty page after its last printed one.
std::vector<PrintedPage> InterpretPrinterBytes(const std::string& bytes, int formsLength);
