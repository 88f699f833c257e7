// Day numbers of date texts and the age of an invoice, for the ageing of statements.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int16_t kInvalidDay = -32768;

// The day count of a date text, day 1 being 1 January 1980, or kInvalidDay. Accepted forms:
// mm-dd-yy, mm/dd/yy, mmddyy, mm.dd.yy and mm-dd-yyyy: before each digit one "/" or "-" and
// then one "." may stand. Month 1-12, day 1-31 (not checked against the month). A two-digit
// year 00-65 means 20yy and 66-99 means 19yy; a four-digit year must lie in 1900-2065, the
// last year the 16-bit count holds. Dates before 1980 give negative counts.
int16_t DayNumber(std::string_view text);

// Age in days of an invoice dated invoiceDate (trailing blanks, as a record slot holds them,
// are removed first) on the day today (the system date, mm-dd-yyyy): 0 when the invoice date
// is invalid or before 1980, or when today's date is outside the day count.
int16_t InvoiceAge(std::string_view invoiceDate, std::string_view today);
// The same with today's day number already counted (DayNumber of the system date), for a run
// that ages many invoices on one day.
int16_t InvoiceAgeOn(std::string_view invoiceDate, int16_t todayDay);

// The ageing label of an age: " Current: ", " OVER 30 DAYS: ", " OVER 60 DAYS: ",
// " OVER 90 DAYS: " or, above 120 days, "OVER 120 DAYS: " (the individual statement's form
// has a leading blank: " OVER 120 DAYS: ").
std::string AgeingLabel(int age, bool individualForm = false);
// The same label as a view of a constant text.
std::string_view AgeingLabelText(int age, bool individualForm = false);

// The ageing columns of an age, in the order of the labels: Current (30 days or less, also
// negative), Over 30, Over 60, Over 90 and Over 120 days.
enum AgeingColumn { kAgeCurrent = 0, kAgeOver30, kAgeOver60, kAgeOver90, kAgeOver120 };
constexpr int kAgeingColumns = 5;
AgeingColumn AgeingColumnOf(int age);

// The date `days` days after the date text (read as DayNumber reads it, trailing blanks
// removed): mm-dd-yy when the text has a two-digit year, mm-dd-yyyy otherwise. Empty when the
// text is not a date of the day count or the date after it falls outside 1980-2065.
std::string DateAfterDays(std::string_view date, int days);
