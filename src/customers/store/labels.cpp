#include "customers/store/labels.h"

#include <algorithm>
#include <cstring>

#include "customers/store/recordscan.h"

namespace {
constexpr int kLabelKeyBytes = 4;  // the two-letter key and two bytes of the account number
// The fields a label is made of: ACCOUNT #, NAME, COMPANY NAME, ADDRESS and CITY,ST,ZIP.
constexpr int kFirstLabelField = 2, kLastLabelField = 6;
constexpr size_t WidthOf(int f) { return static_cast<size_t>(kFieldWidths[f - 1]); }

// The room the longest label takes: the fields at full width, each line with its CR LF.
constexpr size_t kLabelRoom = [] {
  size_t room = 2 * kLabelLines;
  for (int f = kFirstLabelField; f <= kLastLabelField; ++f) room += WidthOf(f);
  return room;
}();

// The label fields as the label builder takes them, with or without the account line.
const LabelShape& ShapeOf(bool accountLinesOff) {
  static const std::array<LabelShape, 2> shapes = [] {
    std::array<LabelShape, 2> s;
    for (int off = 0; off < 2; ++off) {
      int at[kLabelLines], width[kLabelLines], count = 0;
      for (int f = off ? kFirstLabelField + 1 : kFirstLabelField; f <= kLastLabelField; ++f) {
        at[count] = kFieldOffsets[f - 1];
        width[count++] = kFieldWidths[f - 1];
      }
      s[static_cast<size_t>(off)] = MakeLabelShape(kRecordBytes, at, width, count);
    }
    return s;
  }();
  return shapes[accountLinesOff ? 1 : 0];
}

// Room for the labels of up to `labels` records among records 1..top.
void MakeRoom(LabelSet& set, int top, size_t labels) {
  set.places.assign(static_cast<size_t>(top) + 1, LabelPlace{});
  set.text.reset(new char[labels * kLabelRoom + kLabelSpill]);
  set.textSize = 0;
}

// The labels of the marked records of a run of records, at most `left` of them (which counts
// them down).
void AddRun(LabelSet& set, const MatchFlags& flags, const ScannedRun& run, size_t& left,
            bool accountLinesOff) {
  LabelBatch build;
  build.records = run.bytes;
  build.first = run.first;
  build.last = run.last;
  build.marks = flags.data();
  build.lastMarkable = static_cast<int>(flags.size()) - 1;
  build.places = set.places.data();
  build.text = set.text.get();
  build.textSize = set.textSize;
  build.left = left;
  BuildLabels(ShapeOf(accountLinesOff), build);
  set.textSize = build.textSize;
  left = build.left;
}
}  // namespace

LabelLines MakeLabel(std::string_view recordBytes, bool accountLinesOff) {
  LabelSet set;
  MakeRoom(set, 1, 1);
  if (recordBytes.size() >= static_cast<size_t>(kRecordBytes)) {
    MatchFlags marked(2, -1);
    size_t left = 1;
    AddRun(set, marked, ScannedRun{1, 1, recordBytes.data(), true}, left, accountLinesOff);
  } else {
    LabelPlace& place = set.places[1];
    place.size = static_cast<uint16_t>(
        BuildLabelPlain(ShapeOf(accountLinesOff), recordBytes, place, set.text.get()) -
        set.text.get());
  }
  return LabelOf(set, 1);
}

uint32_t LabelDigest(const LabelLines& lines) {
  LabelDigestSum digest;
  for (const std::string& line : lines)
    if (!line.empty()) AddToLabelDigest(digest, line);
  return LabelDigestValue(digest);
}

LabelLines LabelOf(const LabelSet& set, int r) {
  LabelLines lines;
  std::string_view bytes = LabelBytes(set, r);
  if (bytes.empty()) return lines;
  size_t at = 0;
  for (int n = 0; n < kLabelLines; ++n) {
    size_t len = set.places[static_cast<size_t>(r)].lengths[static_cast<size_t>(n)];
    lines[static_cast<size_t>(n)] = std::string(bytes.substr(at, len));
    at += len + 2;
  }
  return lines;
}

void SortIndexForLabels(NameIndex& index, int top) {
  SortIndexEntries(index, top, 2, kLabelKeyBytes);
}

LabelSet CollectLabels(const MatchFlags& flags, int top, bool accountLinesOff) {
  LabelSet set;
  top = std::clamp<int>(top, 0, static_cast<int>(flags.size()) - 1);
  // Room for the longest labels of all the marked records, so that the text is never moved.
  size_t marked = top < 1 ? 0
                          : static_cast<size_t>(std::count_if(flags.begin() + 1,
                                                              flags.begin() + top + 1,
                                                              [](int16_t f) { return f != 0; }));
  MakeRoom(set, top, marked);
  RecordScan scan;
  if (OpenRecordScan(scan, 1, top, [&flags](int r) { return IsMarked(flags, r); })) {
    ScannedRun run;
    size_t left = marked;
    while (left > 0 && NextRecordRun(scan, run)) AddRun(set, flags, run, left, accountLinesOff);
  }
  set.error = RecordScanError(scan);
  set.ok = set.error.empty();
  return set;
}
