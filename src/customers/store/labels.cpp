#include "customers/store/labels.h"

#include <algorithm>
#include <cstring>


#include "console/format.h"
#include "console/widesteps.h"
#include "customers/store/recordscan.h"

namespace {
constexpr int kLabelKeyBytes = 4;  // the two-letter key and two bytes of the account number
// The fields a label is made of: ACCOUNT #, NAME, COMPANY NAME, ADDRESS and CITY,ST,ZIP.
constexpr int kFirstLabelField = 2, kLastLabelField = 6;
constexpr size_t FieldAt(int f) { return static_cast<size_t>(kFieldOffsets[f - 1]); }
constexpr size_t WidthOf(int f) { return static_cast<size_t>(kFieldWidths[f - 1]); }

// The room the longest label takes: the fields at full width, each line with its CR LF.
constexpr size_t kLabelRoom = [] {
  size_t room = 2 * kLabelLines;
  for (int f = kFirstLabelField; f <= kLastLabelField; ++f) room += WidthOf(f);
  return room;
}();
// A label is put together 32 bytes of a field at a time: up to that many bytes past its end
// may be written over.
constexpr size_t kLabelSpill = 32;
// Where a field's 32 bytes are loaded from: the field's start, or, where 32 bytes from there
// would reach into a memory line that holds nothing of the field, 32 bytes back from the end of
// the field's last line (the field then lies that much into the load). The label fields end
// two lines into the record, so each label costs the walk two lines from memory, not three.
constexpr size_t LoadAt(int f) {
  size_t at = FieldAt(f), lineEnd = (at + WidthOf(f) + 63) & ~size_t{63};
  return at + 32 <= lineEnd ? at : lineEnd - 32;
}
// The bytes of a record a label is made from, its fields' 32-byte loads included.
constexpr RecordSpan kLabelSpan{static_cast<int>(FieldAt(kFirstLabelField)), [] {
                                  size_t to = 0;
                                  for (int f = kFirstLabelField; f <= kLastLabelField; ++f)
                                    to = std::max(to, LoadAt(f) + 32);
                                  return static_cast<int>(to);
                                }()};
// Every field is at most 32 bytes wide, lies whole in its load, less than 16 bytes into it,
// and 32 bytes from anywhere in it lie inside the record.
constexpr bool kWholeFieldLoads = [] {
  for (int f = kFirstLabelField; f <= kLastLabelField; ++f)
    if (WidthOf(f) > 32 || FieldAt(f) - LoadAt(f) >= 16 ||
        FieldAt(f) + WidthOf(f) > LoadAt(f) + 32 ||
        FieldAt(f) + WidthOf(f) + 32 > static_cast<size_t>(kRecordBytes))
      return false;
  return true;
}();

inline char Upper(char ch) {
  return static_cast<unsigned char>(ch - 'a') < 26u ? static_cast<char>(ch - 32) : ch;
}

// ---- The digest of a label ----------------------------------------------------------------
// Each line with text zero-padded to 32 bytes and taken as four 64-bit words; word k of every
// line goes into accumulator k, and the four are then mixed into 32 bits. (The wide steps
// below keep the four accumulators in one register.) Labels with the same lines have the same
// digest; labels that differ almost always differ in it too, and where they do not (the same
// lines in another order, say) the print loop compares their bytes.
struct DigestSum {
  uint64_t word[4] = {0, 0, 0, 0};
};

void AddToDigest(DigestSum& d, std::string_view line) {
  for (size_t from = 0; from < line.size(); from += 32) {
    unsigned char padded[32] = {};
    std::memcpy(padded, line.data() + from, std::min<size_t>(32, line.size() - from));
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, padded + 8 * k, 8);
      d.word[k] ^= w;
    }
  }
}

uint32_t DigestOf(const DigestSum& d) {
  auto turn = [](uint64_t x, int by) { return x << by | x >> (64 - by); };
  uint64_t x = d.word[0] ^ turn(d.word[1], 16) ^ turn(d.word[2], 32) ^ turn(d.word[3], 48);
  return static_cast<uint32_t>((x * 0x9e3779b97f4a7c15ull) >> 32);
}

// ---- Putting a label together -------------------------------------------------------------
// Record r's label put together one byte at a time at out (processors without the wide
// steps, records given short); returns its end.
char* AddLabelBytewise(char* out, LabelPlace& place, std::string_view recordBytes,
                       bool accountLinesOff) {
  size_t n = 0;
  DigestSum digest;
  for (int f = accountLinesOff ? kFirstLabelField + 1 : kFirstLabelField; f <= kLastLabelField;
       ++f) {
    std::string_view raw = RawField(recordBytes, f);
    size_t from = 0, to = raw.size();
    while (to > from && raw[to - 1] == ' ') --to;
    while (from < to && raw[from] == ' ') ++from;
    if (from == to) continue;
    place.lengths[n++] = static_cast<uint8_t>(to - from);
    char* line = out;
    for (; from < to; ++from) *out++ = Upper(raw[from]);
    AddToDigest(digest, std::string_view(line, static_cast<size_t>(out - line)));
    *out++ = '\r';
    *out++ = '\n';
  }
  for (; n < kLabelLines; ++n) {
    place.lengths[n] = 0;
    *out++ = '\r';
    *out++ = '\n';
  }
  place.digest = DigestOf(digest);
  return out;
}

template <bool AccountOff>
char* AddLabelBytes(char* out, LabelPlace& place, const char* record) {
  return AddLabelBytewise(out, place, std::string_view(record, kRecordBytes), AccountOff);
}

// A label of `size` bytes just put at the end of the set's text, at its place.
inline void Placed(LabelSet& set, LabelPlace& place, ptrdiff_t size) {
  place.start = static_cast<uint32_t>(set.textSize);
  place.size = static_cast<uint16_t>(size);
  set.textSize += place.size;
}

#if QUILLON_HAS_WIDE_STEPS
// The same steps 32 bytes at a time, on processors that have the wide vector steps: a field's
// bytes upper-cased into the label at once (a-z only: a byte plus 0x1f lands below -102, as a
// signed byte, exactly for a-z), its blanks found from a mask of the bytes.

// The byte values the wide steps work with, made once per run of records.
struct WideConstants {
  __m256i bias, belowZ, caseBit, blank;
};
// 32 bytes from kFirstBytes + 32 - n keep the first n bytes of a line (0 <= n <= 32).
alignas(64) constexpr unsigned char kFirstBytes[64] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

QUILLON_WIDE_INLINE __m256i UpperWide(__m256i v, const WideConstants& k) {
  __m256i lower = _mm256_cmpgt_epi8(k.belowZ, _mm256_add_epi8(v, k.bias));
  return _mm256_sub_epi8(v, _mm256_and_si256(lower, k.caseBit));
}

// Field F as the label's next line at out, when it is not empty, then CR LF; the line goes
// into the digest.
template <int F>
QUILLON_WIDE_INLINE void PutLineWide(char*& out, const char* record, LabelPlace& place,
                                     size_t& n, __m256i& digest, const WideConstants& k) {
  static_assert(kWholeFieldLoads, "every label field is loaded whole");
  constexpr size_t at = FieldAt(F), width = WidthOf(F), into = at - LoadAt(F);
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(record + LoadAt(F)));
  if constexpr (into > 0) {
    // The field moved down to the load's first byte, zeros after it.
    v = _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, static_cast<int>(into));
  }
  __m256i line = UpperWide(v, k);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), line);
  uint32_t filled = ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, k.blank)));
  constexpr uint32_t inField = width >= 32 ? ~0u : (1u << width) - 1;
  filled &= inField;
  if (filled == 0) return;
  int first = __builtin_ctz(filled), last = 31 ^ __builtin_clz(filled);
  size_t len = static_cast<size_t>(last - first + 1);
  if (first > 0) {
    // Blanks before the text: it is put down again from where it begins.
    line = UpperWide(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(record + at + first)), k);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), line);
  }
  __m256i text = _mm256_and_si256(
      line, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirstBytes + 32 - len)));
  digest = _mm256_xor_si256(digest, text);
  out += len;
  place.lengths[n++] = static_cast<uint8_t>(len);
  std::memcpy(out, "\r\n", 2);
  out += 2;
}

QUILLON_WIDE_INLINE WideConstants MakeWideConstants() {
  WideConstants k{_mm256_set1_epi8(0x1f), _mm256_set1_epi8(-102), _mm256_set1_epi8(0x20),
                  _mm256_set1_epi8(' ')};
  // Made once and kept in registers (left to itself the compiler makes them again per field).
  __asm__("" : "+x"(k.bias), "+x"(k.belowZ), "+x"(k.caseBit), "+x"(k.blank));
  return k;
}

template <bool AccountOff>
QUILLON_WIDE_INLINE char* AddLabelWide(char* out, LabelPlace& place, const char* record,
                                       const WideConstants& k) {
  __m256i digest = _mm256_setzero_si256();
  size_t n = 0;
  if constexpr (!AccountOff) PutLineWide<kFirstLabelField>(out, record, place, n, digest, k);
  PutLineWide<kFirstLabelField + 1>(out, record, place, n, digest, k);
  PutLineWide<kFirstLabelField + 2>(out, record, place, n, digest, k);
  PutLineWide<kFirstLabelField + 3>(out, record, place, n, digest, k);
  PutLineWide<kFirstLabelField + 4>(out, record, place, n, digest, k);
  static_assert(kFirstLabelField + 4 == kLastLabelField, "five label fields");
  // The empty lines that make up six (their lengths are 0 already), at once.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_set1_epi16(static_cast<short>('\r' | '\n' << 8)));
  DigestSum sum;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sum.word), digest);
  place.digest = DigestOf(sum);
  return out + 2 * (kLabelLines - n);
}

template <bool AccountOff>
QUILLON_WIDE void AddRunWide(LabelSet& set, const MatchFlags& flags, const RecordScan& scan,
                             const ScannedRun& run, size_t& left) {
  const WideConstants k = MakeWideConstants();
  const char* record = run.bytes;
  // AskAhead's work for the label fields' lines, with what it looks up taken out of the loop.
  const int askUpTo = AskableUpTo(scan, run);
  const size_t aheadBytes = static_cast<size_t>(scan.ahead) * kRecordBytes;
  // The set's and the marks' parts in locals: the label bytes are written through a char
  // pointer, which the compiler must otherwise take to change them all.
  const int16_t* marks = flags.data();
  const int lastMarkable = static_cast<int>(flags.size()) - 1;
  LabelPlace* places = set.places.data();
  char* const text = set.text.get();
  size_t textSize = set.textSize, toGo = left;
  for (int r = run.first; r <= run.last && toGo > 0; ++r, record += kRecordBytes) {
    if (r <= askUpTo) {
      for (size_t line = kLabelSpan.from & ~63; line < static_cast<size_t>(kLabelSpan.to);
           line += 64)
        AskForMemory(record + aheadBytes + line);
    }
    if (r < 1 || r > lastMarkable || marks[r] == 0) continue;  // not marked
    LabelPlace& place = places[r];
    char* from = text + textSize;
    place.start = static_cast<uint32_t>(textSize);
    place.size = static_cast<uint16_t>(AddLabelWide<AccountOff>(from, place, record, k) - from);
    textSize += place.size;
    --toGo;
  }
  set.textSize = textSize;
  left = toGo;
}
#endif

// The same loop as AddRunWide's (which is compiled for the wide steps as a whole, its label
// steps inlined into it), a label at a time byte by byte.
template <bool AccountOff>
void AddRunBytewise(LabelSet& set, const MatchFlags& flags, const RecordScan& scan,
                    const ScannedRun& run, size_t& left) {
  const char* record = run.bytes;
  for (int r = run.first; r <= run.last && left > 0; ++r, record += kRecordBytes) {
    AskAhead(scan, r);
    if (!IsMarked(flags, r)) continue;
    LabelPlace& place = set.places[static_cast<size_t>(r)];
    char* from = set.text.get() + set.textSize;
    Placed(set, place, AddLabelBytes<AccountOff>(from, place, record) - from);
    --left;
  }
}

// How the labels of the marked records of a run of records are put together (at most `left`
// of them, which counts them down): whole fields at a time where the processor allows, byte by
// byte otherwise.
using RunMaker = void (*)(LabelSet& set, const MatchFlags& flags, const RecordScan& scan,
                          const ScannedRun& run, size_t& left);
RunMaker ChooseRunMaker(bool accountLinesOff) {
#if QUILLON_HAS_WIDE_STEPS
  if (HasWideSteps()) return accountLinesOff ? AddRunWide<true> : AddRunWide<false>;
#endif
  return accountLinesOff ? AddRunBytewise<true> : AddRunBytewise<false>;
}

// Room for the labels of up to `labels` records among records 1..top.
void MakeRoom(LabelSet& set, int top, size_t labels) {
  set.places.assign(static_cast<size_t>(top) + 1, LabelPlace{});
  set.text.reset(new char[labels * kLabelRoom + kLabelSpill]);
  set.textSize = 0;
}

}  // namespace

LabelLines MakeLabel(std::string_view recordBytes, bool accountLinesOff) {
  LabelSet set;
  MakeRoom(set, 1, 1);
  if (recordBytes.size() >= static_cast<size_t>(kRecordBytes)) {
    MatchFlags marked(2, -1);
    RecordScan none;
    size_t left = 1;
    ChooseRunMaker(accountLinesOff)(set, marked, none, ScannedRun{1, 1, recordBytes.data(), true},
                                    left);
  } else {
    LabelPlace& place = set.places[1];
    place.size = static_cast<uint16_t>(
        AddLabelBytewise(set.text.get(), place, recordBytes, accountLinesOff) - set.text.get());
  }
  return LabelOf(set, 1);
}

uint32_t LabelDigest(const LabelLines& lines) {
  DigestSum digest;
  for (const std::string& line : lines)
    if (!line.empty()) AddToDigest(digest, line);
  return DigestOf(digest);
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
  RunMaker addRun = ChooseRunMaker(accountLinesOff);
  RecordScan scan;
  if (OpenRecordScan(scan, 1, top, [&flags](int r) { return IsMarked(flags, r); }, kRecordFile,
                     kLabelSpan)) {
    ScannedRun run;
    size_t left = marked;
    while (left > 0 && NextRecordRun(scan, run)) addRun(set, flags, scan, run, left);
  }
  set.ok = scan.error.empty();
  set.error = scan.error;
  return set;
}
