// F1, F5 and F8 from the main menu and from the screens behind it: the pop-up comes, and after
// it the interrupted screen is back cell for cell, cursor included.
#include "app/hotkeys.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "app/mainmenu.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "popups/store/helpfile.h"
#include "support/harness.h"

namespace {
struct Seen {
  std::array<uint8_t, kTextMemoryBytes> mem{};
  int row = 0, col = 0;
  bool cursor = false, insert = false;
  uint8_t attr = 0;
};

// Where two screens differ ("" when they do not): the first cell of text memory, or the cursor.
std::string Difference(const Seen& a, const Seen& b) {
  for (int i = 0; i < kTextMemoryBytes; ++i)
    if (a.mem[i] != b.mem[i])
      return "text memory byte " + std::to_string(i) + " (row " + std::to_string(i % 4096 / 160 + 1) +
             ", column " + std::to_string(i % 160 / 2 + 1) + ")";
  if (a.row != b.row || a.col != b.col) return "cursor place";
  if (a.cursor != b.cursor || a.insert != b.insert) return "cursor shown or shape";
  if (a.attr != b.attr) return "colours";
  return "";
}

struct MenuRun : Harness {
  MenuRun() {
    term.keepScreens = true;
    prog.settings.securityCode = "4321";
  }
  // The main menu pass driven by the keys until they run out; what the screen then is.
  Seen Pass(const std::function<void(ScriptedTerminal&)>& keys) {
    keys(term);
    Run([&] { MainMenuPass(prog); });
    Seen seen{TextMemoryOf(con),          CursorAt(con).row,      CursorAt(con).col,
              CursorShown(con), InsertCursorShown(con), PrintAttribute(con)};
    // The menu keeps the time of day on row 22 up to date, and the free memory on row 21 is
    // the system's: both may move while a pop-up is open.
    for (int col = 72; col <= 79; ++col) seen.mem[CellOffset(22, col)] = ' ';
    for (int col = 42; col <= 62; ++col) seen.mem[CellOffset(21, col)] = ' ';
    return seen;
  }
  void AddCustomer(const std::string& name) {
    CustomerRecord r = BlankRecord();
    Field(r, 1) = "01-15-93";
    Field(r, 2) = "32001";
    Field(r, 3) = name;
    prog.db.current = static_cast<int16_t>(prog.db.top + 1);
    prog.db.record = r;
    ASSERT_TRUE(WriteRecord(prog.db));
    prog.db.current = 0;
  }
  // Whether a screen shown during the run carried help page n's heading.
  bool HelpPageShown(int n) const {
    for (const std::string& s : term.screens)
      if (s.compare(0, 15, " QUILLON HELP  ") == 0 &&
          s.substr(64, 16).find("page " + std::to_string(n) + " ") != std::string::npos)
        return true;
    return false;
  }
};

void Nothing(ScriptedTerminal&) {}

TEST(HotKeys, F1OnTheMainMenuShowsTheHelpOfTheColumn) {
  struct Case {
    const char* name;
    std::function<void(ScriptedTerminal&)> keys;
    int page;
  } cases[] = {
      {"nothing chosen yet", Nothing, 0},
      {"Utils box open", [](ScriptedTerminal& t) { t.Alt('U'); }, 7},
      {"Look-up box open", [](ScriptedTerminal& t) { t.Key(Key::Right); }, 1},
      {"Exit box open", [](ScriptedTerminal& t) { t.Key(Key::Left); }, 10},
  };
  for (const Case& k : cases) {
    MenuRun plain;
    Seen without = plain.Pass(k.keys);
    MenuRun help;
    Seen with = help.Pass([&](ScriptedTerminal& t) {
      k.keys(t);
      t.Key(Key::F1).Key('x');
    });
    EXPECT_TRUE(help.HelpPageShown(k.page)) << k.name;
    EXPECT_EQ(Difference(with, without), "") << k.name;
    EXPECT_FALSE(help.folder.Exists("screen")) << k.name;
  }
}

TEST(HotKeys, F1InsideALookUpShowsPageOneAndGivesTheScreenBack) {
  auto toPrompt = [](ScriptedTerminal& t) { t.Alt('L').Key(Key::Enter).Type("SMI"); };
  auto toDisplay = [](ScriptedTerminal& t) { t.Alt('L').Key(Key::Enter).Type("SMI\r"); };
  for (auto keys : {std::function<void(ScriptedTerminal&)>(toPrompt),
                    std::function<void(ScriptedTerminal&)>(toDisplay)}) {
    MenuRun plain;
    plain.AddCustomer("SMITH, JOHN");
    Seen without = plain.Pass(keys);
    MenuRun help;
    help.AddCustomer("SMITH, JOHN");
    Seen with = help.Pass([&](ScriptedTerminal& t) {
      keys(t);
      t.Key(Key::F1).Key('x');
    });
    EXPECT_TRUE(help.HelpPageShown(1));
    EXPECT_EQ(Difference(with, without), "");
  }
  MenuRun display;
  display.AddCustomer("SMITH, JOHN");
  display.Pass(toDisplay);
  EXPECT_NE(ScreenText(display.con).find("RECORD #"), std::string::npos);
}

TEST(HotKeys, F1InsideTheRecordScreenShowsPageTwoAndKeepsTheFieldsCursor) {
  auto keys = [](ScriptedTerminal& t) { t.Alt('C').Key(Key::Enter).Type("01-02-"); };
  MenuRun plain;
  Seen without = plain.Pass(keys);
  MenuRun help;
  Seen with = help.Pass([&](ScriptedTerminal& t) {
    keys(t);
    t.Key(Key::F1).Key('x');
  });
  EXPECT_TRUE(help.HelpPageShown(2));
  EXPECT_EQ(Difference(with, without), "");
  EXPECT_TRUE(with.cursor);
}

TEST(HotKeys, KeysTypedBeforeTheHelpStillReachTheScreen) {
  MenuRun m;
  m.Pass([](ScriptedTerminal& t) { t.Alt('L').Key(Key::Enter); });
  // Two keys already in the buffer when F1 comes.
  PutKeyInBuffer(m.con, 'A');
  PutKeyInBuffer(m.con, 'B');
  m.term.Key(Key::F1).Key('x');
  m.Run([&] { PumpInput(m.con, true); });
  EXPECT_EQ(BufferedKeys(m.con), (std::deque<int>{'A', 'B'}));
}

TEST(HotKeys, F5InsideTheCalculatorActsOnceAfterItCloses) {
  MenuRun m;
  m.Pass([](ScriptedTerminal& t) { t.Key(Key::F5).Type("7").Key(Key::F5).Key(Key::Esc); });
  // The first calculator is closed and a fresh one is open: not a second one over the first,
  // which would give back the "7" now.
  EXPECT_EQ(m.Text(4 + 2, 35, 13), std::string(13, ' '));
  EXPECT_EQ(m.Text(4, 34, 14), "\xB5 Calculator \xC6");
  MenuRun plain;
  Seen without = plain.Pass(Nothing);
  MenuRun twice;
  Seen with = twice.Pass([](ScriptedTerminal& t) {
    t.Key(Key::F5).Type("7").Key(Key::F5).Key(Key::Esc).Key(Key::Esc);
  });
  EXPECT_EQ(Difference(with, without), "");
}

TEST(HotKeys, F5OverAHelpPageAndBothCloseBackToTheMenu) {
  MenuRun plain;
  Seen without = plain.Pass([](ScriptedTerminal& t) { t.Alt('U'); });
  MenuRun m;
  Seen with = m.Pass([](ScriptedTerminal& t) {
    t.Alt('U').Key(Key::F1).Key(Key::F5).Type("2+2\r").Key('q').Key('x');
  });
  bool both = false;
  for (const std::string& s : m.term.screens)
    both = both || (s.compare(0, 15, " QUILLON HELP  ") == 0 &&
                    s.find("\xB5 Calculator \xC6") != std::string::npos);
  EXPECT_TRUE(both);
  EXPECT_EQ(Difference(with, without), "");
}

TEST(HotKeys, F8OpensTheMemoPadAndTheMenuComesBack) {
  MenuRun plain;
  Seen without = plain.Pass(Nothing);
  MenuRun m;
  Seen with = m.Pass([](ScriptedTerminal& t) {
    t.Key(Key::F8).Key(Key::Enter).Type("call back").Key(Key::Esc).Key(Key::Enter).Key('x');
  });
  EXPECT_EQ(m.folder.Read("Memopad.pad"), "call back\r\n");
  EXPECT_EQ(Difference(with, without), "");
}

// F1 inside the calculator and inside the memo pad shows the page of their own keys, the
// innermost pop-up's when one is open over the other; a page of that name in the data folder
// wins; after the help the pop-up goes on and the menu comes back as it was.
TEST(HotKeys, F1InsideACalculatorOrTheMemoPadShowsItsOwnKeys) {
  struct Case {
    const char* name;
    std::function<void(ScriptedTerminal&)> keys;
    int page;
  } cases[] = {
      {"calculator", [](ScriptedTerminal& t) {
         t.Key(Key::F5).Type("2").Key(Key::F1).Key('x').Type("+2\r").Key('q');
       }, kCalculatorHelpPage},
      {"memo pad", [](ScriptedTerminal& t) {
         t.Key(Key::F8).Key(Key::Enter).Type("ab").Key(Key::F1).Key('x').Key(Key::Esc);
         t.Key(Key::Esc).Key('x');
       }, kMemoPadHelpPage},
      {"calculator over the memo pad", [](ScriptedTerminal& t) {
         t.Key(Key::F8).Key(Key::Enter).Key(Key::F5).Key(Key::F1).Key('x').Key(Key::Esc);
         t.Key(Key::Esc).Key(Key::Esc).Key('x');
       }, kCalculatorHelpPage},
  };
  for (const Case& k : cases) {
    MenuRun plain;
    Seen without = plain.Pass(Nothing);
    MenuRun help;
    Seen with = help.Pass(k.keys);
    EXPECT_TRUE(help.HelpPageShown(k.page)) << k.name;
    EXPECT_FALSE(help.HelpPageShown(0)) << k.name;
    EXPECT_EQ(Difference(with, without), "") << k.name;
    EXPECT_FALSE(help.folder.Exists("Memopad.pad")) << k.name;
  }
  // After the pop-up has closed, F1 is the menu's page again.
  MenuRun after;
  after.Pass([](ScriptedTerminal& t) { t.Key(Key::F5).Key(Key::Esc).Key(Key::F1).Key('x'); });
  EXPECT_TRUE(after.HelpPageShown(0));
  EXPECT_FALSE(after.HelpPageShown(kCalculatorHelpPage));
}

TEST(HotKeys, NothingIsTrappedBeforeTheFirstMainMenu) {
  MenuRun m;
  m.term.Key(Key::F1);
  m.Run([&] { PumpInput(m.con, true); });
  EXPECT_EQ(BufferedKeys(m.con), std::deque<int>{Key::F1});
}
}  // namespace
