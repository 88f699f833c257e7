/*
 * Checks the two helpers that place text on a print line: filling up to a column and centring on
 * 80 columns. Both tables sit on the edges, where one character more or less changes the blanks.
 */
#include "print/printline.h"

#include <gtest/gtest.h>

// Columns count from 1, so "3" gets 8 blanks before column 10. Nine characters end right before it
// and get none; ten already cover it, so a single blank separates the items.
TEST(PutAtColumn, FillsUpToTheColumnAndKeepsItemsApartWhenTheLineIsAlreadyThere) {
  struct Case {
    std::string line;
    int col;
    std::string text, want;
  } cases[] = {
      {"", 1, "Qty.", "Qty."},
      {"", 5, "ACME", "    ACME"},
      {"3", 10, "B12", "3        B12"},
      {"12345678", 10, "X", "12345678 X"},   // column 9 is the last blank before column 10
      {"123456789", 10, "X", "123456789X"},  // ends just before the column
      {"1234567890", 10, "X", "1234567890 X"},
      {"12345678901", 10, "X", "12345678901 X"},
  };
  for (const Case& k : cases) {
    std::string line = k.line;
    PutAtColumn(line, k.col, k.text);
    EXPECT_EQ(line, k.want) << "[" << k.line << "] at " << k.col;
  }
}

TEST(CentredOnPaper, FortyLessHalfTheLengthHalvesToEvenNeverBelowNothing) {
  struct Case {
    // Halves round to even: 11 gives 5.5, so 6 and 34 blanks; 13 gives 6.5, also 6 and 34.
    size_t length;
    size_t blanks;
  } cases[] = {{0, 40}, {10, 35}, {11, 34}, {13, 34}, {15, 32}, {79, 0}, {80, 0}, {81, 0}, {120, 0}};
  for (const Case& k : cases) {
    std::string text(k.length, 'X');
    EXPECT_EQ(CentredOnPaper(text), std::string(k.blanks, ' ') + text) << k.length;
  }
}
