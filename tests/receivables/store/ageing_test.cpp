#include "receivables/store/ageing.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string TrimmedForTest(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

// Day 1 is 01-01-1980, and leap days count: 03-01-80 is 31 + 29 + 1 = 61. Earlier dates go
// negative rather than invalid. Month and day need two digits, and a trailing blank is refused
// here.
TEST(DayNumber, FormsAndRules) {
  struct Case {
    const char* text;
    int days;
  } cases[] = {
      {"01-01-1980", 1},     {"01-01-80", 1},       {"12-31-80", 366},
      {"01-01-81", 367},     {"03-01-80", 61},      {"03-15-1995", 5553},
      {"03-15-95", 5553},    {"031595", 5553},      {"03/15/95", 5553},
      {"03.15.95", 5553},    {"12-15-94", 5463},    {"02-13-95", 5523},
      // Two-digit years 00-65 are of this century, as the day count reaches 2065.
      {"01-15-05", 9147},    {"01-15-2005", 9147},  {"03-01-2000", 7366},
      {"12-31-2065", 31412}, {"12-31-65", 31412},   {"01-01-66", -5112},
      {"5-12-95", kInvalidDay}, {"05-12-95 ", kInvalidDay}, {"13-01-95", kInvalidDay},
      {"00-10-95", kInvalidDay}, {"05-32-95", kInvalidDay}, {"05-00-95", kInvalidDay},
      {"05-12-9", kInvalidDay},  {"05-12-199", kInvalidDay}, {"05-12-2066", kInvalidDay},
      {"05-12-1899", kInvalidDay}, {"", kInvalidDay},         {"0512", kInvalidDay},
  };
  for (const Case& c : cases) EXPECT_EQ(DayNumber(c.text), c.days) << c.text;
}

// From 12-15-94 to 03-15-1995 is 5553 - 5463 = 90 days, still "OVER 60"; a label starts one day
// past its limit. Unreadable dates and those before 1980 give age 0.
TEST(InvoiceAge, AgeingOfStatements) {
  struct Case {
    const char* invoice;
    const char* today;
    int age;
    const char* label;
  } cases[] = {
      {"12-15-94", "03-15-1995", 90, " OVER 60 DAYS: "},
      {"12-14-94", "03-15-1995", 91, " OVER 90 DAYS: "},
      {"02-13-95", "03-15-1995", 30, " Current: "},
      {"02-12-95", "03-15-1995", 31, " OVER 30 DAYS: "},
      {"11-14-94", "03-15-1995", 121, "OVER 120 DAYS: "},
      {"11-15-94", "03-15-1995", 120, " OVER 90 DAYS: "},
      // Dates typed with F2 since 2000 carry two-digit years of this century.
      {"08-01-26", "12-20-2026", 141, "OVER 120 DAYS: "},
      {"12-01-26", "12-20-2026", 19, " Current: "},
      // A slot's date comes back from the record with its trailing blanks.
      {"051295  ", "03-15-1996", 308, "OVER 120 DAYS: "},
      {"not a date", "12-20-2026", 0, " Current: "},
      {"01-15-75", "12-20-2026", 0, " Current: "},
      {"12-30-26", "12-20-2026", -10, " Current: "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InvoiceAge(c.invoice, c.today), c.age) << c.invoice;
    EXPECT_EQ(AgeingLabel(InvoiceAge(c.invoice, c.today)), c.label) << c.invoice;
  }
  // The second argument adds the leading blank that this label otherwise lacks.
  EXPECT_EQ(AgeingLabel(121, true), " OVER 120 DAYS: ");
}

// The ageing columns are the labels' classes.
TEST(AgeingColumn, FollowsTheLabels) {
  for (int age : {-10, 0, 30, 31, 60, 61, 90, 91, 120, 121, 5000}) {
    const char* labels[kAgeingColumns] = {" Current: ", " OVER 30 DAYS: ", " OVER 60 DAYS: ",
                                          " OVER 90 DAYS: ", "OVER 120 DAYS: "};
    EXPECT_EQ(labels[AgeingColumnOf(age)], AgeingLabel(age)) << age;
  }
}

// A due date: the day count forward, over month ends, leap days and years, in the form of the
// date given; nothing for a date the day count does not hold.
TEST(DateAfterDays, CountsForwardInTheFormGiven) {
  struct Case {
    const char* date;
    int days;
    const char* after;
  } cases[] = {
      {"12-20-26", 30, "01-19-27"},     {"12-20-2026", 30, "01-19-2027"},
      {"02-15-24", 14, "02-29-24"},     {"02-15-23", 14, "03-01-23"},
      {"02-28-2000", 1, "02-29-2000"},  {"12-31-99", 1, "01-01-00"},
      {"01-01-80", 0, "01-01-80"},      {"031595", 31, "04-15-95"},
      {"12-20-26  ", 10, "12-30-26"},   {"12-01-65", 30, "12-31-65"},
      {"12-01-65", 31, ""},
      {"12-31-2065", 1, ""},            {"not a date", 30, ""},
      {"01-15-75", 30, ""},             {"12-20-26", -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateAfterDays(c.date, c.days), c.after) << c.date << " + " << c.days;
    // What it gives reads back as that many days later.
    const std::string after = DateAfterDays(c.date, c.days);
    if (!after.empty())
      EXPECT_EQ(DayNumber(after), DayNumber(TrimmedForTest(c.date)) + c.days) << c.date;
  }
}
