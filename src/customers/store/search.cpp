/*
 * Tests customer records against a search text and records the hits in the match flags. Prepare
 * turns the criteria into a PreparedTest once, and Matches then applies it to each record that
 * WalkRecordRuns hands over. PlainSearch walks 1..top and leaves a fresh set of marks; CrossSearch
 * uses those marks as its filter and narrows them, so it depends on an earlier search having set
 * them. Both report each tested record to the caller's step, which can end the walk.
 */
#include "customers/store/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernels/foldedsearch.h"
#include "customers/store/recordscan.h"

namespace {
constexpr size_t kJoinedEnd = 736;        // fields 1-36: bytes 0-735; the sales-tax texts follow
constexpr size_t kCustomerDataEnd = 616;  // fields 1-20: bytes 0-615

// a-z to A-Z, nothing else (as the record reads back from disk).
inline unsigned char Upper(unsigned char ch) {
  // One unsigned comparison covers both ends of the range: 'a' gives 0 and becomes 'A', while 'A'
  // gives 65 - 97, which wraps to 224 and is left alone.
  return static_cast<unsigned char>(ch - 'a') < 26u ? static_cast<unsigned char>(ch - 32) : ch;
}

// Only the field is folded, so text must come upper-cased already, and field must have at least
// text.size() bytes behind it.
bool EqualsUpper(const char* field, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (Upper(static_cast<unsigned char>(field[i])) != static_cast<unsigned char>(text[i]))
      return false;
  return true;
}

// The record test with the field's place in the record and the finder worked out once for a
// whole search.
struct PreparedTest {
  bool allFields = false;
  size_t offset = 0, width = 0;
  DateMode mode = DateMode::kText;
  FoldedText finder;
};

PreparedTest Prepare(const SearchCriteria& criteria) {
  PreparedTest t;
  t.finder = PrepareFoldedText(criteria.text);
  // Choice 22 (ALL FIELDS) lands here as well as 0, since neither names one of the fields 1-20.
  t.allFields = criteria.field <= 0 || criteria.field > 20;
  if (!t.allFields) {
    t.offset = static_cast<size_t>(FieldOffset(criteria.field));
    t.width = static_cast<size_t>(FieldWidth(criteria.field));
    // Any other field keeps kText, so a date mode left over in the criteria has no effect on it.
    if (criteria.field == 1) t.mode = criteria.dateMode;
  }
  return t;
}

bool Matches(std::string_view bytes, const PreparedTest& t) {
  // A short record matches nothing; the offsets used below all count on a full record.
  if (bytes.size() < static_cast<size_t>(kRecordBytes)) return false;
  if (t.allFields)
    return FindFolded(t.finder, bytes.data(), kJoinedEnd, bytes.size(), kCustomerDataEnd);
  const char* field = bytes.data() + t.offset;
  std::string_view text = t.finder.text;
  switch (t.mode) {
    // Month and year need exactly two characters: "1" finds no month, "01" does.
    case DateMode::kMonth: return text.size() == 2 && EqualsUpper(field, text);
    case DateMode::kYear: return text.size() == 2 && EqualsUpper(field + t.width - 2, text);
    default: return FindFolded(t.finder, field, t.width, bytes.size() - t.offset, t.width);
  }
}

void SetFlag(MatchFlags& flags, int r, bool marked) {
  if (r >= 1 && static_cast<size_t>(r) < flags.size())
    flags[static_cast<size_t>(r)] = marked ? -1 : 0;
}

int WithinFlags(const MatchFlags& flags, int top) {
  // Element 0 is unused, so flags of 501 elements hold records 1..500 and a top of 600 becomes
  // 500.
  return std::clamp<int>(top, 0, static_cast<int>(flags.size()) - 1);
}
}  // namespace

bool RecordMatches(std::string_view bytes, const SearchCriteria& criteria) {
  return Matches(bytes, Prepare(criteria));
}

SearchRun PlainSearch(MatchFlags& flags, int top, const SearchCriteria& criteria,
                      const SearchStep& step) {
  SearchRun run;
  top = WithinFlags(flags, top);
  PreparedTest test = Prepare(criteria);
  ScanResult scan = WalkRecordRuns(
      1, top,
      [&](int r, std::string_view bytes) {
        bool hit = Matches(bytes, test);
        // The flag and the counts are settled before step is called, so a record at which the
        // caller stops is still fully counted.
        SetFlag(flags, r, hit);
        if (hit) ++run.matches;
        run.examined = r;
        return step(r, run.matches, hit);
      },
      {});
  // Stopped after record 4 with top 10, this clears 5..10; after a full walk it has nothing to do.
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
  PreparedTest test = Prepare(criteria);
  ScanResult scan = WalkRecordRuns(
      1, top,
      [&](int r, std::string_view bytes) {
        // The callback rewrites only the flag of the record just tested, so the filter below still
        // sees the earlier search's marks for the records ahead.
        bool hit = Matches(bytes, test);
        SetFlag(flags, r, hit);
        if (hit) ++run.matches;
        // A count of records tested, not a record number as in PlainSearch: marks at 3, 7 and 9
        // give 3.
        ++run.examined;
        return step(r, run.matches, hit);
      },
      [&flags](int r) { return IsMarked(flags, r); });
  run.stopped = scan.stopped;
  run.ok = scan.ok;
  run.error = scan.error;
  return run;
}
