#include "kernels/labelbuild.h"

#include <algorithm>
#include <cstring>

#include "kernels/simd.h"
#include "kernels/targets.h"

namespace {
inline char Upper(char ch) {
  return static_cast<unsigned char>(ch - 'a') < 26u ? static_cast<char>(ch - 32) : ch;
}

#ifdef QUILLON_SIMD
// The SIMD twin (AVX2): a field's bytes upper-cased into the label 32 at a time (a-z only: a
// byte plus 0x1f lands below -102, as a signed byte, exactly for a-z), its blanks found from a
// mask of the bytes.

// The byte values the twin works with, made once per run of records.
struct Avx2Constants {
  __m256i bias, belowZ, caseBit, blank;
};
// 32 bytes from kFirstBytes + 32 - n keep the first n bytes of a line (0 <= n <= 32).
alignas(64) constexpr unsigned char kFirstBytes[64] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

QUILLON_INLINE_AVX2 __m256i UpperAvx2(__m256i v, const Avx2Constants& k) {
  __m256i lower = _mm256_cmpgt_epi8(k.belowZ, _mm256_add_epi8(v, k.bias));
  return _mm256_sub_epi8(v, _mm256_and_si256(lower, k.caseBit));
}

// v moved down by `into` bytes (below 16), zeros after it.
QUILLON_INLINE_AVX2 __m256i MovedDown(__m256i v, unsigned into) {
  const __m256i high = _mm256_permute2x128_si256(v, v, 0x81);
  switch (into) {
#define QUILLON_MOVED(n) \
  case n: return _mm256_alignr_epi8(high, v, n);
    QUILLON_MOVED(1) QUILLON_MOVED(2) QUILLON_MOVED(3) QUILLON_MOVED(4) QUILLON_MOVED(5)
    QUILLON_MOVED(6) QUILLON_MOVED(7) QUILLON_MOVED(8) QUILLON_MOVED(9) QUILLON_MOVED(10)
    QUILLON_MOVED(11) QUILLON_MOVED(12) QUILLON_MOVED(13) QUILLON_MOVED(14) QUILLON_MOVED(15)
#undef QUILLON_MOVED
    default: return v;
  }
}

// The field as the label's next line at out, when it is not empty, then CR LF; the line goes
// into the digest.
QUILLON_INLINE_AVX2 void PutLineAvx2(char*& out, const char* record, const LabelShape::Field& f,
                                     LabelPlace& place, size_t& n, __m256i& digest,
                                     const Avx2Constants& k) {
  const unsigned into = static_cast<unsigned>(f.at - f.loadAt);
  __m256i v = MovedDown(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(record + f.loadAt)), into);
  __m256i line = UpperAvx2(v, k);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), line);
  uint32_t filled = ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, k.blank)));
  const uint32_t inField = f.width >= 32 ? ~0u : (1u << f.width) - 1;
  filled &= inField;
  if (filled == 0) return;
  int first = __builtin_ctz(filled), last = 31 ^ __builtin_clz(filled);
  size_t len = static_cast<size_t>(last - first + 1);
  if (first > 0) {
    // Blanks before the text: it is put down again from where it begins.
    line = UpperAvx2(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(record + f.at + first)), k);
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

QUILLON_INLINE_AVX2 char* BuildLabelAvx2(const LabelShape& shape, char* out, LabelPlace& place,
                                         const char* record, const Avx2Constants& k) {
  __m256i digest = _mm256_setzero_si256();
  size_t n = 0;
  for (int f = 0; f < shape.fieldCount; ++f)
    PutLineAvx2(out, record, shape.fields[static_cast<size_t>(f)], place, n, digest, k);
  for (size_t e = n; e < static_cast<size_t>(kLabelLines); ++e) place.lengths[e] = 0;
  // The empty lines that make up six, at once.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_set1_epi16(static_cast<short>('\r' | '\n' << 8)));
  LabelDigestSum sum;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sum.word), digest);
  place.digest = LabelDigestValue(sum);
  return out + 2 * (kLabelLines - n);
}

QUILLON_TARGET_AVX2 void BuildLabelsAvx2(const LabelShape& shape, LabelBatch& run) {
  Avx2Constants k{_mm256_set1_epi8(0x1f), _mm256_set1_epi8(-102), _mm256_set1_epi8(0x20),
                  _mm256_set1_epi8(' ')};
  // Made once and kept in registers (left to itself the compiler makes them again per field).
  __asm__("" : "+x"(k.bias), "+x"(k.belowZ), "+x"(k.caseBit), "+x"(k.blank));
  // The run's parts in locals: the label bytes are written through a char pointer, which the
  // compiler must otherwise take to change them all.
  const int16_t* marks = run.marks;
  const int lastMarkable = run.lastMarkable;
  LabelPlace* places = run.places;
  char* const text = run.text;
  size_t textSize = run.textSize, toGo = run.left;
  const char* record = run.records;
  const size_t size = static_cast<size_t>(shape.recordBytes);
  for (int r = run.first; r <= run.last && toGo > 0; ++r, record += size) {
    if (r < 1 || r > lastMarkable || marks[r] == 0) continue;  // not marked
    LabelPlace& place = places[r];
    char* from = text + textSize;
    place.start = static_cast<uint32_t>(textSize);
    place.size = static_cast<uint16_t>(BuildLabelAvx2(shape, from, place, record, k) - from);
    textSize += place.size;
    --toGo;
  }
  run.textSize = textSize;
  run.left = toGo;
}
#endif
}  // namespace

void AddToLabelDigest(LabelDigestSum& sum, std::string_view line) {
  for (size_t from = 0; from < line.size(); from += 32) {
    unsigned char padded[32] = {};
    std::memcpy(padded, line.data() + from, std::min<size_t>(32, line.size() - from));
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, padded + 8 * k, 8);
      sum.word[k] ^= w;
    }
  }
}

uint32_t LabelDigestValue(const LabelDigestSum& sum) {
  auto turn = [](uint64_t x, int by) { return x << by | x >> (64 - by); };
  uint64_t x = sum.word[0] ^ turn(sum.word[1], 16) ^ turn(sum.word[2], 32) ^ turn(sum.word[3], 48);
  return static_cast<uint32_t>((x * 0x9e3779b97f4a7c15ull) >> 32);
}

LabelShape MakeLabelShape(int recordBytes, const int* at, const int* width, int count) {
  LabelShape shape;
  shape.recordBytes = recordBytes;
  shape.fieldCount = std::clamp(count, 0, kLabelLines - 1);
  shape.simdLoads = true;
  for (int k = 0; k < shape.fieldCount; ++k) {
    LabelShape::Field& f = shape.fields[static_cast<size_t>(k)];
    f.at = static_cast<uint16_t>(at[k]);
    f.width = static_cast<uint16_t>(width[k]);
    size_t from = f.at, lineEnd = (from + f.width + 63) & ~size_t{63};
    f.loadAt = static_cast<uint16_t>(from + 32 <= lineEnd ? from : lineEnd - 32);
    // The twin needs the field at most 32 bytes wide, whole in its load, less than 16 bytes
    // into it, and 32 bytes from anywhere in it inside the record.
    if (f.width > 32 || f.at < f.loadAt || f.at - f.loadAt >= 16 ||
        f.at + f.width > f.loadAt + 32 || f.at + f.width + 32 > recordBytes)
      shape.simdLoads = false;
  }
  return shape;
}

char* BuildLabelPlain(const LabelShape& shape, std::string_view record, LabelPlace& place,
                      char* out) {
  size_t n = 0;
  LabelDigestSum digest;
  for (int k = 0; k < shape.fieldCount; ++k) {
    const LabelShape::Field& f = shape.fields[static_cast<size_t>(k)];
    std::string_view raw = f.at < record.size() ? record.substr(f.at, f.width) : std::string_view();
    size_t from = 0, to = raw.size();
    while (to > from && raw[to - 1] == ' ') --to;
    while (from < to && raw[from] == ' ') ++from;
    if (from == to) continue;
    place.lengths[n++] = static_cast<uint8_t>(to - from);
    char* line = out;
    for (; from < to; ++from) *out++ = Upper(raw[from]);
    AddToLabelDigest(digest, std::string_view(line, static_cast<size_t>(out - line)));
    *out++ = '\r';
    *out++ = '\n';
  }
  for (; n < static_cast<size_t>(kLabelLines); ++n) {
    place.lengths[n] = 0;
    *out++ = '\r';
    *out++ = '\n';
  }
  place.digest = LabelDigestValue(digest);
  return out;
}

void BuildLabelsPlain(const LabelShape& shape, LabelBatch& run) {
  const char* record = run.records;
  const size_t size = static_cast<size_t>(shape.recordBytes);
  for (int r = run.first; r <= run.last && run.left > 0; ++r, record += size) {
    if (r < 1 || r > run.lastMarkable || run.marks[r] == 0) continue;  // not marked
    LabelPlace& place = run.places[r];
    char* from = run.text + run.textSize;
    place.start = static_cast<uint32_t>(run.textSize);
    place.size = static_cast<uint16_t>(
        BuildLabelPlain(shape, std::string_view(record, size), place, from) - from);
    run.textSize += place.size;
    --run.left;
  }
}

void BuildLabels(const LabelShape& shape, LabelBatch& run) {
#ifdef QUILLON_SIMD
  if (shape.simdLoads && ActiveSimd() >= Simd::kAvx2) {
    BuildLabelsAvx2(shape, run);
    return;
  }
#endif
  BuildLabelsPlain(shape, run);
}
