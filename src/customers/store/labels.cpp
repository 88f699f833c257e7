#include "customers/store/labels.h"

#include <algorithm>

#include "console/format.h"
#include "console/sort.h"
#include "customers/store/recordscan.h"

namespace {
constexpr int kLabelKeyBytes = 4;  // the two-letter key and two bytes of the account number
}

LabelLines MakeLabel(std::string_view recordBytes, bool accountLinesOff) {
  LabelLines label;
  size_t n = 0;
  for (int f = accountLinesOff ? 3 : 2; f <= 6; ++f) {
    // Trimmed of blanks and upper-cased straight from the bytes: one text made per line.
    std::string_view raw = RawField(recordBytes, f);
    size_t first = raw.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    label[n++] = UpperCase(std::string(raw.substr(first, raw.find_last_not_of(' ') - first + 1)));
  }
  return label;
}

void SortIndexForLabels(NameIndex& index, int top) {
  top = std::clamp(top, 0, static_cast<int>(index.size()) - 1);
  std::string bytes = PackIndexEntries(index, top);
  SortEntries(bytes.data(), top, 0, kIndexEntryBytes, 2, kLabelKeyBytes);
  UnpackIndexEntries(index, bytes);
}

LabelSet CollectLabels(const MatchFlags& flags, int top, bool accountLinesOff) {
  LabelSet set;
  top = std::clamp<int>(top, 0, static_cast<int>(flags.size()) - 1);
  set.byRecord.resize(static_cast<size_t>(top) + 1);
  ScanResult scan = WalkRecords(
      1, top,
      [&](const ScannedRecord& rec) {
        set.byRecord[static_cast<size_t>(rec.number)] =
            MakeLabel(rec.bytes, accountLinesOff);
        return true;
      },
      [&flags](int r) { return IsMarked(flags, r); });
  set.ok = scan.ok;
  set.error = scan.error;
  return set;
}
