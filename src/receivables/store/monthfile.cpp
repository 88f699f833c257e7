/*
 * Turns date texts into month-file names, lists those files, and writes and reads their entries.
 * MonthFileName holds the naming rule: appending picks its file through it, and the folder listing
 * accepts a name only if the rule gives it back. LedgerEntryText and LedgerEntryReader::Next must
 * keep the same order of nine values, since position alone tells which field a value belongs to.
 */
#include "receivables/store/monthfile.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>

#include "console/files.h"
#include "console/quoted.h"

namespace {
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
}  // namespace

std::string MonthFileName(const std::string& dateText) {
  if (dateText.size() < 3) return "";
  int month;
  if (IsDigit(dateText[0]) && IsDigit(dateText[1])) {
    month = (dateText[0] - '0') * 10 + (dateText[1] - '0');
  } else if (IsDigit(dateText[0]) &&
             (dateText[1] == '-' || dateText[1] == '/' || dateText[1] == '.')) {
    month = dateText[0] - '0';
  } else {
    return "";
  }
  if (month < 1 || month > 12) return "";
  // Only the last two characters give the year, so "5-12-1995" and "5-12-95" both lead to
  // "0595.dat".
  char y1 = dateText[dateText.size() - 2], y2 = dateText.back();
  if (!IsDigit(y1) || !IsDigit(y2)) return "";
  std::string name;
  name += static_cast<char>('0' + month / 10);
  name += static_cast<char>('0' + month % 10);
  name += y1;
  name += y2;
  return name + ".dat";
}

bool IsMonthFileName(const std::string& name) {
  // The name is rebuilt from its own digits: "1395.dat" becomes "13-01-95", whose month is
  // refused, so the result is empty and differs.
  return name.size() == 8 && std::all_of(name.begin(), name.begin() + 4, ::isdigit) &&
         name.compare(4, 4, ".dat") == 0 &&
         MonthFileName(name.substr(0, 2) + "-01-" + name.substr(2, 2)) == name;
}

std::vector<std::string> MonthFilesInOrder() {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list, just as one without month files.
  if (DIR* d = opendir(".")) {
    while (dirent* e = readdir(d))
      if (IsMonthFileName(e->d_name)) names.push_back(e->d_name);
    closedir(d);
  }
  auto key = [](const std::string& n) {
    int yy = std::stoi(n.substr(2, 2)), mm = std::stoi(n.substr(0, 2));
    // Year times 100 plus month: "1299.dat" gives 199912 and sorts before "0100.dat" with 200001.
    return (yy >= 66 ? 1900 + yy : 2000 + yy) * 100 + mm;
  };
  std::sort(names.begin(), names.end(),
            [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
  return names;
}

std::string MonthLabel(const std::string& fileName) {
  std::string stem = fileName.substr(0, fileName.size() >= 4 ? 4 : fileName.size());
  return stem.substr(0, 2) + "/" + (stem.size() > 2 ? stem.substr(2) : "");
}

std::string LedgerEntryText(const LedgerEntry& e) {
  return QuotedLineText({e.date, e.account, e.amount}) +
         QuotedLineText({e.method, e.invoice, e.record}) +
         QuotedLineText({e.nonTaxable, e.taxable, e.tax});
}

LedgerWrite AppendLedgerEntry(const LedgerEntry& e) {
  LedgerWrite w;
  w.path = MonthFileName(e.date);
  if (w.path.empty()) {
    // On this failure path holds the date text, not a file name.
    w.path = e.date;
    w.reason = "the date names no month";
    return w;
  }
  w.ok = AppendToFile(w.path, LedgerEntryText(e), &w.reason);
  return w;
}

std::vector<LedgerEntry> ParseLedgerEntries(const std::string& bytes) {
  std::vector<LedgerEntry> entries;
  // An entry is some 100 bytes.
  entries.reserve(bytes.size() / 96 + 1);
  LedgerEntryReader reader(bytes);
  LedgerEntry e;
  while (reader.Next(e)) entries.push_back(std::move(e));
  return entries;
}

bool LedgerEntryReader::Next(LedgerEntry& e) {
  std::string* fields[9] = {&e.date,   &e.account,    &e.amount,  &e.method, &e.invoice,
                            &e.record, &e.nonTaxable, &e.taxable, &e.tax};
  for (std::string* f : fields) {
    // Stopping midway can leave e partly overwritten, so its fields count only when true is
    // returned.
    if (!values_.Next(*f)) return false;
    TurnDelsToQuotes(*f);
  }
  return true;
}
