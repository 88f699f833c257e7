// The search of the customer file: the record test, the plain search that walks every record
// 1..top and marks the hits in the match flags, and the cross-search that tests only the
// records the last search marked. The marks stay in memory as the last search: the search
// report, the sorts and the mailing labels (and the statements and the ledger) work from them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "customers/store/record.h"

using MatchFlags = std::vector<int16_t>;  // records 1..capacity; -1 marked, 0 not; element 0 unused

constexpr int kSearchTextWidth = 32;
constexpr int kAllFieldsChoice = 22;     // "   ALL FIELDS" in the Search column
constexpr int kDisplayLastChoice = 21;   // "  DISPLAY LAST"

// How the DATE field is searched: by month (its first two characters), by year (its last
// two), or, like every other field, for the text anywhere in it.
enum class DateMode { kText, kMonth, kYear };

struct SearchCriteria {
  int field = 0;  // 1-20, or 0 for all fields (1-20 then 21-36, joined)
  DateMode dateMode = DateMode::kText;  // only for field 1
  std::string text;  // upper-cased
};

// The last search, kept for DISPLAY LAST, a following cross-search and the reports.
struct LastSearch {
  int choice = 0;     // Search item chosen: 1-20, or 22 for all fields
  std::string text;   // the search text
  DateMode dateMode = DateMode::kText;
  int plainMatches = 0;  // matches of the last plain search: the "out of" of a cross-search
};

// The record test on a record's 768 bytes as stored. Fields 1-20 are compared upper-cased and
// at their full blank-padded width, as ReadRecord gives them; fields 21-36 as stored.
bool RecordMatches(std::string_view bytes, const SearchCriteria& criteria);
// The record tests look for the text with the folded text search (kernels/foldedsearch.h),
// whose SIMD twins give the same result as its plain function.

// Called after each record tested, with its number, the matches so far and whether it matched;
// returns false to stop the search there.
using SearchStep = std::function<bool(int record, int matches, bool matched)>;

struct SearchRun {
  int matches = 0;
  int examined = 0;     // plain search: the last record tested (the "out of" figure)
  bool stopped = false; // the step asked to stop
  bool ok = true;       // false: record.dta could not be read; error says why
  std::string error;
};

// Tests records 1..top, setting each one's flag to -1 or 0. Records the search does not reach
// (it was stopped, or the file could not be read) are unmarked too, so that no mark of an
// earlier search is taken for a mark of this one.
SearchRun PlainSearch(MatchFlags& flags, int top, const SearchCriteria& criteria,
                      const SearchStep& step);
// Tests only the records 1..top whose flag is set, setting it to -1 or 0; records it does not
// reach keep their flag.
SearchRun CrossSearch(MatchFlags& flags, int top, const SearchCriteria& criteria,
                      const SearchStep& step);

// True when record r (1..top) is marked by the last search.
inline bool IsMarked(const MatchFlags& flags, int r) {
  return r >= 1 && static_cast<size_t>(r) < flags.size() && flags[static_cast<size_t>(r)] != 0;
}
