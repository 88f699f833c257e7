// Mailing labels for the customers the last search marked: six printer lines each, in the
// order of the name index sorted on the customers' two-letter keys.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "customers/store/nameindex.h"
#include "kernels/labelbuild.h"
#include "customers/store/record.h"
#include "customers/store/search.h"

using LabelLines = std::array<std::string, kLabelLines>;

// The label of a customer: ACCOUNT # (unless the account lines are off), NAME, COMPANY NAME,
// ADDRESS and CITY,ST,ZIP, each trimmed and upper-cased, empty ones left out, then empty lines
// so that the label takes six lines; the last line is always empty.
LabelLines MakeLabel(std::string_view recordBytes, bool accountLinesOff);

// Sorts positions 1..top of the index in place on the two-letter key followed by the first two
// bytes of the stored account number, with the system's one sort. The order stays (and is
// saved at exit in that order) until the index is rebuilt.
void SortIndexForLabels(NameIndex& index, int top);

// A digest of a label's lines, to tell most different labels apart without their bytes: a
// collected label's place holds the digest of its lines (kernels/labelbuild.h).
uint32_t LabelDigest(const LabelLines& lines);

// The labels of a run, as the printer takes them.
struct LabelSet {
  // Every collected label's six lines one after another, each ended by CR LF.
  std::unique_ptr<char[]> text;
  size_t textSize = 0;
  std::vector<LabelPlace> places;  // by record number (record 0 has none)
  bool ok = true;  // false: record.dta could not be read
  std::string error;
};
// The labels of the marked records 1..top, from one walk of record.dta.
LabelSet CollectLabels(const MatchFlags& flags, int top, bool accountLinesOff);
// Record r's label as printed (its lines with their CR LF), empty when there is none.
inline std::string_view LabelBytes(const LabelSet& set, int r) {
  if (r < 1 || static_cast<size_t>(r) >= set.places.size()) return {};
  const LabelPlace& p = set.places[static_cast<size_t>(r)];
  return p.size == 0 ? std::string_view() : std::string_view(set.text.get() + p.start, p.size);
}
// True when the labels at two places of the set have the very same lines.
inline bool SamePlacedLabel(const LabelSet& set, const LabelPlace& pa, const LabelPlace& pb) {
  return pa.digest == pb.digest && pa.size == pb.size && pa.lengths == pb.lengths &&
         std::string_view(set.text.get() + pa.start, pa.size) ==
             std::string_view(set.text.get() + pb.start, pb.size);
}
// True when two records' labels have the very same lines.
inline bool SameLabel(const LabelSet& set, int a, int b) {
  auto known = [&](int r) { return r >= 1 && static_cast<size_t>(r) < set.places.size(); };
  if (!known(a) || !known(b)) return false;
  return SamePlacedLabel(set, set.places[static_cast<size_t>(a)],
                         set.places[static_cast<size_t>(b)]);
}
// Record r's six lines.
LabelLines LabelOf(const LabelSet& set, int r);
