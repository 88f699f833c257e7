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

}  // namespace

NameLookup FindByNameOrAccount(CustomerDb& db, int from, const std::string& text, float account) {
  NameLookup found;
  const char first = text.empty() ? '\0' : text[0];
  if (from > db.top + 1) from = db.top + 1;
  auto candidate = [&](const IndexEntry& e, bool& byAccount) {
    if (e.record < 1 || e.record > db.capacity) return false;  // an entry never set
    byAccount = account > 0 && account == e.account;
    return byAccount || KeyHolds(e, first);
  };
  // The first few candidates one by one.
  int pos = from - 1, singles = 0;
  for (; pos >= 1 && singles < kSingleReads; --pos) {
    const IndexEntry& e = db.index[static_cast<size_t>(pos)];
    bool byAccount = false;
    if (!candidate(e, byAccount)) continue;
    if (byAccount) return {pos, e.record, true};
    ++singles;
    std::string bytes, error;
    bool inFile = false;
    if (!ReadRecordBytes(e.record, bytes, inFile, error)) {
      Fault(db, error);
      found.ok = false;
      return found;
    }
    if (Matches(bytes, text)) return {pos, e.record, true};
  }
  if (pos < 1) return found;

  // The rest in one pass over the file in record order, as far as the first entry found by
  // its account number (nothing below it can come first).
  const int restTop = pos;
  int lowest = db.capacity + 1, highest = 0, stop = 0;
  std::vector<char> wanted(static_cast<size_t>(db.capacity) + 1, 0);
  for (int p = restTop; p >= 1; --p) {
    const IndexEntry& e = db.index[static_cast<size_t>(p)];
    bool byAccount = false;
    if (!candidate(e, byAccount)) continue;
    if (byAccount) {
      stop = p;
      break;
    }
    wanted[static_cast<size_t>(e.record)] = 1;
    lowest = std::min<int>(lowest, e.record);
    highest = std::max<int>(highest, e.record);
  }
  std::vector<char> match(wanted.size(), 0);
  if (highest > 0) {
    int count = 0;
    for (int n = lowest; n <= highest; ++n) count += wanted[static_cast<size_t>(n)];
    std::function<bool(int)> only;  // every record of the range wanted: no filter to ask
    if (count < highest - lowest + 1)
      only = [&](int n) { return wanted[static_cast<size_t>(n)] != 0; };
    RecordScan scan;
    bool ok = OpenRecordScan(scan, lowest, highest, std::move(only));
    ScannedRecord r;
    while (ok && NextRecord(scan, r))
      match[static_cast<size_t>(r.number)] = Matches(r.bytes, text) ? 1 : 0;
    if (!ok || !RecordScanError(scan).empty()) {
      Fault(db, RecordScanError(scan));
      found.ok = false;
      return found;
    }
  }
  for (int p = restTop; p >= std::max(stop, 1); --p) {
    const IndexEntry& e = db.index[static_cast<size_t>(p)];
    bool byAccount = false;
    if (!candidate(e, byAccount)) continue;
    if (byAccount || match[static_cast<size_t>(e.record)]) return {p, e.record, true};
  }
  return found;
}
