#include "customers/store/search.h"

#include <algorithm>

#include "customers/store/recordscan.h"

namespace {
constexpr int kJoinedEnd = 736;     // fields 1-36: bytes 0-735; the sales-tax texts follow
constexpr int kCustomerDataEnd = 616;  // fields 1-20: bytes 0-615

// a-z to A-Z, nothing else (as the record reads back from disk).
inline char Upper(char ch) {
  return static_cast<char>(static_cast<unsigned char>(ch - 'a') < 26u ? ch - 32 : ch);
}

void UpperInto(char* out, std::string_view in) {
  for (size_t i = 0; i < in.size(); ++i) out[i] = Upper(in[i]);
}

void SetFlag(MatchFlags& flags, int r, bool marked) {
  if (r >= 1 && static_cast<size_t>(r) < flags.size())
    flags[static_cast<size_t>(r)] = marked ? -1 : 0;
}

int WithinFlags(const MatchFlags& flags, int top) {
  return std::clamp<int>(top, 0, static_cast<int>(flags.size()) - 1);
}
}  // namespace

bool RecordMatches(std::string_view bytes, const SearchCriteria& criteria) {
  if (bytes.size() < static_cast<size_t>(kRecordBytes)) return false;
  std::string_view text = criteria.text;
  if (criteria.field <= 0 || criteria.field > 20) {
    char joined[kJoinedEnd];
    UpperInto(joined, bytes.substr(0, kCustomerDataEnd));
    std::copy(bytes.begin() + kCustomerDataEnd, bytes.begin() + kJoinedEnd,
              joined + kCustomerDataEnd);
    return std::string_view(joined, kJoinedEnd).find(text) != std::string_view::npos;
  }
  std::string_view raw = RawField(bytes, criteria.field);
  char field[64];
  UpperInto(field, raw);
  std::string_view value(field, raw.size());
  if (criteria.field == 1 && criteria.dateMode == DateMode::kMonth)
    return value.substr(0, 2) == text;
  if (criteria.field == 1 && criteria.dateMode == DateMode::kYear)
    return value.substr(value.size() - 2) == text;
  return value.find(text) != std::string_view::npos;
}

SearchRun PlainSearch(MatchFlags& flags, int top, const SearchCriteria& criteria,
                      const SearchStep& step) {
  SearchRun run;
  top = WithinFlags(flags, top);
  ScanResult scan = WalkRecords(1, top, [&](const ScannedRecord& rec) {
    bool hit = RecordMatches(rec.bytes, criteria);
    SetFlag(flags, rec.number, hit);
    if (hit) ++run.matches;
    run.examined = rec.number;
    return step(rec.number, run.matches, hit);
  });
  for (int r = run.examined + 1; r <= top; ++r) SetFlag(flags, r, false);
  run.stopped = scan.stopped;
  run.ok = scan.ok;
  run.error = scan.error;
  return run;
}

SearchRun CrossSearch(MatchFlags& flags, int top, const SearchCriteria& criteria,
                      const SearchStep& step) {
  SearchRun run;
  top = WithinFlags(flags, top);
  ScanResult scan = WalkRecords(
      1, top,
      [&](const ScannedRecord& rec) {
        bool hit = RecordMatches(rec.bytes, criteria);
        SetFlag(flags, rec.number, hit);
        if (hit) ++run.matches;
        ++run.examined;
        return step(rec.number, run.matches, hit);
      },
      [&flags](int r) { return IsMarked(flags, r); });
  run.stopped = scan.stopped;
  run.ok = scan.ok;
  run.error = scan.error;
  return run;
}
