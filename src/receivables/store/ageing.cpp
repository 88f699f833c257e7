/*
 * Turns date texts into a 16-bit day count, so that an age is a plain subtraction, and turns
 * counts back into dates. DayNumber reads the text through DateReader; InvoiceAgeOn and
 * DateAfterDays trim trailing blanks, call it and test its result. The age then goes to
 * AgeingLabelText or AgeingColumnOf, whose limits must stay equal so that label and column agree.
 */
#include "receivables/store/ageing.h"

#include <cstdio>

#include "console/format.h"

namespace {
constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Reads the dates character by character as the day count has always read them: a
// separator may stand before any digit, and a character's value is its code less 48.
struct DateReader {
  std::string_view s;
  size_t i = 0;
  bool AtEnd() const { return i >= s.size(); }
  int Digit() {
    if (!AtEnd() && (s[i] == '/' || s[i] == '-')) ++i;
    if (!AtEnd() && s[i] == '.') ++i;
    // Marks the end of the text; no character can give -1000, as codes less 48 run from -48 to
    // 207.
    if (AtEnd()) return -1000;
    return static_cast<unsigned char>(s[i++]) - 48;
  }
};
}  // namespace

int16_t DayNumber(std::string_view text) {
  DateReader r{text};
  int m1 = r.Digit();
  if (r.AtEnd()) return kInvalidDay;
  int m2 = r.Digit();
  if (m2 == -1000 || r.AtEnd()) return kInvalidDay;
  int month = m1 * 10 + m2;
  if (month < 1 || month > 12) return kInvalidDay;
  int d1 = r.Digit();
  if (d1 == -1000 || r.AtEnd()) return kInvalidDay;
  int d2 = r.Digit();
  if (d2 == -1000 || r.AtEnd()) return kInvalidDay;
  int day = d1 * 10 + d2;
  if (day < 1 || day > 31) return kInvalidDay;
  int y1 = r.Digit();
  if (y1 == -1000 || r.AtEnd()) return kInvalidDay;
  int y2 = r.Digit();
  if (y2 == -1000) return kInvalidDay;
  int year;
  if (r.AtEnd()) {
    int yy = y1 * 10 + y2;
    // Two-digit years: the day count runs out in 2065, so 00-65 can only mean this century.
    if (yy < 0 || yy > 99) return kInvalidDay;
    year = yy <= 65 ? 2000 + yy : 1900 + yy;
  } else {
    int y3 = r.Digit();
    if (y3 == -1000 || r.AtEnd()) return kInvalidDay;
    int y4 = r.Digit();
    if (y4 == -1000) return kInvalidDay;
    year = y1 * 1000 + y2 * 100 + y3 * 10 + y4;
    if (year < 1900 || year > 2065) return kInvalidDay;
  }
  int y = year - 1900;
  // Leap days of the whole years between 1980 and y; the year's own is added below, from March on.
  // 03-01-84 gives 4 * 365 + 1 + 59 + 1 = 1521, then 1522.
  int leaps = y >= 80 ? (y - 77) / 4 : (y - 80) / 4;
  int days = (y - 80) * 365 + leaps + kDaysBefore[month - 1] + day;
  if (y % 4 == 0 && month > 2) ++days;
  return static_cast<int16_t>(days);
}

int16_t InvoiceAge(std::string_view invoiceDate, std::string_view today) {
  return InvoiceAgeOn(invoiceDate, DayNumber(today));
}

int16_t InvoiceAgeOn(std::string_view invoiceDate, int16_t todayDay) {
  // A blank left after a two-digit year would be read by DayNumber as a third year digit.
  size_t end = invoiceDate.find_last_not_of(' ');
  int16_t dated = DayNumber(invoiceDate.substr(0, end == std::string_view::npos ? 0 : end + 1));
  // Below 0 also covers kInvalidDay. An invoice dated after today keeps its negative age and
  // counts as Current.
  if (dated < 0 || todayDay == kInvalidDay) return 0;
  return static_cast<int16_t>(todayDay - dated);
}

std::string AgeingLabel(int age, bool individualForm) {
  return std::string(AgeingLabelText(age, individualForm));
}

std::string_view AgeingLabelText(int age, bool individualForm) {
  if (age > 120) return individualForm ? " OVER 120 DAYS: " : "OVER 120 DAYS: ";
  if (age > 90) return " OVER 90 DAYS: ";
  if (age > 60) return " OVER 60 DAYS: ";
  if (age > 30) return " OVER 30 DAYS: ";
  return " Current: ";
}

AgeingColumn AgeingColumnOf(int age) {
  if (age > 120) return kAgeOver120;
  if (age > 90) return kAgeOver90;
  if (age > 60) return kAgeOver60;
  if (age > 30) return kAgeOver30;
  return kAgeCurrent;
}

namespace {
bool IsLeapYear(int year) { return year % 4 == 0; }  // so within 1980-2065, 2000 included
int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }
}  // namespace

std::string DateAfterDays(std::string_view date, int days) {
  size_t end = date.find_last_not_of(' ');
  date = date.substr(0, end == std::string_view::npos ? 0 : end + 1);
  const int16_t start = DayNumber(date);
  // The year loop only moves forward from 1980, so a start below day 1, kInvalidDay included, is
  // refused.
  if (start < 1 || days < 0 || days > 32767) return "";
  int n = start + days;
  if (n > 32767) return "";
  // Day 1 is 1 January 1980.
  int year = 1980;
  while (n > DaysInYear(year)) n -= DaysInYear(year++);
  if (year > 2065) return "";
  int month = 12;
  // Steps back from December to the month that holds day n of the year; in a leap year the months
  // from March start one day later. In 2024, n = 60 stops at month 2 and gives day 29, while n =
  // 61 gives 1 March.
  while (month > 1 && n <= kDaysBefore[month - 1] + (IsLeapYear(year) && month > 2 ? 1 : 0))
    --month;
  int day = n - kDaysBefore[month - 1] - (IsLeapYear(year) && month > 2 ? 1 : 0);
  // The form of the date given: its year is two digits when DayNumber read it so, which is
  // when the text holds six digits.
  int digits = 0;
  for (char ch : date) digits += ch >= '0' && ch <= '9';
  char out[40];
  if (digits <= 6)
    std::snprintf(out, sizeof out, "%02d-%02d-%02d", month, day, year % 100);
  else
    std::snprintf(out, sizeof out, "%02d-%02d-%04d", month, day, year);
  return out;
}
