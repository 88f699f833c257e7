// How the pull-down menu waits: it sleeps until input or the clock's next second instead of
// polling, and a right button whose release never comes cannot hold it.
#include <gtest/gtest.h>

#include <vector>

#include "app/mainmenu.h"
#include "app/menu.h"
#include "console/keys.h"
#include "support/harness.h"

namespace {
// A terminal that answers every wait with nothing until it has been asked a number of times,
// then with Esc, and remembers how long each wait was allowed to last.
class IdleTerminal : public Terminal {
 public:
  void Present(const Console&) override {}
  bool Read(TermEvent& ev, int timeoutMs) override {
    waits.push_back(timeoutMs);
    if (waits.size() < 40) return false;
    ev.kind = TermEvent::Key;
    ev.key = Key::Esc;
    return true;
  }
  void Beep() override {}
  bool HasMouse() const override { return true; }
  bool HasColour() const override { return true; }
  std::vector<int> waits;
};
}  // namespace

TEST(MenuWaits, AnIdleMenuSleepsUntilTheNextSecondInsteadOfPolling) {
  Program prog;
  IdleTerminal term;
  SetTerminal(prog.con, &term);
  SetMousePresent(prog.con, true);  // the real clock: the waits are the terminal's to take
  MenuState st;
  PaintMainScreen(prog);
  MenuTable m = MainMenuTable(prog);
  PullDownMenu(prog.con, m, st);
  EXPECT_EQ(st.key, "\x1b");
  ASSERT_GE(term.waits.size(), 40u);
  for (int ms : term.waits) {
    EXPECT_GT(ms, 0);  // never a poll that returns at once
    EXPECT_LE(ms, 1000);
  }
}

TEST(MenuWaits, ARightPressWithoutItsReleaseEndsAtTheNextKeyOrReport) {
  for (int next : {0, 1}) {
    Harness h;
    h.term.Alt('u').Press(12, 40, 2);
    if (next == 0) h.term.Key('x');
    else h.term.Move(13, 41);  // the release never comes; something else does
    MenuState st;
    PaintMainScreen(h.prog);
    MenuTable m = MainMenuTable(h.prog);
    ASSERT_TRUE(h.Run([&] { PullDownMenu(h.con, m, st); })) << next;
    EXPECT_EQ(st.key, "\x1b");
  }
}
