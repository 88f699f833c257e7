/*
 * Positions text with blanks alone; text already on a line is never cut or overwritten.
 */
#include "print/printline.h"

#include <algorithm>

#include "console/format.h"

void PadToColumn(std::string& line, int col) {
  // Without the clamp, a col of 0 would wrap to a huge size_t.
  size_t start = static_cast<size_t>(std::max(col, 1) - 1);
  if (line.size() < start) {
    line.append(start - line.size(), ' ');
  } else if (line.size() > start) {
    line += ' ';
  }
}

void PutAtColumn(std::string& line, int col, const std::string& text) {
  PadToColumn(line, col);
  line += text;
}

std::string CentredOnPaper(const std::string& text) {
  // 5 characters give 37.5, hence 38 blanks.
  long blanks = RoundToInteger(40.0 - static_cast<double>(text.size()) / 2.0);
  return Spaces(static_cast<int>(std::max(blanks, 0L))) + text;
}
