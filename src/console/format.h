// Number and text conversions shared by every screen, report and file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Number text: a leading blank for zero and positive values, "-" for negative ones, then the
// digits; doubles to 16 significant digits with no zero before the point below 1.
std::string NumberText(int16_t value);
std::string NumberText(int32_t value);
std::string NumberText(double value);
// The same text added to the end of out.
void AppendNumberText(std::string& out, double value);
void AppendNumberText(std::string& out, int32_t value);
// The plain digit-by-digit form of AppendNumberText(double), which the quick one must equal
// byte for byte; kept for checking and measuring it.
void AppendNumberTextReference(std::string& out, double value);
// The number text of a single (a 4-byte float) as the single itself reads: at most 7
// significant digits, so a stored 9.95 gives " 9.95" where its double gives " 9.949999809265137".
std::string SingleNumberText(float value);
// A number printed as an item of a screen or printer line: its number text and a blank after
// it, so that a positive count prints as " 12 " and -3 as "-3 ". Every screen that prints a
// number between texts uses this.
std::string NumberItem(int32_t value);
std::string NumberItem(double value);
// The number text without its leading blank, as numbers are written into files.
std::string NumberTextTrimmed(double value);

// The leading number of a text: blanks, tabs and line feeds skipped anywhere; sign, digits,
// one point, an optional E or D exponent; reading stops at the first other character.
double NumberValue(std::string_view text);
// The value rounded to the nearest integer, halves to the even neighbour.
long RoundToInteger(double value);

std::string FormatNumber(std::string_view tmpl, double value);
// The same text added to the end of out, for lines built in one buffer.
void AppendFormatNumber(std::string& out, std::string_view tmpl, double value);
// The plain form of AppendFormatNumber, which the quick one must equal byte for byte; it also
// takes what the quick one leaves (long templates, values beyond a field, halves).
void AppendFormatNumberReference(std::string& out, std::string_view tmpl, double value);

// A number template read once, for a report that lays out figures in the same template line
// after line: its field is found when it is made, not again at every figure.
// The field of a template as the layout reads it: an optional "$$", "#"s, optionally "." and
// "#"s.
struct FigureField {
  size_t fieldStart = 0, fieldEnd = 0;  // the field, "$$" included
  int intPos = 0, decimals = 0;         // the "#"s before and after the point
  bool point = false, floating = false;  // a point; a floating "$$"
  int Positions() const { return intPos + (floating ? 2 : 0); }
};
struct NumberTemplate {
  explicit NumberTemplate(std::string_view tmpl);
  std::string text;
  bool hasField = false;  // the template has a "#"
  FigureField field;
};
// The same bytes as AppendFormatNumber(out, tmpl.text, value).
void AppendFormatNumber(std::string& out, const NumberTemplate& tmpl, double value);
// The figure laid out over tmpl.text.size() bytes from at, when it fits its field: the same
// bytes as AppendFormatNumber adds, and true. False when the template has no field or the
// figure is wider than it, or the quick layout leaves it to the plain one (the bytes from at
// are then undefined): the caller then adds it by AppendFormatNumber.
bool PutFittingFigure(char* at, const NumberTemplate& tmpl, double value);
// The number text of a whole number (as AppendNumberText adds it) written from at, which has
// room for 11 bytes; returns the end of it.
char* PutNumberText(char* at, int32_t value);
double RoundToPlaces(double x, int places);
// The amount a number template with that many decimals prints for the value (rounded half away
// from zero on its decimal form, as FormatNumber rounds it): what a total of printed figures
// adds, so that it agrees to the last place with the figures printed above it.
double PrintedAmount(double value, int places);
std::string MoneyText(double amount);
// An amount as a plain decimal with two places, for files other programs read: "1250.00",
// "-25.00", "0.50".
std::string PlainDecimalText(double amount);

std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string Trim(const std::string& s);
std::string UpperCase(std::string s);  // a-z to A-Z, nothing else
std::string PadRight(const std::string& s, size_t width);  // cut or blank-padded
std::string Spaces(int n);
