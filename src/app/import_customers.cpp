// The customer import's check of a CSV: its header's columns matched to the fields of a
// record, then each row checked value by value into the 768 bytes the record screen stores
// for a new customer (or, with --update, into the stored customer the row names).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "app/csvio.h"
#include "app/import_check.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/format.h"
#include "console/quoted.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "customers/store/recordscan.h"

// ---- The header ------------------------------------------------------------------------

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

// ---- What the rows are checked against --------------------------------------------------

// The ACCOUNT #s of the records in use, by whole value (the file's own are whole numbers, so
// no other stored value can be one of them): the first record holding each, and the values
// held by more than one.
struct StoredAccountNumbers {
  std::unordered_map<long long, int> first;
  std::unordered_set<long long> twice;
};

// False with the reason when record.dta cannot be read.
bool StoredAccounts(int top, StoredAccountNumbers& stored, std::string& reason) {
  if (top <= 0) return true;
  ScanResult r = WalkRecords(1, top, [&](const ScannedRecord& rec) {
    if (!rec.inFile || IsVacantRecordBytes(std::string(rec.bytes))) return true;
    double v = 0;
    if (!ParseDecimal(RawField(rec.bytes, 2), v) || v <= 0 || v != static_cast<double>(static_cast<long long>(v)))
      return true;
    const long long whole = static_cast<long long>(v);
    if (!stored.first.emplace(whole, rec.number).second) stored.twice.insert(whole);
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

// ---- The rows --------------------------------------------------------------------------

// What a field's value must be.
enum class Kind { kText, kDate, kAccount, kTaxRate, kInvoiceNumber, kAmount };
Kind KindOf(int f) {
  const bool slot = f >= 21 && f <= 36;
  if (f == 1 || (slot && (f - 21) % 4 == 1)) return Kind::kDate;
  if (f == 2) return Kind::kAccount;
  if (f == 20) return Kind::kTaxRate;
  if (slot && (f - 21) % 4 == 0) return Kind::kInvoiceNumber;
  if ((slot && (f - 21) % 4 >= 2) || f >= 37) return Kind::kAmount;
  return Kind::kText;
}

// One value of the file, for the problems about it.
struct Cell {
  int line;
  size_t column;  // from 0
  std::string_view value;
};

// The parts of a field made of several columns (NAME, CITY,ST,ZIP), for the row being checked.
struct FieldParts {
  int field = 0;
  std::array<std::string, 6> text;  // by Part, trimmed
  std::vector<size_t> columns;      // the columns of its parts, in the file's order
};

// The rows checked one by one into the plan, each into the bytes of the record it stores.
class CustomerRows {
 public:
  // ascii: every byte of the file is an ASCII character other than NUL.
  CustomerRows(const CsvRow& header, const std::vector<ColumnUse>& uses, bool update, bool ascii,
               ImportProblems& problems, CustomerImportPlan& plan,
               const std::function<bool(CustomerImportPlan&)>& storeBlock)
      : header_(header), uses_(uses), update_(update), ascii_(ascii), problems_(problems), plan_(plan),
        storeBlock_(storeBlock) {
    accountColumn_ = uses_.size();
    for (size_t i = 0; i < uses_.size(); ++i) {
      kinds_.push_back(uses_[i].field > 0 ? KindOf(uses_[i].field) : Kind::kText);
      if (uses_[i].field == 2 && accountColumn_ == uses_.size()) accountColumn_ = i;
      if (uses_[i].field > 0 && uses_[i].part != Part::kWhole &&
          std::none_of(parts_.begin(), parts_.end(), [&](const FieldParts& p) { return p.field == uses_[i].field; }))
        parts_.push_back(FieldParts{uses_[i].field, {}, {}});
    }
    std::sort(parts_.begin(), parts_.end(), [](const FieldParts& a, const FieldParts& b) { return a.field < b.field; });
  }

  // The stored ACCOUNT #s and the default tax rate; false with the problem when record.dta
  // cannot be read.
  bool Prepare(size_t rows) {
    std::string reason;
    if (!StoredAccounts(plan_.top, stored_, reason)) {
      problems_.Add(reason);
      return false;
    }
    taxRate_ = DefaultTaxRate();
    accountLine_.reserve(rows);
    return true;
  }

  // One row: 1. a value for each column; 2. the fields of the columns; 3. the fields made of
  // parts; 4. a customer, not a deleted record; 5. the stored customer its ACCOUNT # names, if
  // any; 6. into the plan. False when the check has to stop (a stored record does not read).
  bool Check(int line, const std::vector<std::string_view>& values) {
    if (!RowFitsHeader(line, values.size(), uses_.size(), problems_)) return true;
    std::memset(record_, ' ', kRecordBytes);
    given_.fill(false);
    bool good = FillFields(line, values);
    good = JoinParts(line, values) && good;
    if (!good || !HoldsCustomer(line)) return true;
    int target = 0;
    if (!AccountTarget(line, target)) return true;
    return AddToPlan(target);
  }

 private:
  bool Problem(const Cell& cell, const std::string& what) {
    problems_.Add(PlaceText(CellPlace{cell.line, static_cast<int>(cell.column + 1), header_[cell.column],
                                      std::string(cell.value)}) +
                  what);
    return false;
  }

  std::string_view FieldBytes(int f) const {
    return std::string_view(record_ + kFieldOffsets[f - 1], static_cast<size_t>(kFieldWidths[f - 1]));
  }
  // The field's bytes: the text (upper-cased in fields 1-20), cut to its width. The field is
  // blank before (each is set once in a row's record, which begins blank), so the rest of it
  // stays blank.
  void SetField(int f, std::string_view text) {
    char* at = record_ + kFieldOffsets[f - 1];
    const size_t n = std::min(text.size(), static_cast<size_t>(kFieldWidths[f - 1]));
    std::copy_n(text.data(), n, at);
    if (f <= 20)
      for (size_t k = 0; k < n; ++k) at[k] = static_cast<char>(at[k] - ((at[k] >= 'a' && at[k] <= 'z') ? 32 : 0));
  }

  // 2. Each column's value checked into its field, or into the parts of its field.
  bool FillFields(int line, const std::vector<std::string_view>& values) {
    for (FieldParts& p : parts_) {
      for (std::string& t : p.text) t.clear();
      p.columns.clear();
    }
    bool good = true;
    for (size_t i = 0; i < uses_.size(); ++i) {
      const ColumnUse& u = uses_[i];
      if (u.field <= 0) continue;
      const Cell cell{line, i, values[i]};
      if (u.part != Part::kWhole) {
        good = FillPart(u, cell) && good;
        continue;
      }
      // An empty value leaves the field blank, as the row's record begins.
      if (cell.value.empty()) {
        given_[static_cast<size_t>(u.field)] = true;
        continue;
      }
      good = FillField(u.field, kinds_[i], cell) && good;
    }
    return good;
  }

  bool FillPart(const ColumnUse& u, const Cell& cell) {
    FieldParts& p = *std::find_if(parts_.begin(), parts_.end(), [&](const FieldParts& q) { return q.field == u.field; });
    const bool ok = ToCp437Checked(cell.value, converted_, why_);
    if (!ok) Problem(cell, why_);
    p.text[static_cast<size_t>(u.part)] = std::string(TrimmedView(converted_));
    p.columns.push_back(cell.column);
    return ok;
  }

  // The text a field stores: the value in code page 437, in its field's form (dates as
  // mm-dd-yy, tax rates as fractions), no wider than the field.
  bool FillField(int f, Kind kind, const Cell& cell) {
    std::string_view text = cell.value;
    if (!ascii_ && !PlainAscii(text)) {
      if (!ToCp437Checked(text, converted_, why_)) return Problem(cell, why_);
      text = converted_;
    }
    if (kind != Kind::kText) {
      const std::string_view t = TrimmedView(text);
      if (!t.empty() && !TypedText(kind, t, text, cell)) return false;
    }
    if (static_cast<int>(text.size()) > kFieldWidths[f - 1])
      return Problem(cell, "is " + std::to_string(text.size()) + " characters, the field holds " +
                               std::to_string(kFieldWidths[f - 1]));
    SetField(f, text);
    given_[static_cast<size_t>(f)] = true;
    return true;
  }

  bool TypedText(Kind kind, std::string_view t, std::string_view& text, const Cell& cell) {
    long long whole = 0;
    switch (kind) {
      case Kind::kDate:
        if (!ParseImportDate(t, typed_))
          return Problem(cell, "is not a date: dates are mm-dd-yy or yyyy-mm-dd (1966 to 2065)");
        text = typed_;
        return true;
      case Kind::kAccount:
        if (!ParseWhole(t, whole) || whole < 0)
          return Problem(cell, "is not an ACCOUNT #: a whole number of up to 11 digits");
        text = t;
        return true;
      case Kind::kTaxRate:
        if (!ParseTaxRate(t, typed_))
          return Problem(cell, "is not a tax rate: a number from 0 to 1 (0.06) or a percentage with % (6%)");
        text = typed_;
        return true;
      case Kind::kInvoiceNumber:
        if (!ParseWhole(t, whole) || whole < 0 || whole > 999999)
          return Problem(cell, "is not an invoice number: a whole number from 0 to 999999");
        text = t;
        return true;
      case Kind::kAmount:
        if (!IsDecimal(t)) return Problem(cell, "is not an amount: a number such as 125.50");
        text = t;
        return true;
      case Kind::kText:
        break;
    }
    return true;
  }

  // 3. NAME from a first and a last name ("LAST,FIRST"), CITY,ST,ZIP from its three parts.
  bool JoinParts(int line, const std::vector<std::string_view>& values) {
    bool good = true;
    for (FieldParts& fp : parts_) {
      auto part = [&](Part which) -> const std::string& { return fp.text[static_cast<size_t>(which)]; };
      std::string text;
      if (fp.field == 3) {
        text = part(Part::kLastName);
        if (!part(Part::kFirstName).empty()) text += (text.empty() ? "" : ",") + part(Part::kFirstName);
      } else {
        std::string stZip = part(Part::kState);
        if (!part(Part::kZip).empty()) stZip += (stZip.empty() ? "" : " ") + part(Part::kZip);
        text = part(Part::kCity);
        if (!stZip.empty()) text += (text.empty() ? "" : ", ") + stZip;
      }
      text = UpperCase(text);
      given_[static_cast<size_t>(fp.field)] = true;
      if (static_cast<int>(text.size()) > FieldWidth(fp.field)) {
        std::string columns, shown;
        for (size_t c : fp.columns) {
          columns += (columns.empty() ? "" : ", ") + header_[c];
          shown += (shown.empty() ? "" : " ") + std::string(values[c]);
        }
        problems_.Add("line " + std::to_string(line) + ", columns " + columns + ": together \"" +
                      Utf8FromCp437(text) + "\", " + std::to_string(text.size()) + " characters; " +
                      FieldName(fp.field) + " holds " + std::to_string(FieldWidth(fp.field)));
        good = false;
        continue;
      }
      SetField(fp.field, text);
    }
    return good;
  }

  // 4. A row of blank fields holds no customer; "~" begins only a deleted record's fields.
  bool HoldsCustomer(int line) {
    if (std::all_of(record_, record_ + kFieldOffsets[20], [](char c) { return c == ' '; })) {
      problems_.Add("line " + std::to_string(line) + ": the row holds no customer");
      return false;
    }
    if (TrimmedView(FieldBytes(2)).substr(0, 1) == "~" || TrimmedView(FieldBytes(3)).substr(0, 1) == "~") {
      problems_.Add("line " + std::to_string(line) +
                    ": \"~\" marks a deleted record; it cannot begin a NAME or ACCOUNT #");
      return false;
    }
    return true;
  }

  // 5. An ACCOUNT # names one customer: once in the file, and not one stored already unless
  // the import updates the stored ones. True with the stored record to update (0: none), false
  // with the problem.
  bool AccountTarget(int line, int& target) {
    target = 0;
    const std::string_view account = TrimmedView(FieldBytes(2));
    long long value = 0;
    if (account.empty() || !ParseWhole(account, value) || value <= 0) return true;
    const Cell at{line, accountColumn_, account};
    auto inFile = accountLine_.find(value);
    if (inFile != accountLine_.end())
      return Problem(at, "is also the ACCOUNT # of line " + std::to_string(inFile->second));
    accountLine_.emplace(value, line);
    auto onDisk = stored_.first.find(value);
    if (onDisk == stored_.first.end()) return true;
    if (!update_)
      return Problem(at, "is the ACCOUNT # of record " + std::to_string(onDisk->second) +
                             " already (--update replaces that customer's fields)");
    if (stored_.twice.count(value))
      return Problem(at, "is the ACCOUNT # of more than one stored record, starting at record " +
                             std::to_string(onDisk->second) + "; the import cannot tell which to update");
    target = onDisk->second;
    return true;
  }

  // 6. A new record after the others, or the stored customer with the fields the file has
  // columns for (every other field and its invoice slots kept). A blank TAX RATE takes the
  // default, as the record screen gives it.
  bool AddToPlan(int target) {
    if (target > 0) {
      CustomerRecord now;
      std::string reason;
      if (!ReadRecordInto(target, now, &reason)) {
        problems_.Add(std::string(kRecordFile) + " cannot be read: " + reason);
        return false;
      }
      for (int f = 1; f <= 20; ++f)
        if (given_[static_cast<size_t>(f)]) Field(now, f) = std::string(FieldBytes(f));
      if (Trim(Field(now, 20)).empty()) Field(now, 20) = taxRate_;
      plan_.updates.push_back({target, PackRecord(now)});
      return true;
    }
    if (TrimmedView(FieldBytes(20)).empty()) SetField(20, taxRate_);
    plan_.appended.append(record_, kRecordBytes);
    ++plan_.added;
    // A full block goes on while nothing is wrong (none would be stored after a problem).
    if (storeBlock_ && plan_.added - plan_.handedOn >= kImportBlockRecords && problems_.empty()) {
      const int block = plan_.added - plan_.handedOn;
      if (!storeBlock_(plan_)) return false;
      plan_.handedOn += block;
    }
    return true;
  }

  const CsvRow& header_;
  const std::vector<ColumnUse>& uses_;
  const bool update_;
  const bool ascii_;
  ImportProblems& problems_;
  CustomerImportPlan& plan_;
  const std::function<bool(CustomerImportPlan&)>& storeBlock_;
  std::vector<Kind> kinds_;
  size_t accountColumn_;
  std::vector<FieldParts> parts_;
  StoredAccountNumbers stored_;
  std::string taxRate_;
  std::unordered_map<long long, int> accountLine_;  // the line of each ACCOUNT # in the file
  // The row being checked, and room for its texts.
  char record_[kRecordBytes];
  std::array<bool, 41> given_{};
  std::string converted_, typed_, why_;
};

// 1. A record file that cannot be read would pass for an empty one, and the import would
// write over the customers it holds; the counters give the top record.
bool ReadStoredCounts(CustomerImportPlan& plan, ImportProblems& problems) {
  std::string reason;
  if (!RecordFileReadable(reason)) {
    problems.Add(std::string(kRecordFile) + " cannot be read: " + reason);
    return false;
  }
  CustomerDb db;
  if (!ReadCounters(db, problems)) return false;
  plan.top = db.top;
  return true;
}

// 2. The file UTF-8 throughout and whole as CSV, its rows counted, its header read and its
// columns known.
bool ReadCustomerHeader(const std::string& csvText, CsvReader& reader, CsvRow& header, std::vector<ColumnUse>& uses,
                        size_t& rows, bool& ascii, ImportProblems& problems) {
  if (!CheckUtf8(csvText, problems, &ascii) || !CheckImportCsvShape(csvText, problems, &rows)) return false;
  int line = 0;
  std::vector<std::string_view> values;
  (void)reader.Next(line, values);
  header.assign(values.begin(), values.end());
  uses = CustomerColumns(header, problems);
  return problems.empty();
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

CustomerImportPlan PlanCustomerImport(const std::string& csvText, bool update, ImportProblems& problems,
                                      const std::function<bool(CustomerImportPlan&)>& storeBlock) {
  // 1. The stored counts; 2. the file and its header; 3. what the rows are checked against;
  // 4. each row into the plan; 5. the data base's capacity.
  CustomerImportPlan plan;
  if (!ReadStoredCounts(plan, problems)) return plan;
  CsvReader reader(csvText);
  CsvRow header;
  std::vector<ColumnUse> uses;
  size_t rows = 0;
  bool ascii = false;
  if (!ReadCustomerHeader(csvText, reader, header, uses, rows, ascii, problems)) return plan;
  plan.rows = static_cast<int>(rows - 1);
  CustomerRows check(header, uses, update, ascii, problems, plan, storeBlock);
  if (!check.Prepare(rows)) return plan;
  plan.appended.reserve((storeBlock ? std::min<size_t>(rows - 1, kImportBlockRecords) : rows - 1) * kRecordBytes);
  int line = 0;
  std::vector<std::string_view> values;
  while (reader.Next(line, values))
    if (!check.Check(line, values)) return plan;
  if (plan.top + plan.added > kMaxRecords)
    problems.Add("the data base holds at most " + std::to_string(kMaxRecords) + " records; " +
                 std::to_string(plan.top) + " are in use and the file adds " + std::to_string(plan.added));
  return plan;
}
