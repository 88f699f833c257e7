#include "customers/store/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/widesteps.h"
#include "customers/store/recordscan.h"

namespace {
constexpr size_t kJoinedEnd = 736;        // fields 1-36: bytes 0-735; the sales-tax texts follow
constexpr size_t kCustomerDataEnd = 616;  // fields 1-20: bytes 0-615

// a-z to A-Z, nothing else (as the record reads back from disk).
inline unsigned char Upper(unsigned char ch) {
  return static_cast<unsigned char>(ch - 'a') < 26u ? static_cast<unsigned char>(ch - 32) : ch;
}

// Finds the search text in a record's bytes as stored, as if the bytes before `foldedEnd` had
// been upper-cased first (fields 1-20 read back upper-cased; the invoice slots keep their
// case), without copying or upper-casing the record. The bytes are scanned for one character
// of the text, its anchor (a digit or mark rather than a letter, never a blank: records are
// mostly blanks), 16 bytes at a time where the machine can, and only where the anchor is
// found is the whole text compared. Searching every record of a large file so costs little
// more than reading it.
struct TextFinder {
  std::string_view text;
  size_t anchor = 0;  // position of the anchor character in the text
};

bool IsLetter(unsigned char ch) { return ch >= 'A' && ch <= 'Z'; }

void PrepareFinder(TextFinder& f, std::string_view text) {
  f.text = text;
  f.anchor = 0;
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
}

bool MatchesAt(const TextFinder& f, const unsigned char* h, size_t start, size_t foldedEnd) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(f.text.data());
  for (size_t j = 0; j < f.text.size(); ++j) {
    size_t p = start + j;
    unsigned char ch = p < foldedEnd ? Upper(h[p]) : h[p];
    if (ch != t[j]) return false;
  }
  return true;
}

// The text at the anchor found at p, if the text fits there.
bool CandidateMatches(const TextFinder& f, const unsigned char* h, size_t n, size_t p,
                      size_t foldedEnd) {
  if (p < f.anchor) return false;
  size_t start = p - f.anchor;
  return start + f.text.size() <= n && MatchesAt(f, h, start, foldedEnd);
}

// Every place in h[from, to) holding ch, in order, until one starts a match.
bool AnyCandidate(const TextFinder& f, const unsigned char* h, size_t n, size_t from, size_t to,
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

bool Contains(const TextFinder& f, const char* hay, size_t n, size_t foldedEnd) {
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

#if QUILLON_HAS_WIDE_STEPS
// The same with the wide steps, where at least n + 31 bytes can be read from hay (`readable`):
// places are kept as candidates only where both the text's first and its last character stand
// (either case for a letter), 64 or 32 places at a time, and the text is compared at those
// alone. A byte with its 0x20 bit set stands for both cases of a letter at once (and for a
// few other bytes too, which the comparison then turns down).
// True when the text stands at one of the places from i that the candidates' bits name.
inline bool MatchAmong(const TextFinder& f, const unsigned char* h, size_t i, uint64_t candidates,
                       size_t foldedEnd) {
  for (; candidates != 0; candidates &= candidates - 1)
    if (MatchesAt(f, h, i + static_cast<size_t>(__builtin_ctzll(candidates)), foldedEnd))
      return true;
  return false;
}

QUILLON_WIDE_INLINE uint32_t CandidatesAt(const unsigned char* h, size_t i, size_t m,
                                          __m256i caseBit, __m256i first, __m256i last) {
  __m256i a = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i)), caseBit);
  __m256i b = _mm256_or_si256(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + m - 1)), caseBit);
  return static_cast<uint32_t>(_mm256_movemask_epi8(
      _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
}

QUILLON_WIDE bool ContainsWide(const TextFinder& f, const char* hay, size_t n, size_t readable,
                               size_t foldedEnd) {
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
#endif

// The widest steps the record tests may take (see LimitSearchSteps).
int searchSteps = 2;

#if QUILLON_HAS_WIDE_STEPS
// The same 64 places at a time with the processor's mask steps, where it has them: the
// candidates of the first character make the mask under which those of the last are looked
// for, and the places short of a whole 64 at the end are read through a mask, which reads
// nothing outside the text's reach.
QUILLON_WIDEST bool ContainsWider(const TextFinder& f, const char* hay, size_t n, size_t readable,
                                  size_t foldedEnd) {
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

// Contains for bytes of which `readable` (at least n) can be read.
bool ContainsIn(const TextFinder& f, const char* hay, size_t n, size_t readable,
                size_t foldedEnd) {
#if QUILLON_HAS_WIDE_STEPS
  size_t m = f.text.size();
  if (m > 0 && m <= n && readable >= n + 31) {
    // (A single field, shorter than one wide step, is looked through as fast 32 at a time.)
    if (searchSteps >= 2 && n >= 64 && HasWidestSteps())
      return ContainsWider(f, hay, n, readable, foldedEnd);
    if (searchSteps >= 1 && HasWideSteps()) return ContainsWide(f, hay, n, readable, foldedEnd);
  }
#endif
  (void)readable;
  return Contains(f, hay, n, foldedEnd);
}

bool EqualsUpper(const char* field, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (Upper(static_cast<unsigned char>(field[i])) != static_cast<unsigned char>(text[i]))
      return false;
  return true;
}

// The record test with the field's place in the record and the finder worked out once for a
// whole search.
struct PreparedTest {
  bool allFields = false;
  size_t offset = 0, width = 0;
  DateMode mode = DateMode::kText;
  TextFinder finder;
};

PreparedTest Prepare(const SearchCriteria& criteria) {
  PreparedTest t;
  PrepareFinder(t.finder, criteria.text);
  t.allFields = criteria.field <= 0 || criteria.field > 20;
  if (!t.allFields) {
    t.offset = static_cast<size_t>(FieldOffset(criteria.field));
    t.width = static_cast<size_t>(FieldWidth(criteria.field));
    if (criteria.field == 1) t.mode = criteria.dateMode;
  }
  return t;
}

// The bytes of each record the test looks at (with the wide steps' reach past the field).
RecordSpan LookedAt(const PreparedTest& t) {
  if (t.allFields) return RecordSpan{0, static_cast<int>(kJoinedEnd) + 31};
  return RecordSpan{static_cast<int>(t.offset), static_cast<int>(t.offset + t.width) + 31};
}

bool Matches(std::string_view bytes, const PreparedTest& t) {
  if (bytes.size() < static_cast<size_t>(kRecordBytes)) return false;
  if (t.allFields)
    return ContainsIn(t.finder, bytes.data(), kJoinedEnd, bytes.size(), kCustomerDataEnd);
  const char* field = bytes.data() + t.offset;
  std::string_view text = t.finder.text;
  switch (t.mode) {
    case DateMode::kMonth: return text.size() == 2 && EqualsUpper(field, text);
    case DateMode::kYear: return text.size() == 2 && EqualsUpper(field + t.width - 2, text);
    default: return ContainsIn(t.finder, field, t.width, bytes.size() - t.offset, t.width);
  }
}

void SetFlag(MatchFlags& flags, int r, bool marked) {
  if (r >= 1 && static_cast<size_t>(r) < flags.size())
    flags[static_cast<size_t>(r)] = marked ? -1 : 0;
}

int WithinFlags(const MatchFlags& flags, int top) {
  return std::clamp<int>(top, 0, static_cast<int>(flags.size()) - 1);
}
}  // namespace

void LimitSearchSteps(int widest) { searchSteps = widest; }

bool RecordMatches(std::string_view bytes, const SearchCriteria& criteria) {
  return Matches(bytes, Prepare(criteria));
}

SearchRun PlainSearch(MatchFlags& flags, int top, const SearchCriteria& criteria,
                      const SearchStep& step) {
  SearchRun run;
  top = WithinFlags(flags, top);
  PreparedTest test = Prepare(criteria);
  ScanResult scan = WalkRecordRuns(
      1, top,
      [&](int r, std::string_view bytes) {
        bool hit = Matches(bytes, test);
        SetFlag(flags, r, hit);
        if (hit) ++run.matches;
        run.examined = r;
        return step(r, run.matches, hit);
      },
      {}, kRecordFile, LookedAt(test));
  for (int r = run.examined + 1; r <= top; ++r) SetFlag(flags, r, false);
  run.stopped = scan.stopped;
  run.ok = scan.ok;
  run.error = scan.error;
  return run;
}

SearchRun CrossSearch(MatchFlags& flags, int top, const SearchCriteria& criteria,
                      const SearchStep& step) {
  SearchRun run;
  top = WithinFlags(flags, top);
  PreparedTest test = Prepare(criteria);
  ScanResult scan = WalkRecordRuns(
      1, top,
      [&](int r, std::string_view bytes) {
        bool hit = Matches(bytes, test);
        SetFlag(flags, r, hit);
        if (hit) ++run.matches;
        ++run.examined;
        return step(r, run.matches, hit);
      },
      [&flags](int r) { return IsMarked(flags, r); }, kRecordFile, LookedAt(test));
  run.stopped = scan.stopped;
  run.ok = scan.ok;
  run.error = scan.error;
  return run;
}
