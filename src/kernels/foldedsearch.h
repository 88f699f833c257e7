// The folded text search: is a text in a run of bytes, where the bytes before a given end are
// taken as if a-z were upper-cased (the customer fields that read back upper-cased) and the
// rest as they stand, without copying or upper-casing the bytes. A plain function and its
// SIMD twins (kernels/simd.h), which give the same answer for every text and every bytes.
#pragma once

#include <cstddef>
#include <string_view>

// A text prepared for searching: typed texts are upper-cased already.
struct FoldedText {
  std::string_view text;  // not owned: it must outlive the searches
  size_t anchor = 0;      // the character the plain search looks for first (see below)
};
// The plain search looks for one character of the text, its anchor (a digit or mark rather
// than a letter, never a blank: records are mostly blanks), and compares the whole text only
// where the anchor stands.
FoldedText PrepareFoldedText(std::string_view text);

// True when the text stands in hay[0, n) with hay[0, foldedEnd) folded. `readable` bytes from
// hay may be read (at least n): the SIMD twins need n + 31 and otherwise leave the search to
// the plain function. An empty text is found everywhere.
bool FindFolded(const FoldedText& f, const char* hay, size_t n, size_t readable,
                size_t foldedEnd);

// The plain function, a byte at a time (memchr for the anchor in long runs).
bool FindFoldedPlain(const FoldedText& f, const char* hay, size_t n, size_t foldedEnd);
