#include "console/keys.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/palette.h"
#include "support/harness.h"

namespace {
// A scripted terminal that lets the test act each time the program asks for input.
class ActingTerminal : public ScriptedTerminal {
 public:
  bool Read(TermEvent& ev, int timeoutMs) override {
    if (timeoutMs <= 0 && onRead) onRead(++reads);
    if (timeoutMs == 0 && script.empty() && idleWhenDry) return false;
    return ScriptedTerminal::Read(ev, timeoutMs);
  }
  bool idleWhenDry = false;  // a poll of an empty script finds nothing instead of ending
  int reads = 0;
  std::function<void(int)> onRead;
};

void TypeAhead(Console& c, std::initializer_list<int> keys) {
  for (int k : keys) PutKeyInBuffer(c, k);
}
}  // namespace

TEST(WaitKeyOrClick, TypeAheadIsThrownAway) {
  Harness h;
  TypeAhead(h.con, {'a', Key::F3});
  KeyBufferState typing = KeepKeyBuffer(h.con);
  typing.typing = "rest";
  PutBackKeyBuffer(h.con, typing);
  h.term.Key('c');
  int key = 0;
  ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(h.con); }));
  EXPECT_EQ(key, 'c');
  EXPECT_TRUE(KeyBufferEmpty(h.con));
  EXPECT_TRUE(SoftKeyTyping(h.con).empty());
}

TEST(WaitKeyOrClick, AClickGivesItsButtonAndCell) {
  struct Case {
    int button, code;
  } cases[] = {{1, Key::MouseLeft}, {2, Key::MouseRight}, {3, Key::MouseMiddle}};
  for (const Case& k : cases) {
    Harness h;
    h.term.Click(7, 33, k.button);
    int key = 0, row = 0, col = 0;
    ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(h.con, row, col); }));
    EXPECT_EQ(key, k.code);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 33);
  }
  // Without a mouse, clicks never happen.
  Harness h;
  SetMousePresent(h.con, false);
  h.term.Click(7, 33).Key('k');
  int key = 0;
  ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(h.con); }));
  EXPECT_EQ(key, 'k');
}

TEST(WaitKeyOrClick, AButtonHeldWhenCalledCountsOnlyAfterItsRelease) {
  Harness h;
  h.term.Press(2, 2);
  int key = 0, row = 0, col = 0;
  ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(h.con, row, col); }));  // that press is a click
  h.term.Move(3, 3).Release(3, 3).Click(9, 40);
  ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(h.con, row, col); }));
  EXPECT_EQ(key, Key::MouseLeft);
  EXPECT_EQ(row, 9);
  EXPECT_EQ(col, 40);
}

TEST(WaitKeyOrClick, LeftAndRightTogetherGiveNothingUntilOneIsReleased) {
  Harness h;
  ActingTerminal term;
  SetTerminal(h.con, &term);
  // Both buttons go down between two looks at the mouse; then the left one comes up.
  term.onRead = [&](int n) {
    if (n == 1) {
      MouseState held = MouseNow(h.con);
      held.buttons = 3;
      PutBackMouse(h.con, held);
    }
  };
  term.Move(5, 6).Move(5, 7).Release(5, 7, 1);
  int key = 0, row = 0, col = 0;
  ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(h.con, row, col); }));
  EXPECT_EQ(key, Key::MouseRight);
  EXPECT_EQ(col, 7);
  EXPECT_TRUE(term.script.empty());
}

TEST(SoftKeys, TypeTheirTextOneCharacterAtATimeWhereKeysAreReadAsText) {
  Harness h;
  SetSoftKey(h.con, 2, ShortDateText(h.con.clock) + "\r");
  h.term.Key(Key::F2).Key('z').Key(Key::Up).Key(Key::F7);
  std::string typed;
  std::vector<std::string> keys;
  ASSERT_TRUE(h.Run([&] {
    for (int i = 0; i < 12; ++i) keys.push_back(WaitKeyText(h.con));
  }));
  for (int i = 0; i < 9; ++i) typed += keys[static_cast<size_t>(i)];
  EXPECT_EQ(typed, "12-20-26\r");
  EXPECT_EQ(keys[9], "z");
  EXPECT_EQ(keys[10], std::string("\0H", 2));  // Up: scan code 72
  EXPECT_EQ(keys[11], std::string("\0A", 2));  // F7 has no text

  // The key waits that read KeyCodes see the function key itself.
  h.term.Key(Key::F2);
  int key = 0;
  ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(h.con); }));
  EXPECT_EQ(key, Key::F2);
  EXPECT_TRUE(SoftKeyTyping(h.con).empty());
}

TEST(SoftKeys, InkeyTextIsEmptyWhenNothingWaitsAndKeyWaitingOnlyPeeks) {
  Harness h;
  ActingTerminal term;
  term.idleWhenDry = true;
  SetTerminal(h.con, &term);
  EXPECT_EQ(InkeyText(h.con), "");
  EXPECT_EQ(KeyWaiting(h.con), 0);
  term.Key('q');
  EXPECT_EQ(InkeyText(h.con), "q");
  EXPECT_EQ(InkeyText(h.con), "");
  term.Key(Key::Esc);
  EXPECT_EQ(KeyWaiting(h.con), Key::Esc);  // left in the buffer
  EXPECT_EQ(KeyWaiting(h.con), Key::Esc);
  EXPECT_EQ(InkeyText(h.con), "\x1b");
}

TEST(TrappedKeys, RunTheirHandlerInsteadOfReachingTheScreen) {
  Harness h;
  Console& c = h.con;
  std::string log;
  int f1Runs = 0;
  SetTrap(c, kTrapF1, [&] {
    log += "[";
    Locate(c, 20, 20);
    SetColour(c, kBrightWhite, kRed);
    SetScrollBand(c, 5, 6);
    if (++f1Runs == 1) log += WaitKeyText(c);  // F1 again (held) and F5 come in meanwhile
    log += "]";
  });
  SetTrap(c, kTrapF5, [&] { log += "5"; });
  EnableTraps(c, true);
  h.term.Key(Key::F1).Key(Key::F1).Key(Key::F5).Key('q').Key('b');
  SetColour(c, kYellow, kBlue);
  SetScrollBand(c, 2, 22);
  Locate(c, 3, 4);
  std::string got;
  ASSERT_TRUE(h.Run([&] { got = WaitKeyText(c); }));
  EXPECT_EQ(got, "b");
  EXPECT_EQ(log, "[5q][]");  // the held F1 ran once, after the first returned
  EXPECT_EQ(CursorAt(c).row, 3);
  EXPECT_EQ(CursorAt(c).col, 4);
  EXPECT_EQ(PrintAttribute(c), 0x1E);  // colours and scroll band of the interrupted screen
  EXPECT_EQ(CurrentScrollBand(c).top, 2);
  EXPECT_EQ(CurrentScrollBand(c).bottom, 22);
  EXPECT_FALSE(TrapRunning(c, kTrapF1));

  // Switched off, the key reaches the screen like any other.
  EnableTraps(c, false);
  h.term.Key(Key::F5);
  int key = 0;
  ASSERT_TRUE(h.Run([&] { key = WaitKeyOrClick(c); }));
  EXPECT_EQ(key, Key::F5);
  EXPECT_EQ(log, "[5q][]");
}

// The screen a pop-up gives back is shown at once, while the interrupted screen still waits.
TEST(TrappedKeys, TheScreenUnderAPopUpIsShownAsSoonAsItReturns) {
  Harness h;
  Console& c = h.con;
  h.term.keepScreens = true;
  PutTextAt(c, "under", 1, 1, 7);
  SetTrap(c, kTrapF1, [&] {
    PutTextAt(c, "popup", 1, 1, 7);
    Flush(c);
    PutTextAt(c, "under", 1, 1, 7);
  });
  EnableTraps(c, true);
  h.term.Key(Key::F1);
  EXPECT_FALSE(h.Run([&] { WaitKeyOrClick(c); }));
  ASSERT_FALSE(h.term.screens.empty());
  EXPECT_EQ(h.term.screens.back().substr(0, 5), "under");
}
