#include "app/import_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "app/csvio.h"
#include "console/charnames.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/format.h"
#include "console/quoted.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "customers/store/recordscan.h"

// ---- Problems --------------------------------------------------------------------------

void ImportProblems::Add(const std::string& text) {
  if (static_cast<int>(shown.size()) < kProblemsShown)
    shown.push_back(text);
  else
    ++more;
}

std::vector<std::string> ImportProblems::Lines() const {
  std::vector<std::string> lines = shown;
  if (more > 0) lines.push_back("and " + std::to_string(more) + " more problem" + (more == 1 ? "" : "s"));
  return lines;
}

namespace {
// A value as a message shows it: quoted, and cut after 40 characters.
std::string Shown(const std::string& value) {
  std::string v;
  size_t chars = 0, i = 0;
  while (i < value.size() && chars < 40) {
    size_t n = std::max<size_t>(1, Utf8Length(static_cast<unsigned char>(value[i])));
    v.append(value, i, n);
    i += n;
    ++chars;
  }
  if (i < value.size()) v += "...";
  return "\"" + v + "\"";
}
}  // namespace

std::string PlaceText(const CellPlace& at) {
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + " (" +
         at.columnName + "): " + Shown(at.value) + " ";
}

// ---- The file --------------------------------------------------------------------------

bool CheckUtf8(const std::string& text, ImportProblems& problems) {
  int line = 1;
  for (size_t i = 0; i < text.size();) {
    // A byte below 0x80 is a character of its own.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      if (text[i] == '\n') ++line;
      ++i;
      continue;
    }
    char32_t ch = 0;
    size_t used = DecodeUtf8(text, i, ch);
    if (used == 0) {
      problems.Add("the file is not UTF-8: line " + std::to_string(line) +
                   " is the first that is not (save it from the spreadsheet as CSV UTF-8)");
      return false;
    }
    if (ch == '\n') ++line;
    i += used;
  }
  return true;
}

CsvParse ParseImportCsv(const std::string& text, ImportProblems& problems) {
  CsvParse parsed = ParseCsv(text);
  if (!parsed.ok) {
    problems.Add(parsed.error);
    parsed.rows.clear();
  } else if (parsed.rows.empty()) {
    problems.Add("the file holds no header row");
  }
  return parsed;
}

bool RowFitsHeader(const CsvRecord& row, size_t columns, ImportProblems& problems) {
  if (row.values.size() == columns) return true;
  problems.Add("line " + std::to_string(row.line) + ": " + std::to_string(row.values.size()) +
               " values, the header names " + std::to_string(columns));
  return false;
}

// ---- Values ----------------------------------------------------------------------------

bool ToCp437Checked(const std::string& utf8, std::string& out, std::string& why) {
  // Plain ASCII but NUL is its own code page 437 form.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80; })) {
    out = utf8;
    return true;
  }
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    char32_t ch = 0;
    size_t used = DecodeUtf8(utf8, i, ch);
    if (used == 0) {
      why = "is not UTF-8";
      return false;
    }
    int code = UnicodeToCp437(ch);
    if (code <= 0) {
      why = "holds " + CharacterName(ch) + ", which code page 437 has no form for";
      return false;
    }
    out += static_cast<char>(code);
    i += used;
  }
  return true;
}

bool ParseDecimal(const std::string& text, double& value) {
  std::string t = Trim(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      digits = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  value = std::strtod(t.c_str(), nullptr);
  return std::isfinite(value);
}

bool ParseWhole(const std::string& text, long long& value) {
  std::string t = Trim(text);
  size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  if (i >= t.size() || t.size() > 18) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  value = std::strtoll(t.c_str(), nullptr, 10);
  return true;
}

namespace {
bool Digits(const std::string& t, size_t from, size_t n) {
  for (size_t k = from; k < from + n; ++k)
    if (k >= t.size() || !std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  return true;
}
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}
std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }
}  // namespace

bool ParseImportDate(const std::string& text, std::string& stored) {
  std::string t = Trim(text);
  int year, month, day;
  if (t.size() == 8 && Digits(t, 0, 2) && t[2] == '-' && Digits(t, 3, 2) && t[5] == '-' && Digits(t, 6, 2)) {
    month = std::stoi(t.substr(0, 2));
    day = std::stoi(t.substr(3, 2));
    int yy = std::stoi(t.substr(6, 2));
    year = yy <= 65 ? 2000 + yy : 1900 + yy;
  } else if (t.size() == 10 && Digits(t, 0, 4) && t[4] == '-' && Digits(t, 5, 2) && t[7] == '-' &&
             Digits(t, 8, 2)) {
    year = std::stoi(t.substr(0, 4));
    month = std::stoi(t.substr(5, 2));
    day = std::stoi(t.substr(8, 2));
    if (year < 1966 || year > 2065) return false;
  } else {
    return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  stored = TwoDigits(month) + "-" + TwoDigits(day) + "-" + TwoDigits(year % 100);
  return true;
}

bool ParseTaxRate(const std::string& text, std::string& stored) {
  std::string t = Trim(text);
  double v = 0;
  if (!t.empty() && t.back() == '%') {
    if (!ParseDecimal(t.substr(0, t.size() - 1), v) || v < 0 || v > 100) return false;
    // The fraction to the digits the percentage was written with: 7.25 % is .0725 exactly.
    stored = NumberTextTrimmed(RoundToPlaces(v / 100, 10));
    return true;
  }
  if (!ParseDecimal(t, v) || v < 0 || v > 1) return false;
  stored = t;
  return true;
}

void AddHeaderProblems(const std::vector<std::string>& unknown, const std::vector<std::string>& twice,
                       ImportProblems& problems) {
  auto listed = [](const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + ("'" + n + "'");
    return out;
  };
  if (!unknown.empty()) problems.Add("line 1: unknown columns " + listed(unknown));
  if (!twice.empty()) problems.Add("line 1: columns named twice " + listed(twice));
}

std::string HeaderKey(const std::string& name) {
  std::string key;
  for (unsigned char ch : UpperCase(name))
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '#') key += static_cast<char>(ch);
  return key;
}

// ---- Customers -------------------------------------------------------------------------

namespace {
// What a column fills: a field (1-40), a part of NAME or CITY,ST,ZIP, or nothing (RECORD).
enum class Part { kWhole, kFirstName, kLastName, kCity, kState, kZip };
struct ColumnUse {
  int field = 0;  // 0: the column is read and left (RECORD)
  Part part = Part::kWhole;
};

struct Alias {
  const char* name;  // as the help texts show it; its HeaderKey is what the header is matched on
  int field;
  Part part;
  const char* more = "";  // further spellings, "|"-separated
};
const Alias kAliases[] = {
    {"Account", 2, Part::kWhole, "ACCOUNT NUMBER|ACCOUNT NO|ACCT|ACCT #|CUSTOMER NUMBER|CUSTOMER #|CUSTOMER ID"},
    {"Name", 3, Part::kWhole, "FULL NAME|CONTACT|CONTACT NAME|CUSTOMER NAME"},
    {"First name", 3, Part::kFirstName, "FIRST|GIVEN NAME"},
    {"Last name", 3, Part::kLastName, "LAST|SURNAME|FAMILY NAME"},
    {"Company", 4, Part::kWhole, "BUSINESS|BUSINESS NAME|ORGANIZATION|ORGANISATION"},
    {"Address", 5, Part::kWhole, "STREET|STREET ADDRESS|ADDRESS 1|ADDRESS LINE 1"},
    {"City, State, Zip", 6, Part::kWhole, ""},
    {"City", 6, Part::kCity, "TOWN"},
    {"State", 6, Part::kState, "ST|PROVINCE|REGION"},
    {"Zip", 6, Part::kZip, "ZIP CODE|POSTAL CODE|POSTCODE"},
    {"Phone", 7, Part::kWhole, "TELEPHONE|PHONE NUMBER|TEL"},
    {"Notes", 18, Part::kWhole, "COMMENTS"},
    {"Tax exempt", 19, Part::kWhole, "TAX EXEMPT NUMBER"},
};

const char* PartName(Part p) {
  switch (p) {
    case Part::kFirstName: return " (first name)";
    case Part::kLastName: return " (last name)";
    case Part::kCity: return " (city)";
    case Part::kState: return " (state)";
    case Part::kZip: return " (zip)";
    default: return "";
  }
}

std::map<std::string, ColumnUse> CustomerColumnKeys() {
  std::map<std::string, ColumnUse> byKey;
  std::vector<std::string> names = CustomerCsvHeader();
  byKey[HeaderKey(names[0])] = {0, Part::kWhole};
  for (int f = 1; f <= 20; ++f) byKey[HeaderKey(names[f])] = {f, Part::kWhole};
  for (int s = 0; s < 4; ++s)
    for (int col = 0; col < 5; ++col)
      byKey[HeaderKey(names[21 + s * 5 + col])] = {col < 4 ? 21 + s * 4 + col : 37 + s, Part::kWhole};
  for (const Alias& a : kAliases) {
    byKey.emplace(HeaderKey(a.name), ColumnUse{a.field, a.part});
    std::string more = a.more;
    for (size_t at = 0; !more.empty() && at != std::string::npos;) {
      size_t bar = more.find('|', at);
      byKey.emplace(HeaderKey(more.substr(at, bar == std::string::npos ? bar : bar - at)),
                    ColumnUse{a.field, a.part});
      at = bar == std::string::npos ? bar : bar + 1;
    }
  }
  return byKey;
}

std::string FieldName(int f) {
  std::vector<std::string> names = CustomerCsvHeader();
  if (f <= 20) return names[f];
  int s = f <= 36 ? (f - 21) / 4 : f - 37;
  int col = f <= 36 ? (f - 21) % 4 : 4;
  return names[21 + s * 5 + col];
}

// The uses of the header's columns; problems for names it does not know and for fields
// filled twice.
std::vector<ColumnUse> CustomerColumns(const CsvRow& header, ImportProblems& problems) {
  const std::map<std::string, ColumnUse> byKey = CustomerColumnKeys();
  std::vector<ColumnUse> uses;
  std::vector<std::string> unknown, twice;
  std::map<std::pair<int, Part>, std::string> seen;
  std::map<int, std::pair<bool, bool>> kinds;  // field: whole seen, part seen
  for (const std::string& h : header) {
    auto it = byKey.find(HeaderKey(h));
    if (it == byKey.end() || HeaderKey(h).empty()) {
      unknown.push_back(h);
      uses.push_back({-1, Part::kWhole});
      continue;
    }
    ColumnUse u = it->second;
    uses.push_back(u);
    if (u.field == 0) continue;
    auto key = std::make_pair(u.field, u.part);
    if (seen.count(key)) twice.push_back(h);
    seen[key] = h;
    (u.part == Part::kWhole ? kinds[u.field].first : kinds[u.field].second) = true;
  }
  AddHeaderProblems(unknown, twice, problems);
  for (const auto& [field, k] : kinds)
    if (k.first && k.second)
      problems.Add("line 1: " + FieldName(field) + " has a column of its own and columns for its parts");
  return uses;
}

// The text a typed field stores, or a problem.
bool CheckedFieldText(int f, const CellPlace& at, std::string& text, ImportProblems& problems) {
  std::string why;
  if (!ToCp437Checked(at.value, text, why)) {
    problems.Add(PlaceText(at) + why);
    return false;
  }
  std::string t = Trim(text);
  if (t.empty()) return true;
  auto bad = [&](const std::string& what) {
    problems.Add(PlaceText(at) + what);
    return false;
  };
  long long whole = 0;
  double number = 0;
  bool slotDate = f >= 21 && f <= 36 && (f - 21) % 4 == 1;
  bool slotNumber = f >= 21 && f <= 36 && (f - 21) % 4 == 0;
  bool slotAmount = (f >= 21 && f <= 36 && (f - 21) % 4 >= 2) || f >= 37;
  if (f == 1 || slotDate) {
    if (!ParseImportDate(t, text)) return bad("is not a date: dates are mm-dd-yy or yyyy-mm-dd (1966 to 2065)");
  } else if (f == 2) {
    if (!ParseWhole(t, whole) || whole < 0) return bad("is not an ACCOUNT #: a whole number of up to 11 digits");
    text = t;
  } else if (f == 20) {
    if (!ParseTaxRate(t, text))
      return bad("is not a tax rate: a number from 0 to 1 (0.06) or a percentage with % (6%)");
  } else if (slotNumber) {
    if (!ParseWhole(t, whole) || whole < 0 || whole > 999999)
      return bad("is not an invoice number: a whole number from 0 to 999999");
    text = t;
  } else if (slotAmount) {
    if (!ParseDecimal(t, number)) return bad("is not an amount: a number such as 125.50");
    text = t;
  }
  return true;
}

// The ACCOUNT #s of the records in use, by value: the first record holding each, and the
// values held by more than one. False with the reason when record.dta cannot be read.
bool StoredAccounts(int top, std::map<double, int>& first, std::set<double>& twice, std::string& reason) {
  if (top <= 0) return true;
  ScanResult r = WalkRecords(1, top, [&](const ScannedRecord& rec) {
    if (!rec.inFile || IsVacantRecordBytes(std::string(rec.bytes))) return true;
    std::string account = Trim(std::string(RawField(rec.bytes, 2)));
    double v = 0;
    if (account.empty() || !ParseDecimal(account, v) || v <= 0) return true;
    if (!first.emplace(v, rec.number).second) twice.insert(v);
    return true;
  });
  if (!r.ok) reason = r.error;
  return r.ok;
}

// The default tax rate as the record screen uses it: taxdef.dat's value, empty without one.
std::string DefaultTaxRate() {
  std::vector<std::string> values;
  if (!ReadQuotedFile("taxdef.dat", values) || values.empty()) return "";
  return TrimLeft(DelToQuotes(values[0]));
}

// The counters file may be missing (the records in the file are then what there is), but one
// that is there must be a plain file that reads.
bool ReadCounters(CustomerDb& db, ImportProblems& problems) {
  struct stat st{};
  if (::lstat(kTopRecordFile, &st) != 0) {
    db.top = static_cast<int16_t>(std::min(WholeRecordsInFile(), kMaxRecords));
    return true;
  }
  std::string bytes, reason;
  if (!ReadWholeFile(kTopRecordFile, bytes, 4096, &reason)) {
    problems.Add(std::string(kTopRecordFile) + " cannot be read: " + reason);
    return false;
  }
  (void)ReadTopRecord(db);
  return true;
}
}  // namespace

std::vector<std::pair<std::string, std::string>> CustomerHeaderAliases() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Alias& a : kAliases) {
    std::string names = a.name;
    std::string more = a.more;
    for (size_t at = 0; !more.empty() && at != std::string::npos;) {
      size_t bar = more.find('|', at);
      std::string n = more.substr(at, bar == std::string::npos ? bar : bar - at);
      std::string shown;
      bool start = true;
      for (char ch : n) {
        shown += start ? ch : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        start = ch == ' ';
      }
      names += ", " + shown;
      at = bar == std::string::npos ? bar : bar + 1;
    }
    out.push_back({names, FieldName(a.field) + PartName(a.part)});
  }
  return out;
}

CustomerImportPlan PlanCustomerImport(const std::string& csvText, bool update, ImportProblems& problems) {
  CustomerImportPlan plan;
  // A record file that cannot be read would pass for an empty one, and the import would write
  // over the customers it holds.
  std::string reason;
  if (!RecordFileReadable(reason)) {
    problems.Add(std::string(kRecordFile) + " cannot be read: " + reason);
    return plan;
  }
  CustomerDb db;
  if (!ReadCounters(db, problems)) return plan;
  plan.top = db.top;
  if (!CheckUtf8(csvText, problems)) return plan;
  CsvParse parsed = ParseImportCsv(csvText, problems);
  if (parsed.rows.empty()) return plan;
  const CsvRow& header = parsed.rows[0].values;
  std::vector<ColumnUse> uses = CustomerColumns(header, problems);
  if (!problems.empty()) return plan;

  std::map<double, int> stored;
  std::set<double> storedTwice;
  if (!StoredAccounts(plan.top, stored, storedTwice, reason)) {
    problems.Add(reason);
    return plan;
  }
  const std::string taxRate = DefaultTaxRate();
  std::map<double, int> accountLine;  // the line of each ACCOUNT # in the file
  for (size_t r = 1; r < parsed.rows.size(); ++r) {
    const CsvRecord& row = parsed.rows[r];
    const std::string where = "line " + std::to_string(row.line) + ": ";
    if (!RowFitsHeader(row, uses.size(), problems)) continue;
    CustomerRecord rec = BlankRecord();
    std::vector<bool> given(41, false);
    std::map<int, std::map<Part, std::string>> parts;
    std::map<int, std::vector<int>> partColumns;
    bool good = true;
    for (size_t i = 0; i < uses.size(); ++i) {
      const ColumnUse& u = uses[i];
      if (u.field <= 0) continue;
      CellPlace at{row.line, static_cast<int>(i + 1), header[i], row.values[i]};
      std::string text;
      if (u.part != Part::kWhole) {
        std::string why;
        if (!ToCp437Checked(at.value, text, why)) {
          problems.Add(PlaceText(at) + why);
          good = false;
        }
        parts[u.field][u.part] = Trim(text);
        partColumns[u.field].push_back(static_cast<int>(i));
        continue;
      }
      if (!CheckedFieldText(u.field, at, text, problems)) {
        good = false;
        continue;
      }
      if (u.field <= 20) text = UpperCase(text);
      if (static_cast<int>(text.size()) > FieldWidth(u.field)) {
        problems.Add(PlaceText(at) + "is " + std::to_string(text.size()) + " characters, the field holds " +
                     std::to_string(FieldWidth(u.field)));
        good = false;
        continue;
      }
      Field(rec, u.field) = text;
      given[u.field] = true;
    }
    // NAME from a first and a last name ("LAST,FIRST"), CITY,ST,ZIP from its three parts.
    for (auto& [field, p] : parts) {
      std::string text;
      if (field == 3) {
        text = p[Part::kLastName];
        if (!p[Part::kFirstName].empty()) text += (text.empty() ? "" : ",") + p[Part::kFirstName];
      } else {
        std::string stZip = p[Part::kState];
        if (!p[Part::kZip].empty()) stZip += (stZip.empty() ? "" : " ") + p[Part::kZip];
        text = p[Part::kCity];
        if (!stZip.empty()) text += (text.empty() ? "" : ", ") + stZip;
      }
      text = UpperCase(text);
      given[field] = true;
      if (static_cast<int>(text.size()) > FieldWidth(field)) {
        std::string columns, values;
        for (int c : partColumns[field]) {
          columns += (columns.empty() ? "" : ", ") + header[static_cast<size_t>(c)];
          values += (values.empty() ? "" : " ") + row.values[static_cast<size_t>(c)];
        }
        problems.Add("line " + std::to_string(row.line) + ", columns " + columns + ": together \"" +
                     Utf8FromCp437(text) + "\", " + std::to_string(text.size()) + " characters; " +
                     FieldName(field) + " holds " + std::to_string(FieldWidth(field)));
        good = false;
        continue;
      }
      Field(rec, field) = text;
    }
    if (!good) continue;
    bool empty = true;
    for (int f = 1; f <= 20; ++f) empty = empty && Trim(Field(rec, f)).empty();
    if (empty) {
      problems.Add(where + "the row holds no customer");
      continue;
    }
    if (TrimLeft(Field(rec, 2)).rfind('~', 0) == 0 || TrimLeft(Field(rec, 3)).rfind('~', 0) == 0) {
      problems.Add(where + "\"~\" marks a deleted record; it cannot begin a NAME or ACCOUNT #");
      continue;
    }
    // An ACCOUNT # names one customer: once in the file, and not one stored already unless
    // the import updates the stored ones.
    int target = 0;
    std::string account = Trim(Field(rec, 2));
    double value = 0;
    if (!account.empty() && ParseDecimal(account, value) && value > 0) {
      size_t col = 0;
      while (col < uses.size() && uses[col].field != 2) ++col;
      CellPlace at{row.line, static_cast<int>(col + 1), col < header.size() ? header[col] : "", account};
      auto inFile = accountLine.find(value);
      auto onDisk = stored.find(value);
      if (inFile != accountLine.end()) {
        problems.Add(PlaceText(at) + "is also the ACCOUNT # of line " + std::to_string(inFile->second));
        continue;
      }
      accountLine[value] = row.line;
      if (onDisk != stored.end()) {
        if (!update) {
          problems.Add(PlaceText(at) + "is the ACCOUNT # of record " + std::to_string(onDisk->second) +
                       " already (--update replaces that customer's fields)");
          continue;
        }
        if (storedTwice.count(value)) {
          problems.Add(PlaceText(at) + "is the ACCOUNT # of more than one stored record, starting at record " +
                       std::to_string(onDisk->second) + "; the import cannot tell which to update");
          continue;
        }
        target = onDisk->second;
      }
    }
    if (target > 0) {
      // The stored customer keeps every field the file has no column for, and its invoice slots.
      CustomerRecord now;
      if (!ReadRecordInto(target, now, &reason)) {
        problems.Add(std::string(kRecordFile) + " cannot be read: " + reason);
        return plan;
      }
      for (int f = 1; f <= 20; ++f)
        if (given[f]) Field(now, f) = Field(rec, f);
      if (Trim(Field(now, 20)).empty()) Field(now, 20) = taxRate;
      plan.updates.push_back({target, PackRecord(now)});
      continue;
    }
    if (Trim(Field(rec, 20)).empty()) Field(rec, 20) = taxRate;
    plan.appended += PackRecord(rec);
    ++plan.added;
  }
  if (plan.top + plan.added > kMaxRecords)
    problems.Add("the data base holds at most " + std::to_string(kMaxRecords) + " records; " +
                 std::to_string(plan.top) + " are in use and the file adds " + std::to_string(plan.added));
  return plan;
}
