#include "kernels/foldedsearch.h"

#include <gtest/gtest.h>

#include <string>

#include "kernels/simd.h"

namespace {
struct Case {
  const char* what;
  std::string hay;   // the bytes looked through
  size_t foldedEnd;  // bytes before this are taken upper-cased
  std::string text;  // upper-cased, as typed texts are
  bool found;
};

// Bytes of blanks with `text` at `at`.
std::string Blanks(size_t n, size_t at = 0, const std::string& text = "") {
  std::string s(n, ' ');
  s.replace(at, text.size(), text);
  return s;
}

const Case kCases[] = {
    {"at the start", Blanks(40, 0, "abc 12"), 40, "ABC 12", true},
    {"at the last place it fits", Blanks(700, 694, "#19-b"), 700, "#19-B", true},
    {"one place short of the end", Blanks(700, 696, "#19-b"), 700, "#19-B", false},
    {"small letters past the folded end keep their case", Blanks(100, 80, "smith"), 60, "SMITH",
     false},
    {"capitals past the folded end", Blanks(100, 80, "SMITH"), 60, "SMITH", true},
    {"across the folded end", Blanks(100, 58, "abcd"), 60, "ABcd", true},
    {"across the folded end, wrong case", Blanks(100, 58, "abcd"), 60, "ABCD", false},
    {"a byte above 127 is left alone", Blanks(90, 70, "caf\x82"), 90, "CAF\x82", true},
    {"... and not folded", Blanks(90, 70, "caf\x82"), 90, "CAF\xa2", false},
    {"marks that differ from letters by the case bit", Blanks(80, 10, "`{@["), 80, "@[`{",
     false},
    {"marks themselves", Blanks(80, 10, "`{@["), 80, "`{@[", true},
    {"the text longer than the bytes", Blanks(5, 0, "abcde"), 5, "ABCDEF", false},
    {"an empty text is found everywhere", Blanks(70), 70, "", true},
    {"blanks", Blanks(70, 3, "x"), 70, "   ", true},
    {"first and last characters only", Blanks(200, 100, "a  z a1z"), 200, "A1Z", true},
    {"many candidates, one match", std::string(300, 'a') + "ab", 302, "AB", true},
    {"many candidates, no match", std::string(300, 'a'), 300, "AB", false},
    {"past 64 bytes, in the tail of a 64-byte step", Blanks(130, 127, "xyz"), 130, "XYZ", true},
    {"a single field", Blanks(19, 2, "Jones"), 19, "JONES", true},
    {"digits at both ends, small letters between", Blanks(90, 40, "2ab-4"), 90, "2AB-4", true},
    {"digits at both ends, bytes that differ from them by the case bit",
     Blanks(90, 40, "\x12" "17-555-123\x14"), 90, "217-555-1234", false},
    {"a letter first, a digit last", Blanks(90, 70, "b12"), 90, "B12", true},
    {"a digit first, a letter last", Blanks(90, 70, "1-z"), 90, "1-Z", true},
    {"a digit last, and its byte less the case bit", Blanks(90, 70, "b1\x12"), 90, "B12", false},
};

// The bytes of a case with bytes after them that hold the text again: no variant may find
// the text there, past the end it is given.
std::string WithTextAfter(const Case& c) {
  return c.hay + c.text + std::string(64, ' ');
}
}  // namespace

// Every case through every SIMD variant the processor has and the plain function itself.
TEST(FoldedSearch, EveryVariantGivesTheTableAnswer) {
  for (Simd variant : SimdVariants()) {
    ScopedSimd use(variant);
    for (const Case& c : kCases) {
      std::string bytes = WithTextAfter(c);
      FoldedText f = PrepareFoldedText(c.text);
      EXPECT_EQ(FindFolded(f, bytes.data(), c.hay.size(), bytes.size(), c.foldedEnd), c.found)
          << SimdName(variant) << ": " << c.what;
      // Too little to read past the end for the SIMD twins: the plain way, same answer.
      EXPECT_EQ(FindFolded(f, bytes.data(), c.hay.size(), c.hay.size(), c.foldedEnd), c.found)
          << SimdName(variant) << ", nothing to read past the end: " << c.what;
    }
  }
  for (const Case& c : kCases)
    EXPECT_EQ(FindFoldedPlain(PrepareFoldedText(c.text), c.hay.data(), c.hay.size(), c.foldedEnd),
              c.found)
        << "plain: " << c.what;
}

// A narrower variant can be asked for; one the processor lacks is never taken.
TEST(FoldedSearch, TheSwitchNeverGoesPastTheProcessor) {
  EXPECT_EQ(SimdVariants().front(), Simd::kPlain);
  EXPECT_EQ(SimdVariants().back(), ProcessorSimd());
  {
    ScopedSimd use(Simd::kAvx512);
    EXPECT_EQ(ActiveSimd(), ProcessorSimd());
  }
  {
    ScopedSimd use(Simd::kPlain);
    EXPECT_EQ(ActiveSimd(), Simd::kPlain);
  }
  EXPECT_EQ(ActiveSimd(), ProcessorSimd());
#ifdef QUILLON_PLAIN
  EXPECT_EQ(ProcessorSimd(), Simd::kPlain);
#endif
}
