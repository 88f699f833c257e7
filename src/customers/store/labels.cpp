#include "customers/store/labels.h"

#include <algorithm>

#include "console/format.h"
#include "console/sort.h"
#include "customers/store/recordscan.h"

namespace {
constexpr int kLabelKeyBytes = 4;  // the two-letter key and two bytes of the account number
}

namespace {
inline char Upper(char ch) {
  return static_cast<unsigned char>(ch - 'a') < 26u ? static_cast<char>(ch - 32) : ch;
}

// Fills a label in place (its texts keep their room from one label to the next).
void FillLabel(LabelLines& label, std::string_view recordBytes, bool accountLinesOff) {
  size_t n = 0;
  for (int f = accountLinesOff ? 3 : 2; f <= 6; ++f) {
    // Trimmed of blanks and upper-cased straight from the bytes.
    std::string_view raw = RawField(recordBytes, f);
    size_t first = raw.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    std::string& line = label[n++];
    line.assign(raw.substr(first, raw.find_last_not_of(' ') - first + 1));
    for (char& ch : line) ch = Upper(ch);
  }
  for (; n < label.size(); ++n) label[n].clear();
}
}  // namespace

LabelLines MakeLabel(std::string_view recordBytes, bool accountLinesOff) {
  LabelLines label;
  FillLabel(label, recordBytes, accountLinesOff);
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
        FillLabel(set.byRecord[static_cast<size_t>(rec.number)], rec.bytes, accountLinesOff);
        return true;
      },
      [&flags](int r) { return IsMarked(flags, r); });
  set.ok = scan.ok;
  set.error = scan.error;
  return set;
}
