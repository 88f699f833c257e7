#include "customers/store/namelookup.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "customers/store/recordscan.h"

namespace {
constexpr int kSingleReads = 8;  // candidates read one by one before the walk takes over

bool KeyHolds(const IndexEntry& e, char f) {
  if (f == '\0') return true;  // an empty text matches every entry
  for (char k : e.key)
    if (std::toupper(static_cast<unsigned char>(k)) == static_cast<unsigned char>(f)) return true;
  return false;
}

bool BeginsWith(std::string_view field, const std::string& text) {
  if (field.size() < text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(field[i]);
    // Fields 1-20 read back upper-cased, a-z only.
    if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
    if (ch != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

// NAME or COMPANY NAME of the record's bytes begins with the text (a record not in the file
// is blank).
bool Matches(std::string_view bytes, const std::string& text) {
  return BeginsWith(RawField(bytes, 3), text) || BeginsWith(RawField(bytes, 4), text);
}

void Fault(CustomerDb& db, const std::string& error) {
  db.readFault.path = kRecordFile;
  // The scan's error reads "path: reason".
  std::string prefix = std::string(kRecordFile) + ": ";
  db.readFault.reason = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

// One step of the walk down the index: an entry found by its account number, or a record to
// compare.
struct Candidate {
  int position, record;
  bool byAccount;
};
}  // namespace

NameLookup FindByNameOrAccount(CustomerDb& db, int from, const std::string& text, float account) {
  NameLookup found;
  const char first = text.empty() ? '\0' : text[0];
  if (from > db.top + 1) from = db.top + 1;
  std::vector<Candidate> rest;  // in index order, once the single reads are used up
  int singles = 0;
  for (int pos = from - 1; pos >= 1; --pos) {
    const IndexEntry& e = db.index[static_cast<size_t>(pos)];
    if (e.record < 1 || e.record > db.capacity) continue;  // an entry never set
    bool byAccount = account > 0 && account == e.account;
    if (!byAccount && !KeyHolds(e, first)) continue;
    if (!rest.empty() || singles == kSingleReads) {
      rest.push_back({pos, e.record, byAccount});
      if (byAccount) break;  // nothing below it can come first
      continue;
    }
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
  if (rest.empty()) return found;

  // The remaining candidates, compared in one pass over the file in record order.
  int lowest = db.capacity, highest = 0;
  std::vector<char> wanted(static_cast<size_t>(db.capacity) + 1, 0);
  for (const Candidate& k : rest) {
    if (k.byAccount) continue;
    wanted[static_cast<size_t>(k.record)] = 1;
    lowest = std::min(lowest, k.record);
    highest = std::max(highest, k.record);
  }
  std::vector<char> match(wanted.size(), 0);
  if (highest > 0) {
    ScanResult walk = WalkRecords(
        lowest, highest,
        [&](const ScannedRecord& r) {
          match[static_cast<size_t>(r.number)] = Matches(r.bytes, text) ? 1 : 0;
          return true;
        },
        [&](int n) { return wanted[static_cast<size_t>(n)] != 0; });
    if (!walk.ok) {
      Fault(db, walk.error);
      found.ok = false;
      return found;
    }
  }
  for (const Candidate& k : rest)
    if (k.byAccount || match[static_cast<size_t>(k.record)]) return {k.position, k.record, true};
  return found;
}
