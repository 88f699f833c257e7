// Mailing labels for the customers the last search marked: six printer lines each, in the
// order of the name index sorted on the customers' two-letter keys.
#pragma once
#include <array>
#include <cstdint>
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

// The labels of a run, as the printer takes them.
struct LabelSet {
  // Every collected label's six lines one after another, each ended by CR LF.
  std::string text;
  // Record r's label is text[start[r], start[r + 1]) (empty for a record not collected).
  std::vector<uint32_t> start;
  // The length of each of record r's six lines, without its CR LF.
  std::vector<std::array<uint8_t, kLabelLines>> lengths;
  bool ok = true;  // false: record.dta could not be read
  std::string error;
};
// The labels of the marked records 1..top, from one walk of record.dta.
LabelSet CollectLabels(const MatchFlags& flags, int top, bool accountLinesOff);
// Record r's label as printed (its lines with their CR LF), empty when there is none.
std::string_view LabelBytes(const LabelSet& set, int r);
// True when two records' labels have the very same lines.
bool SameLabel(const LabelSet& set, int a, int b);
// Record r's six lines.
LabelLines LabelOf(const LabelSet& set, int r);
