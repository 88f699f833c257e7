// Mailing labels for the customers the last search marked: six printer lines each, in the
// order of the name index sorted on the customers' two-letter keys.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "customers/store/nameindex.h"
#include "customers/store/record.h"
#include "customers/store/search.h"

constexpr int kLabelLines = 6;
using LabelLines = std::array<std::string, kLabelLines>;

// The label of a customer: ACCOUNT # (unless the account lines are off), NAME, COMPANY NAME,
// ADDRESS and CITY,ST,ZIP, each trimmed and upper-cased, empty ones left out, then empty lines
// so that the label takes six lines; the last line is always empty.
LabelLines MakeLabel(std::string_view recordBytes, bool accountLinesOff);

// Sorts positions 1..top of the index in place on the two-letter key followed by the first two
// bytes of the stored account number, with the system's one sort. The order stays (and is
// saved at exit in that order) until the index is rebuilt.
void SortIndexForLabels(NameIndex& index, int top);

struct LabelSet {
  std::vector<LabelLines> byRecord;  // the label of each marked record 1..top (others empty)
  bool ok = true;                    // false: record.dta could not be read
  std::string error;
};
// The labels of the marked records 1..top, from one walk of record.dta.
LabelSet CollectLabels(const MatchFlags& flags, int top, bool accountLinesOff);
