/*
 * Checks how a help page is numbered, named, validated and found. A page is a seven-byte header
 * followed by screen data, and HelpImageProblem returns an empty string for a usable one.
 * FindHelpPage prefers a usable file in the data folder to the built-in page, so the lookup tests
 * make a TempFolder before they call it.
 */
#include "popups/store/helpfile.h"

#include <gtest/gtest.h>

#include "console/embedded_screens.h"
#include "support/harness.h"

namespace {
std::vector<uint8_t> Image(size_t length, size_t bodyBytes, uint8_t fill = 'x') {
  // The length goes in bytes 5 and 6, low byte first: 16384 is 0x4000, stored as 0x00, 0x40. It is
  // separate from bodyBytes so that a header can disagree with its data.
  std::vector<uint8_t> v = {0xFD, 0x00, 0xB8, 0x00, 0x00, static_cast<uint8_t>(length & 0xFF),
                            static_cast<uint8_t>(length >> 8)};
  v.resize(7 + bodyBytes, fill);
  return v;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(HelpPages, PageNumberOfTheMenuColumn) {
  EXPECT_EQ(HelpPageNumber(0, 0), 0);
  EXPECT_EQ(HelpPageNumber(7, 3), 7);
  EXPECT_EQ(HelpPageNumber(1, 1), 1);
  EXPECT_EQ(HelpPageNumber(2, 1), 2);
  // The second argument decides here: 2 gives page 2 with 1 above, but page 0 with 0.
  EXPECT_EQ(HelpPageNumber(2, 0), 0);
  EXPECT_EQ(HelpPageNumber(10, 0), 10);
  EXPECT_EQ(HelpPageNumber(11, 1), 0);
  EXPECT_EQ(HelpFileName(10), "help10.hlp");
}

TEST(HelpPages, EveryPageIsBuiltInWhole) {
  for (int page = 0; page < kHelpPages; ++page) {
    const std::vector<uint8_t>* image = EmbeddedScreen(HelpFileName(page));
    ASSERT_NE(image, nullptr) << page;
    EXPECT_EQ(HelpImageProblem(*image), "") << page;
    EXPECT_EQ(image->size(), 16391u);
  }
}

TEST(HelpPages, WhatIsNotAWholePage) {
  EXPECT_EQ(HelpImageProblem(Image(4000, 4000)), "");
  EXPECT_EQ(HelpImageProblem(Image(16384, 16384)), "");
  EXPECT_NE(HelpImageProblem(Image(16384, 16000)), "");  // the length field claims more
  EXPECT_NE(HelpImageProblem(Image(3998, 3998)), "");    // less than a screen
  EXPECT_NE(HelpImageProblem({}), "");
  // Ends before the length field, so there is no length to compare.
  EXPECT_NE(HelpImageProblem({0xFD, 0, 0}), "");
  std::vector<uint8_t> wrongMark = Image(4000, 4000);
  wrongMark[0] = 0xFE;
  EXPECT_NE(HelpImageProblem(wrongMark), "");
}

TEST(HelpPages, TheDataFolderWinsWhenItsFileIsWhole) {
  TempFolder folder;
  folder.Write("help3.hlp", Bytes(Image(4000, 4000, 'Q')));
  HelpPage h = FindHelpPage(3);
  EXPECT_EQ(h.source, HelpSource::kDataFolder);
  EXPECT_EQ(h.image[7], 'Q');
  EXPECT_EQ(h.folderProblem, "");
}

TEST(HelpPages, ADamagedFileGivesTheBuiltInPageAndTheReason) {
  TempFolder folder;
  folder.Write("help3.hlp", Bytes(Image(16384, 100)));
  HelpPage h = FindHelpPage(3);
  EXPECT_EQ(h.source, HelpSource::kBuiltIn);
  EXPECT_EQ(h.image, *EmbeddedScreen("help3.hlp"));
  EXPECT_NE(h.folderProblem, "");
  EXPECT_EQ(FindHelpPage(4).folderProblem, "");  // no file at all: nothing to say
}

TEST(HelpPages, APageWithNoFileAnywhereIsNone) {
  TempFolder folder;
  EXPECT_EQ(FindHelpPage(13).source, HelpSource::kNone);
}
}  // namespace
