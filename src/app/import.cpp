// quillon import customers: appends the customers of a CSV after the top record, each stored
// exactly as the record screen stores a new customer, all of them or none.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>

#include "app/csvio.h"
#include "console/cp437.h"
#include "console/csv.h"
#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/quoted.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"

namespace {
std::string Folded(const std::string& s) {
  std::string t = UpperCase(Trim(s));
  while (!t.empty() && (t.back() == ':' || t.back() == ' ')) t.pop_back();
  return t;
}

// The field number of each column (0 for RECORD, which an import does not keep); the names
// it does not know in unknown.
std::vector<int> ColumnFields(const CsvRow& header, std::vector<std::string>& unknown,
                              std::vector<std::string>& twice) {
  std::map<std::string, int> byName;
  std::vector<std::string> names = CustomerCsvHeader();
  byName[Folded(names[0])] = 0;
  for (int f = 1; f <= 20; ++f) byName[Folded(names[f])] = f;
  for (int s = 0; s < 4; ++s)
    for (int col = 0; col < 5; ++col)
      byName[Folded(names[21 + s * 5 + col])] = col < 4 ? 21 + s * 4 + col : 37 + s;
  std::vector<int> fields;
  std::map<int, bool> seen;
  for (const std::string& h : header) {
    auto it = byName.find(Folded(Utf8FromCp437(Cp437FromUtf8(h))));
    if (it == byName.end()) {
      unknown.push_back(h);
      fields.push_back(-1);
      continue;
    }
    if (seen[it->second]) twice.push_back(h);
    seen[it->second] = true;
    fields.push_back(it->second);
  }
  return fields;
}

// The value as code page 437, or false when it holds a character that has no such form.
bool ToCp437(const std::string& utf8, std::string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    char32_t ch = 0;
    size_t used = DecodeUtf8(utf8, i, ch);
    if (used == 0) return false;
    int code = UnicodeToCp437(ch);
    if (code < 0 || code == 0) return false;
    out += static_cast<char>(code);
    i += used;
  }
  return true;
}

// The default tax rate as the record screen uses it: taxdef.dat's value, empty without one.
std::string DefaultTaxRate() {
  std::vector<std::string> values;
  if (!ReadQuotedFile("taxdef.dat", values) || values.empty()) return "";
  return TrimLeft(DelToQuotes(values[0]));
}

}  // namespace

ImportReport ImportCustomersCsv(const std::string& csvText, bool checkOnly) {
  ImportReport report;
  CsvParse parsed = ParseCsv(csvText);
  if (!parsed.ok) {
    report.errors.push_back(parsed.error);
    return report;
  }
  if (parsed.rows.empty()) {
    report.errors.push_back("the file holds no header row");
    return report;
  }
  std::vector<std::string> unknown, twice;
  std::vector<int> fields = ColumnFields(parsed.rows[0].values, unknown, twice);
  if (!unknown.empty() || !twice.empty()) {
    std::string names;
    for (const auto& u : unknown) names += (names.empty() ? "" : ", ") + ("'" + u + "'");
    if (!unknown.empty()) report.errors.push_back("line 1: unknown columns " + names);
    names.clear();
    for (const auto& u : twice) names += (names.empty() ? "" : ", ") + ("'" + u + "'");
    if (!twice.empty()) report.errors.push_back("line 1: columns named twice " + names);
    return report;
  }

  CustomerDb db;
  if (!ReadTopRecord(db)) db.top = static_cast<int16_t>(std::min(WholeRecordsInFile(), kMaxRecords));
  const int top = db.top;
  const std::string taxRate = DefaultTaxRate();
  std::string bytes;
  int count = 0;
  for (size_t r = 1; r < parsed.rows.size(); ++r) {
    const CsvRecord& row = parsed.rows[r];
    std::string where = "line " + std::to_string(row.line) + ": ";
    if (row.values.size() != fields.size()) {
      report.errors.push_back(where + std::to_string(row.values.size()) + " values, the header names " +
                              std::to_string(fields.size()));
      continue;
    }
    CustomerRecord rec = BlankRecord();
    bool good = true;
    for (size_t i = 0; i < fields.size() && good; ++i) {
      int f = fields[i];
      if (f == 0) continue;
      std::string text;
      const std::string& column = parsed.rows[0].values[i];
      if (!ToCp437(row.values[i], text)) {
        report.errors.push_back(where + column + " holds a character Quillon cannot store");
        good = false;
      } else if (static_cast<int>(text.size()) > FieldWidth(f)) {
        report.errors.push_back(where + column + " is " + std::to_string(text.size()) +
                                " characters, the field holds " + std::to_string(FieldWidth(f)));
        good = false;
      } else {
        Field(rec, f) = f <= 20 ? UpperCase(text) : text;
      }
    }
    if (!good) continue;
    bool empty = true;
    for (int f = 1; f <= 20; ++f) empty = empty && Trim(Field(rec, f)).empty();
    if (empty) {
      report.errors.push_back(where + "the row holds no customer");
      continue;
    }
    if (TrimLeft(Field(rec, 2)).rfind('~', 0) == 0 || TrimLeft(Field(rec, 3)).rfind('~', 0) == 0) {
      report.errors.push_back(where + "\"~\" marks a deleted record; it cannot begin a NAME or ACCOUNT #");
      continue;
    }
    if (Trim(Field(rec, 20)).empty()) Field(rec, 20) = taxRate;
    bytes += PackRecord(rec);
    ++count;
  }
  if (top + count > kMaxRecords)
    report.errors.push_back("the data base holds at most " + std::to_string(kMaxRecords) +
                            " records; " + std::to_string(top) + " are in use");
  if (!report.errors.empty()) return report;
  report.imported = count;
  report.firstRecord = count > 0 ? top + 1 : 0;
  report.lastRecord = count > 0 ? top + count : 0;
  if (checkOnly || count == 0) {
    report.ok = true;
    return report;
  }
  // The records and the counters are one unit of the journal: an import cut off anywhere
  // leaves nothing of it (the next start undoes what was not committed), and one committed is
  // there whole (the next start completes what was not yet written).
  JournalUnit unit("import of " + std::to_string(count) + (count == 1 ? " customer" : " customers"));
  std::string reason;
  if (!WriteAt(kRecordFile, static_cast<int64_t>(top) * kRecordBytes, bytes, &reason)) {
    report.errors.push_back(std::string(kRecordFile) + ": " + reason + "; nothing was imported");
    return report;
  }
  db.top = static_cast<int16_t>(top + count);
  if (!SaveTopRecord(db)) {
    report.errors.push_back(std::string(kTopRecordFile) + " cannot be written; nothing was imported");
    return report;
  }
  JournalResult done = unit.Commit();
  if (!done) {
    report.errors.push_back(done.path + ": " + done.reason + "; nothing was imported");
    return report;
  }
  // The saved name index no longer covers the file: the next start rebuilds it.
  if (FileExists(kIndexFile)) (void)RemoveFile(kIndexFile);
  report.ok = true;
  return report;
}

int RunImportCommand(const std::vector<std::string>& args, std::string& usage) {
  std::string what, file;
  bool check = false;
  for (const std::string& a : args) {
    if (a == "--check" || a == "-n" || a == "--dry-run") {
      check = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage = "unrecognized option '" + a + "'", 2;
    } else if (what.empty()) {
      what = a;
    } else if (file.empty()) {
      file = a;
    } else {
      return usage = "import takes: customers FILE.csv [--check]", 2;
    }
  }
  if (what != "customers" || file.empty()) return usage = "import takes: customers FILE.csv [--check]", 2;
  // A file-size limit makes a write fail (and the import report it) instead of ending the
  // program half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  // What an interrupted run left unfinished is completed or undone before anything is read.
  for (const std::string& line : RecoverJournal().notice)
    std::fprintf(stderr, "quillon: %s\n", line.c_str());
  std::string text;
  if (!ReadWholeFile(file, text)) {
    std::fprintf(stderr, "quillon: cannot read %s: %s\n", file.c_str(), std::strerror(errno));
    return 1;
  }
  ImportReport r = ImportCustomersCsv(text, check);
  for (const std::string& e : r.errors) std::fprintf(stderr, "quillon: %s: %s\n", file.c_str(), e.c_str());
  if (!r.ok) {
    std::fprintf(stderr, "quillon: nothing was imported\n");
    return 1;
  }
  if (r.imported == 0)
    std::printf("%s holds no customers to import.\n", file.c_str());
  else
    std::printf("%s %d customer%s as records %d to %d.\n", check ? "Would import" : "Imported",
                r.imported, r.imported == 1 ? "" : "s", r.firstRecord, r.lastRecord);
  return 0;
}
