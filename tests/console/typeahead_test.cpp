// Keys typed ahead: thrown away where the system throws them away (a wait for a key or a
// click), kept while they are typed into a field, cut short when a paste overruns a line; and
// what a security code left in the input buffers overwritten.
#include <gtest/gtest.h>

#include <algorithm>

#include "console/keyparse.h"
#include "console/keys.h"
#include "console/txtin.h"
#include "support/harness.h"

TEST(TypeAhead, AWaitForAKeyDropsWhatHadAlreadyArrivedButNotWhatComesLater) {
  struct Case {
    const char* burst;  // arrived with the key before the wait
    const char* later;  // typed once the wait had begun
    int key;            // what the wait returns
  } cases[] = {
      {"lec", "q", 'q'},
      {"", "q", 'q'},
      {"\x1b\r ", "x", 'x'},
  };
  for (const Case& k : cases) {
    Harness h;
    h.term.Key('a').Burst(k.burst).Type(k.later);
    EXPECT_EQ(NextKeyOrClick(h.con), 'a');
    EXPECT_EQ(WaitKeyOrClick(h.con), k.key) << k.burst;
  }
  // A mouse report among the dropped keys still counts: the button is known to be held.
  Harness m;
  m.term.Key('a');
  m.term.Press(5, 5);
  m.term.script.back().arrived = true;
  m.term.Release(5, 5).Key('z');
  EXPECT_EQ(NextKeyOrClick(m.con), 'a');
  EXPECT_EQ(WaitKeyOrClick(m.con), 'z');  // held when the wait began: counts only once released
}

TEST(TypeAhead, KeysTypedFastIntoAFieldAreAllKept) {
  Harness h;
  Locate(h.con, 5, 10);
  h.term.Key('O').Burst("KAFOR ELEC\r");
  std::string text;
  int exitCode = -1;
  ASSERT_TRUE(h.Run([&] { TextField(h.con, text, 20, {.upperCase = true}, exitCode, 7); }));
  EXPECT_EQ(text, "OKAFOR ELEC");
  // What was typed before the field came up is not the field's.
  Harness before;
  PutKeyInBuffer(before.con, 'x');
  PutKeyInBuffer(before.con, 'y');
  before.term.Type("ab\r");
  text.clear();
  ASSERT_TRUE(before.Run([&] { TextField(before.con, text, 20, {}, exitCode, 7); }));
  EXPECT_EQ(text, "ab");
}

TEST(TypeAhead, ALongPasteIntoALineSoundsOnceAndDropsItsRest) {
  Harness h;
  std::string paste(255 + 400, 'p');
  h.term.Key('p').Burst(paste.substr(1)).Type("\r");
  std::string line;
  const double start = h.con.clock.virtualSeconds;
  ASSERT_TRUE(h.Run([&] { line = LineEntry(h.con, ""); }));
  EXPECT_EQ(line, std::string(255, 'p'));
  EXPECT_EQ(std::count(h.term.effectsPlayed.begin(), h.term.effectsPlayed.end(), -1), 1);
  EXPECT_LT(h.con.clock.virtualSeconds - start, 1.0);  // one tune's pause, not 400 of them
  // Typed one by one after the line is full, each extra key is refused on its own.
  Harness slow;
  slow.term.Type(std::string(257, 's')).Type("\r");
  ASSERT_TRUE(slow.Run([&] { line = LineEntry(slow.con, ""); }));
  EXPECT_EQ(line, std::string(255, 's'));
  EXPECT_EQ(std::count(slow.term.effectsPlayed.begin(), slow.term.effectsPlayed.end(), -1), 2);
}

TEST(TypeAhead, AHiddenEntryLeavesNothingOfTheCodeInTheKeyParser) {
  KeyParser p;
  p.pending.reserve(64);
  FeedKeyBytes(p, "Zq9#W");
  FeedKeyBytes(p, "x\r\x1b[");  // the code, Enter, and the start of a sequence still open
  TermEvent ev;
  std::string taken;
  while (TakeKeyEvent(p, ev)) taken += static_cast<char>(ev.key);
  EXPECT_EQ(taken, "Zq9#Wx\r");
  WipeKeyParser(p);
  EXPECT_EQ(p.pending, "\x1b[");  // what is still undecided stays
  // The buffer behind the pending bytes holds nothing of what was typed.
  const char* store = p.pending.data();
  std::string behind(store + p.pending.size() + 1, p.pending.capacity() - p.pending.size() - 1);
  EXPECT_EQ(behind.find_first_not_of('\0'), std::string::npos);
}
