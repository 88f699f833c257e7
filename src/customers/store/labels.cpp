#include "customers/store/labels.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/format.h"
#include "customers/store/recordscan.h"

namespace {
constexpr int kLabelKeyBytes = 4;  // the two-letter key and two bytes of the account number
inline char Upper(char ch) {
  return static_cast<unsigned char>(ch - 'a') < 26u ? static_cast<char>(ch - 32) : ch;
}

// Where fields 2-6 lie in a record, and the room the longest label takes (the fields at full
// width, each line with its CR LF).
struct LabelFields {
  size_t offset[7] = {}, width[7] = {}, room = 2 * kLabelLines;
  bool wholeLoads = true;  // every field's 32 bytes lie inside the record
  LabelFields() {
    for (int f = 2; f <= 6; ++f) {
      offset[f] = static_cast<size_t>(FieldOffset(f));
      width[f] = static_cast<size_t>(FieldWidth(f));
      room += width[f];
      wholeLoads = wholeLoads && width[f] <= 32 && offset[f] + 32 <= kRecordBytes;
    }
  }
};
const LabelFields& Fields() {
  static const LabelFields fields;
  return fields;
}

// A label put together one byte at a time (machines without the vector steps, fields that do
// not allow them).
void AddLabelBytewise(LabelSet& set, size_t r, std::string_view recordBytes,
                      bool accountLinesOff) {
  std::array<uint8_t, kLabelLines>& lengths = set.lengths[r];
  size_t n = 0;
  for (int f = accountLinesOff ? 3 : 2; f <= 6; ++f) {
    std::string_view raw = RawField(recordBytes, f);
    size_t from = 0, to = raw.size();
    while (to > from && raw[to - 1] == ' ') --to;
    while (from < to && raw[from] == ' ') ++from;
    if (from == to) continue;
    lengths[n++] = static_cast<uint8_t>(to - from);
    for (; from < to; ++from) set.text += Upper(raw[from]);
    set.text += "\r\n";
  }
  for (; n < kLabelLines; ++n) {
    lengths[n] = 0;
    set.text += "\r\n";
  }
}

// Adds record r's label to the set: each field trimmed of blanks and upper-cased straight from
// the bytes, with its CR LF. The label is put together in a buffer of its own and added whole.
void AddLabel(LabelSet& set, size_t r, std::string_view recordBytes, bool accountLinesOff) {
#if !defined(__SSE2__)
  AddLabelBytewise(set, r, recordBytes, accountLinesOff);
#else
  const LabelFields& fields = Fields();
  // Room for the longest label and for the last field's 32 bytes put down after the others.
  char label[256];
  if (fields.room + 32 > sizeof label || recordBytes.size() < kRecordBytes ||
      !fields.wholeLoads) {
    AddLabelBytewise(set, r, recordBytes, accountLinesOff);
    return;
  }
  std::array<uint8_t, kLabelLines>& lengths = set.lengths[r];
  char* out = label;
  size_t n = 0;
  for (int f = accountLinesOff ? 3 : 2; f <= 6; ++f) {
    const char* field = recordBytes.data() + fields.offset[f];
    // The field's 32 bytes (the fields here are at most 30 wide and lie well inside the record)
    // upper-cased into the label at once; the blanks are found from a mask of the bytes.
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i beforeA = _mm_set1_epi8('a' - 1), afterZ = _mm_set1_epi8('z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    uint32_t inField = fields.width[f] >= 32 ? ~0u : (1u << fields.width[f]) - 1;
    uint32_t filled = 0;
    for (int half = 0; half < 2; ++half) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + 16 * half));
      __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmpgt_epi8(afterZ, v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * half),
                       _mm_sub_epi8(v, _mm_and_si128(lower, caseBit)));
      filled |= static_cast<uint32_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)) & 0xffff)
                << (16 * half);
    }
    filled &= inField;
    if (filled == 0) continue;
    int first = __builtin_ctz(filled), last = 31 - __builtin_clz(filled);
    size_t len = static_cast<size_t>(last - first + 1);
    if (first > 0) std::memmove(out, out + first, len);
    out += len;
    lengths[n++] = static_cast<uint8_t>(len);
    *out++ = '\r';
    *out++ = '\n';
  }
  for (; n < kLabelLines; ++n) {
    lengths[n] = 0;
    *out++ = '\r';
    *out++ = '\n';
  }
  set.text.append(label, static_cast<size_t>(out - label));
#endif
}

// Room for the labels of top records, the first (record 0) none.
void MakeRoom(LabelSet& set, int top) {
  set.start.assign(static_cast<size_t>(top) + 2, 0);
  set.lengths.assign(static_cast<size_t>(top) + 1, {});
}
}  // namespace

LabelLines MakeLabel(std::string_view recordBytes, bool accountLinesOff) {
  LabelSet set;
  MakeRoom(set, 1);
  AddLabel(set, 1, recordBytes, accountLinesOff);
  set.start[2] = static_cast<uint32_t>(set.text.size());
  return LabelOf(set, 1);
}

std::string_view LabelBytes(const LabelSet& set, int r) {
  if (r < 1 || static_cast<size_t>(r) + 1 >= set.start.size()) return {};
  size_t from = set.start[static_cast<size_t>(r)], to = set.start[static_cast<size_t>(r) + 1];
  return std::string_view(set.text).substr(from, to - from);
}

bool SameLabel(const LabelSet& set, int a, int b) {
  auto known = [&](int r) { return r >= 1 && static_cast<size_t>(r) < set.lengths.size(); };
  if (!known(a) || !known(b)) return false;
  // The line lengths first: labels of different customers mostly differ there already.
  return set.lengths[static_cast<size_t>(a)] == set.lengths[static_cast<size_t>(b)] &&
         LabelBytes(set, a) == LabelBytes(set, b);
}

LabelLines LabelOf(const LabelSet& set, int r) {
  LabelLines lines;
  std::string_view bytes = LabelBytes(set, r);
  if (bytes.empty()) return lines;
  size_t at = 0;
  for (int n = 0; n < kLabelLines; ++n) {
    size_t len = set.lengths[static_cast<size_t>(r)][static_cast<size_t>(n)];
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
  MakeRoom(set, top);
  // Room for the longest labels of all the marked records, so that the text is never moved.
  size_t marked = 0;
  for (int r = 1; r <= top; ++r) marked += IsMarked(flags, r) ? 1 : 0;
  set.text.reserve(marked * Fields().room);
  int next = 1;  // the first record whose start is not yet set
  auto startUpTo = [&](int r) {
    for (; next <= r; ++next)
      set.start[static_cast<size_t>(next)] = static_cast<uint32_t>(set.text.size());
  };
  ScanResult scan = WalkRecords(
      1, top,
      [&](const ScannedRecord& rec) {
        startUpTo(rec.number);
        AddLabel(set, static_cast<size_t>(rec.number), rec.bytes, accountLinesOff);
        return true;
      },
      [&flags](int r) { return IsMarked(flags, r); });
  startUpTo(top + 1);
  set.ok = scan.ok;
  set.error = scan.error;
  return set;
}
