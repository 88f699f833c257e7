/*
 * Shows help pages over a patterned screen and checks where a page comes from and that the closing
 * key puts the covered screen back. HelpRun sets the screen, cursor and colour and records the
 * text memory. The tests then write any page files and queue a key before they call Shown, which
 * returns the screen as it stood while the page waited. A usable file in the data folder comes
 * before the built-in page.
 */
#include "popups/screens/help.h"

#include <gtest/gtest.h>

#include <array>

#include "console/embedded_screens.h"
#include "console/keys.h"
#include "console/palette.h"
#include "support/harness.h"

namespace {
struct HelpRun : Harness {
  std::array<uint8_t, kTextMemoryBytes> before{};
  HelpRun() {
    FillPattern(con);
    Locate(con, 9, 17);
    ShowCursor(con, true);
    SetInsertCursor(con, true);
    SetColour(con, kYellow, kBlue);
    // Taken after the pattern and the settings above and before a page is shown, so it is the
    // state that closing the page must restore.
    before = TextMemoryOf(con);
    term.keepScreens = true;
  }
  // Shows the page and keeps what the window showed while it waited for the key.
  std::string Shown(int page) {
    Run([&] { ShowHelp(con, page); });
    return term.screens.empty() ? "" : term.screens.back();
  }
};

// Builds a page file: a seven-byte header ending in the length, low byte first (16384 gives 00 40
// in hex), then character and attribute bytes in turn. bodyBytes and length are separate, so a
// header can promise more than follows it.
std::string Image(char fill, size_t bodyBytes = 16384, size_t length = 16384) {
  std::string s = {'\xFD', '\x00', '\xB8', '\x00', '\x00', static_cast<char>(length & 0xFF),
                   static_cast<char>(length >> 8)};
  for (size_t i = 0; i < bodyBytes; ++i) s += (i % 2 == 0) ? fill : '\x07';
  return s;
}

TEST(ShowHelp, TheBuiltInPageAndTheScreenUnderneathBackAfterAKey) {
  HelpRun h;
  h.term.Key('x');
  std::string shown = h.Shown(7);
  EXPECT_EQ(shown.substr(0, 50), " QUILLON HELP  \xFA  UTILS: SETTINGS AND HOUSEKEEPING");
  EXPECT_NE(shown.find(" Press Any Key To Continue... "), std::string::npos);
  EXPECT_TRUE(TextMemoryOf(h.con) == h.before);
  EXPECT_EQ(CursorAt(h.con).row, 9);
  EXPECT_EQ(CursorAt(h.con).col, 17);
  EXPECT_TRUE(CursorShown(h.con));
  EXPECT_TRUE(InsertCursorShown(h.con));
  EXPECT_EQ(PrintAttribute(h.con), MakeAttribute(14, 1));
}

TEST(ShowHelp, TheScreenUnderneathIsKeptInMemoryNotInAFile) {
  HelpRun h;
  h.folder.Write("screen", "the user's own file");
  h.term.Key('x');
  h.Shown(0);
  EXPECT_EQ(h.folder.Read("screen"), "the user's own file");
  HelpRun k;
  k.term.Key('x');
  k.Shown(0);
  EXPECT_FALSE(k.folder.Exists("screen"));
}

TEST(ShowHelp, APageInTheDataFolderWins) {
  HelpRun h;
  h.folder.Write("help4.hlp", Image('Q'));
  h.term.Key('x');
  std::string shown = h.Shown(4);
  EXPECT_EQ(shown.substr(0, 10), "QQQQQQQQQQ");
  EXPECT_TRUE(TextMemoryOf(h.con) == h.before);
}

// The pages of the calculator's and the memo pad's own keys are built in, and a file of the
// same name in the data folder wins over them as over the menu's pages.
TEST(ShowHelp, ThePopUpsPagesAreBuiltInAndAFileOfTheirNameWins) {
  struct Case {
    int page;
    std::string heading;
  } cases[] = {{11, " QUILLON HELP  \xFA  THE CALCULATOR (F5)"},
               {12, " QUILLON HELP  \xFA  THE MEMO PAD (F8)"}};
  for (const Case& k : cases) {
    HelpRun h;
    h.term.Key('x');
    std::string shown = h.Shown(k.page);
    EXPECT_EQ(shown.substr(0, k.heading.size()), k.heading) << k.page;
    EXPECT_EQ(shown.substr(72, 8), "page " + std::to_string(k.page) + " ") << k.page;
    EXPECT_TRUE(TextMemoryOf(h.con) == h.before);
    HelpRun f;
    f.folder.Write("help" + std::to_string(k.page) + ".hlp", Image('Q'));
    f.term.Key('x');
    EXPECT_EQ(f.Shown(k.page).substr(0, 10), "QQQQQQQQQQ") << k.page;
  }
}

// What the built-in pages say of the batch statements and of Alt-C and Alt-R.
TEST(ShowHelp, TheBuiltInPagesSayWhereTheirRulesHold) {
  struct Case {
    int page;
    // The rows of a captured screen are joined with a separator between them, so a phrase in says
    // has to lie within one row of the page.
    std::string says, never;
  } cases[] = {
      {9, "one for every customer who", "last search with money owed"},
      {3, "The batch statements go to every customer who owes money.",
       "the batch statements and the ledger's"},
      {0, "In a one-line field (the look-up name, a search text, the",
       "Ctrl-End clears to the end, Alt-C clears all,"},
  };
  for (const Case& k : cases) {
    HelpRun h;
    h.term.Key('x');
    std::string shown = h.Shown(k.page);
    EXPECT_NE(shown.find(k.says), std::string::npos) << k.page;
    EXPECT_EQ(shown.find(k.never), std::string::npos) << k.page;
  }
}

TEST(ShowHelp, ADamagedPageInTheDataFolderGivesTheBuiltInOneAndSaysSo) {
  // The first header promises 16384 bytes but 1000 follow, the second is true to its 100 bytes but
  // too short for a page, and the third has no header.
  for (const std::string& damaged : {Image('Q', 1000), Image('Q', 100, 100), std::string("junk")}) {
    HelpRun h;
    h.folder.Write("help4.hlp", damaged);
    h.term.Key('x');
    std::string shown = h.Shown(4);
    EXPECT_EQ(shown.substr(0, 15), " QUILLON HELP  ");
    // A captured row takes 81 characters, 80 cells and a separator, so row 25 starts at 24 * 81 =
    // 1944.
    std::string row25 = shown.substr(24 * 81, 80);
    EXPECT_EQ(row25.substr(0, 25), " help4.hlp here not used:");
    EXPECT_TRUE(TextMemoryOf(h.con) == h.before);
  }
}

TEST(ShowHelp, APageThatIsNowhereIsANotice) {
  HelpRun h;
  h.term.Key('x');
  // Page 13 is neither built in nor in the folder; the notice waits for a key like a page does.
  std::string shown = h.Shown(13);
  EXPECT_NE(shown.find("Help page 13 (help13.hlp) is not available."), std::string::npos);
  EXPECT_TRUE(TextMemoryOf(h.con) == h.before);
}
}  // namespace
