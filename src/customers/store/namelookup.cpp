#include "customers/store/namelookup.h"

#include <cctype>
#include <functional>
#include <algorithm>
#include <string_view>
#include <vector>

#include "customers/store/recordscan.h"

namespace {
constexpr int kSingleReads = 8;  // candidates read one by one before the walk takes over

// Fields 1-20 read back upper-cased, a-z only.
unsigned char Upper(unsigned char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
}

bool KeyHolds(const IndexEntry& e, char f) {
  if (f == '\0') return true;  // an empty text matches every entry
  for (char k : e.key)
    if (Upper(static_cast<unsigned char>(k)) == static_cast<unsigned char>(f)) return true;
  return false;
}

bool BeginsWith(const char* field, size_t width, const std::string& text) {
  if (width < text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (Upper(static_cast<unsigned char>(field[i])) != static_cast<unsigned char>(text[i]))
      return false;
  return true;
}

// NAME or COMPANY NAME of the record's bytes begins with the text (a record not in the file
// is blank).
bool Matches(std::string_view bytes, const std::string& text) {
  static const size_t kName = static_cast<size_t>(FieldOffset(3)), kNameWidth = static_cast<size_t>(FieldWidth(3));
  static const size_t kCompany = static_cast<size_t>(FieldOffset(4)), kCompanyWidth = static_cast<size_t>(FieldWidth(4));
  return BeginsWith(bytes.data() + kName, kNameWidth, text) ||
         BeginsWith(bytes.data() + kCompany, kCompanyWidth, text);
}

void Fault(CustomerDb& db, const std::string& error) {
  db.readFault.path = kRecordFile;
  // The scan's error reads "path: reason".
  std::string prefix = std::string(kRecordFile) + ": ";
  db.readFault.reason = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

// What makes an index entry a candidate: its account number equals the one typed (then it is
// found without reading its record), or its key holds the first letter typed.
struct Candidates {
  const CustomerDb& db;
  char first;
  float account;
  bool Holds(const IndexEntry& e, bool& byAccount) const {
    if (e.record < 1 || e.record > db.capacity) return false;  // an entry never set
    byAccount = account > 0 && account == e.account;
    return byAccount || KeyHolds(e, first);
  }
};

// Step 1: the first few candidates below `from`, each record read by itself. Sets pos to the
// entry the rest begins at (0: none are left). True when the look-up is over: found, or a
// record could not be read.
bool LookAtFirstFew(CustomerDb& db, const Candidates& is, int from, const std::string& text,
                    int& pos, NameLookup& found) {
  int singles = 0;
  for (pos = from - 1; pos >= 1 && singles < kSingleReads; --pos) {
    const IndexEntry& e = db.index[static_cast<size_t>(pos)];
    bool byAccount = false;
    if (!is.Holds(e, byAccount)) continue;
    if (byAccount) {
      found = {pos, e.record, true};
      return true;
    }
    ++singles;
    std::string bytes, error;
    bool inFile = false;
    if (!ReadRecordBytes(e.record, bytes, inFile, error)) {
      Fault(db, error);
      found.ok = false;
      return true;
    }
    if (Matches(bytes, text)) {
      found = {pos, e.record, true};
      return true;
    }
  }
  return false;
}

// The records of the remaining candidates, as far as the first entry found by its account
// number (nothing below it can come first).
struct WantedRecords {
  std::vector<char> wanted;  // by record number
  int lowest = 0, highest = 0;
  int stop = 0;  // the entry found by its account number; 0 when none
};

// Step 2: the candidates of entries top..1 marked by their record numbers.
WantedRecords MarkTheRest(const CustomerDb& db, const Candidates& is, int top) {
  WantedRecords w;
  w.wanted.assign(static_cast<size_t>(db.capacity) + 1, 0);
  w.lowest = db.capacity + 1;
  for (int p = top; p >= 1; --p) {
    const IndexEntry& e = db.index[static_cast<size_t>(p)];
    bool byAccount = false;
    if (!is.Holds(e, byAccount)) continue;
    if (byAccount) {
      w.stop = p;
      break;
    }
    w.wanted[static_cast<size_t>(e.record)] = 1;
    w.lowest = std::min<int>(w.lowest, e.record);
    w.highest = std::max<int>(w.highest, e.record);
  }
  return w;
}

// Step 3: the wanted records tested in one pass over the file in record order; `match` by
// record number. False when the file could not be read (the fault is noted).
bool TestTheRest(CustomerDb& db, const WantedRecords& w, const std::string& text,
                 std::vector<char>& match) {
  match.assign(w.wanted.size(), 0);
  if (w.highest == 0) return true;
  int count = 0;
  for (int n = w.lowest; n <= w.highest; ++n) count += w.wanted[static_cast<size_t>(n)];
  std::function<bool(int)> only;  // every record of the range wanted: no filter to ask
  if (count < w.highest - w.lowest + 1)
    only = [&w](int n) { return w.wanted[static_cast<size_t>(n)] != 0; };
  RecordScan scan;
  bool ok = OpenRecordScan(scan, w.lowest, w.highest, std::move(only));
  ScannedRecord r;
  while (ok && NextRecord(scan, r))
    match[static_cast<size_t>(r.number)] = Matches(r.bytes, text) ? 1 : 0;
  if (ok && RecordScanError(scan).empty()) return true;
  Fault(db, RecordScanError(scan));
  return false;
}
}  // namespace

NameLookup FindByNameOrAccount(CustomerDb& db, int from, const std::string& text, float account) {
  // 1. the first few candidates read one by one; 2. the rest marked; 3. the rest tested in one
  // pass over the file; 4. the first of them in index order that matched.
  NameLookup found;
  const Candidates is{db, text.empty() ? '\0' : text[0], account};
  if (from > db.top + 1) from = db.top + 1;
  int pos = 0;
  if (LookAtFirstFew(db, is, from, text, pos, found) || pos < 1) return found;
  const WantedRecords rest = MarkTheRest(db, is, pos);
  std::vector<char> match;
  if (!TestTheRest(db, rest, text, match)) {
    found.ok = false;
    return found;
  }
  for (int p = pos; p >= std::max(rest.stop, 1); --p) {
    const IndexEntry& e = db.index[static_cast<size_t>(p)];
    bool byAccount = false;
    if (!is.Holds(e, byAccount)) continue;
    if (byAccount || match[static_cast<size_t>(e.record)]) return {p, e.record, true};
  }
  return found;
}
