#include "kernels/foldedsearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernels/simd.h"
#include "kernels/targets.h"

namespace {
// a-z to A-Z, nothing else.
inline unsigned char Upper(unsigned char ch) {
  return static_cast<unsigned char>(ch - 'a') < 26u ? static_cast<unsigned char>(ch - 32) : ch;
}

bool IsLetter(unsigned char ch) { return ch >= 'A' && ch <= 'Z'; }

bool MatchesAt(const FoldedText& f, const unsigned char* h, size_t start, size_t foldedEnd) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(f.text.data());
  for (size_t j = 0; j < f.text.size(); ++j) {
    size_t p = start + j;
    unsigned char ch = p < foldedEnd ? Upper(h[p]) : h[p];
    if (ch != t[j]) return false;
  }
  return true;
}

// The text at the anchor found at p, if the text fits there.
bool CandidateMatches(const FoldedText& f, const unsigned char* h, size_t n, size_t p,
                      size_t foldedEnd) {
  if (p < f.anchor) return false;
  size_t start = p - f.anchor;
  return start + f.text.size() <= n && MatchesAt(f, h, start, foldedEnd);
}

// Every place in h[from, to) holding ch, in order, until one starts a match.
bool AnyCandidate(const FoldedText& f, const unsigned char* h, size_t n, size_t from, size_t to,
                  unsigned char ch, size_t foldedEnd) {
  if (to - from <= 64) {
    // A single field: looked through in place, cheaper than a call per place found.
    for (size_t p = from; p < to; ++p)
      if (h[p] == ch && CandidateMatches(f, h, n, p, foldedEnd)) return true;
    return false;
  }
  const void* at;
  while (from < to && (at = std::memchr(h + from, ch, to - from)) != nullptr) {
    size_t p = static_cast<size_t>(static_cast<const unsigned char*>(at) - h);
    if (CandidateMatches(f, h, n, p, foldedEnd)) return true;
    from = p + 1;
  }
  return false;
}

#ifdef QUILLON_SIMD
// The SIMD twins, where at least n + 31 bytes can be read from hay (`readable`): places are
// kept as candidates only where both the text's first and its last character stand (either
// case for a letter), 64 or 32 places at a time, and the text is compared at those alone. A
// byte with its 0x20 bit set stands for both cases of a letter at once (and for a few other
// bytes too, which the comparison then turns down).

// True when the text stands at one of the places from i that the candidates' bits name.
inline bool MatchAmong(const FoldedText& f, const unsigned char* h, size_t i,
                       uint64_t candidates, size_t foldedEnd) {
  for (; candidates != 0; candidates &= candidates - 1)
    if (MatchesAt(f, h, i + static_cast<size_t>(__builtin_ctzll(candidates)), foldedEnd))
      return true;
  return false;
}

QUILLON_INLINE_AVX2 uint32_t CandidatesAt(const unsigned char* h, size_t i, size_t m,
                                          __m256i caseBit, __m256i first, __m256i last) {
  __m256i a = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i)), caseBit);
  __m256i b = _mm256_or_si256(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + m - 1)), caseBit);
  return static_cast<uint32_t>(_mm256_movemask_epi8(
      _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
}

// AVX2: 64 places at a time as two 32-byte compares, then 32 at a time up to the end.
QUILLON_TARGET_AVX2 bool FindFoldedAvx2(const FoldedText& f, const char* hay, size_t n,
                                        size_t readable, size_t foldedEnd) {
  size_t m = f.text.size();
  const unsigned char* h = reinterpret_cast<const unsigned char*>(hay);
  const __m256i caseBit = _mm256_set1_epi8(0x20);
  const __m256i first = _mm256_set1_epi8(static_cast<char>(f.text[0] | 0x20));
  const __m256i last = _mm256_set1_epi8(static_cast<char>(f.text[m - 1] | 0x20));
  const size_t starts = n - m + 1;  // the places the text can begin
  size_t i = 0;
  for (; i + 64 <= starts && i + m + 63 <= readable; i += 64) {
    uint64_t candidates = CandidatesAt(h, i, m, caseBit, first, last) |
                          uint64_t{CandidatesAt(h, i + 32, m, caseBit, first, last)} << 32;
    if (candidates != 0 && MatchAmong(f, h, i, candidates, foldedEnd)) return true;
  }
  for (; i < starts; i += 32) {
    uint32_t candidates = CandidatesAt(h, i, m, caseBit, first, last);
    if (starts - i < 32) candidates &= (1u << (starts - i)) - 1;
    if (candidates != 0 && MatchAmong(f, h, i, candidates, foldedEnd)) return true;
  }
  return false;
}

// AVX-512: 64 places at a time, the candidates of the first character making the mask under
// which those of the last are looked for; the places short of a whole 64 at the end are read
// through a mask, which reads nothing outside the text's reach.
QUILLON_TARGET_AVX512 bool FindFoldedAvx512(const FoldedText& f, const char* hay, size_t n,
                                            size_t readable, size_t foldedEnd) {
  size_t m = f.text.size();
  const unsigned char* h = reinterpret_cast<const unsigned char*>(hay);
  const __m512i caseBit = _mm512_set1_epi8(0x20);
  const __m512i first = _mm512_set1_epi8(static_cast<char>(f.text[0] | 0x20));
  const __m512i last = _mm512_set1_epi8(static_cast<char>(f.text[m - 1] | 0x20));
  const size_t starts = n - m + 1;  // the places the text can begin
  size_t i = 0;
  for (; i + 64 <= starts && i + m + 63 <= readable; i += 64) {
    __m512i a = _mm512_or_si512(_mm512_loadu_si512(h + i), caseBit);
    __m512i b = _mm512_or_si512(_mm512_loadu_si512(h + i + m - 1), caseBit);
    uint64_t candidates =
        _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(a, first), b, last);
    if (candidates != 0 && MatchAmong(f, h, i, candidates, foldedEnd)) return true;
  }
  for (; i < starts; i += 64) {
    size_t left = starts - i;
    __mmask64 within = left >= 64 ? ~__mmask64{0} : (__mmask64{1} << left) - 1;
    __m512i a = _mm512_or_si512(_mm512_maskz_loadu_epi8(within, h + i), caseBit);
    __m512i b = _mm512_or_si512(_mm512_maskz_loadu_epi8(within, h + i + m - 1), caseBit);
    uint64_t candidates =
        _mm512_mask_cmpeq_epi8_mask(_mm512_mask_cmpeq_epi8_mask(within, a, first), b, last);
    if (candidates != 0 && MatchAmong(f, h, i, candidates, foldedEnd)) return true;
  }
  return false;
}
#endif
}  // namespace

FoldedText PrepareFoldedText(std::string_view text) {
  FoldedText f;
  f.text = text;
  bool found = false;
  for (size_t j = 0; j < text.size(); ++j) {
    unsigned char ch = static_cast<unsigned char>(text[j]);
    if (ch != ' ' && !IsLetter(ch)) {
      f.anchor = j;  // the last digit or mark
      found = true;
    }
  }
  for (size_t j = 0; !found && j < text.size(); ++j) {
    if (text[j] != ' ') {
      f.anchor = j;
      found = true;
    }
  }
  return f;
}

bool FindFoldedPlain(const FoldedText& f, const char* hay, size_t n, size_t foldedEnd) {
  size_t m = f.text.size();
  if (m == 0) return true;
  if (m > n) return false;
  const unsigned char* h = reinterpret_cast<const unsigned char*>(hay);
  unsigned char capital = static_cast<unsigned char>(f.text[f.anchor]);
  if (AnyCandidate(f, h, n, 0, n, capital, foldedEnd)) return true;
  // A capital letter also matches its small letter where the bytes are folded.
  return IsLetter(capital) &&
         AnyCandidate(f, h, n, 0, std::min(n, foldedEnd),
                      static_cast<unsigned char>(capital + 32), foldedEnd);
}

bool FindFolded(const FoldedText& f, const char* hay, size_t n, size_t readable,
                size_t foldedEnd) {
#ifdef QUILLON_SIMD
  size_t m = f.text.size();
  if (m > 0 && m <= n && readable >= n + 31) {
    // (A single field, shorter than one 64-byte vector, is looked through as fast 32 at a
    // time.)
    switch (ActiveSimd()) {
      case Simd::kAvx512:
        if (n >= 64) return FindFoldedAvx512(f, hay, n, readable, foldedEnd);
        return FindFoldedAvx2(f, hay, n, readable, foldedEnd);
      case Simd::kAvx2: return FindFoldedAvx2(f, hay, n, readable, foldedEnd);
      default: break;
    }
  }
#endif
  (void)readable;
  return FindFoldedPlain(f, hay, n, foldedEnd);
}
