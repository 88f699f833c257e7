/*
 * Checks the yes/no prompt from the outside: where its frame lands, which keys and clicks answer
 * it, and what leaves it asking. Input is queued on the scripted terminal before h.Run starts the
 * prompt, and h.Run returns false when the queue ends with the prompt still waiting. Screen cells
 * and played effects are then read back from the same harness.
 */
#include "console/yesno.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "support/harness.h"

TEST(YesNoPrompt, FrameAroundThePromptAtTheCursor) {
  Harness h;
  Locate(h.con, 12, 40);
  ShowCursor(h.con, true);
  h.term.Type("y");
  ASSERT_TRUE(h.Run([&] { YesNoPrompt(h.con); }));
  EXPECT_FALSE(CursorShown(h.con));
  EXPECT_EQ(h.Text(11, 39, 16), "\xC9" + std::string(14, '\xCD') + "\xBB");
  // The cursor column, 40, becomes the blank inside the frame, so the frame starts at 39, "(Y)es"
  // takes columns 41 to 45, the slash 47 and "(N)o" 49 to 52.
  EXPECT_EQ(h.Text(12, 39, 16), "\xBA (Y)es / (N)o \xBA");
  EXPECT_EQ(h.Text(13, 39, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
  EXPECT_EQ(h.Attr(11, 39), 5);
  EXPECT_EQ(h.Attr(13, 54), 5);
  EXPECT_EQ(CharAt(h.con, 12, 55), 0);
  EXPECT_EQ(CharAt(h.con, 14, 39), 0);
}

TEST(YesNoPrompt, KeysAndClicksOnTheWords) {
  struct Case {
    const char* name;
    std::function<void(ScriptedTerminal&)> script;
    int result;
    std::vector<int> effects;
  } cases[] = {
      {"click on (Y)es", [](ScriptedTerminal& t) { t.Click(12, 43); }, kYes, {}},
      {"first column of (Y)es", [](ScriptedTerminal& t) { t.Click(12, 41); }, kYes, {}},
      {"click at the end of (N)o", [](ScriptedTerminal& t) { t.Click(12, 54); }, kNo, {}},
      {"click on the slash", [](ScriptedTerminal& t) { t.Click(12, 47).Key(Key::Esc); },
       kCancelled, {}},
      {"click on the leading blank", [](ScriptedTerminal& t) { t.Click(12, 40).Key('n'); }, kNo,
       {}},
      {"click on another row", [](ScriptedTerminal& t) { t.Click(11, 43).Type("Y"); }, kYes, {}},
      {"y", [](ScriptedTerminal& t) { t.Type("y"); }, kYes, {}},
      {"N", [](ScriptedTerminal& t) { t.Type("N"); }, kNo, {}},
      {"x buzzes", [](ScriptedTerminal& t) { t.Type("x").Key(Key::Esc); }, kCancelled, {1}},
      {"an extended key buzzes", [](ScriptedTerminal& t) { t.Key(Key::Down).Type("y"); }, kYes,
       {1}},
      {"Esc", [](ScriptedTerminal& t) { t.Key(Key::Esc); }, kCancelled, {}},
  };
  for (const Case& k : cases) {
    Harness h;
    Locate(h.con, 12, 40);
    k.script(h.term);
    int result = 99;
    ASSERT_TRUE(h.Run([&] { result = YesNoPrompt(h.con); })) << k.name;
    // After a click on the slash, the Esc that follows must still decide the result; such a click
    // plays no effect, while a wrong key plays effect 1.
    EXPECT_EQ(result, k.result) << k.name;
    EXPECT_EQ(h.term.effectsPlayed, k.effects) << k.name;
  }
}

TEST(YesNoPrompt, ANonAnswerKeepsWaiting) {
  Harness h;
  Locate(h.con, 12, 40);
  h.term.Click(12, 47).Type("x");
  EXPECT_FALSE(h.Run([&] { YesNoPrompt(h.con); }));  // still asking when the script ends
}
