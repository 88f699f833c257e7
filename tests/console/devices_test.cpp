/*
 * Checks how long sound effects last and what they ring, then which menu colours follow from the
 * adapter and the command line. Time is read from the console's virtual clock and sound from the
 * terminal's counters, so each case takes a fresh Harness to start from zero. The adapter has to
 * be set before ChooseMenuColours, which decides by it.
 */
#include "console/devices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "console/keys.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// Reads the five menu parts in enum order, which is also the order of the values in the two
// schemes below.
std::vector<int> Colours(const Console& c) {
  std::vector<int> colours;
  for (int i = 0; i < 5; ++i) colours.push_back(MenuColour(c, static_cast<MenuPart>(i)));
  return colours;
}
const std::vector<int> kColourScheme = {48, 49, 48, 52, 31};
const std::vector<int> kMonoScheme = {112, 112, 112, 112, 15};
}  // namespace

TEST(PlayEffect, NumbersOutside1To10AreSilentAndInstant) {
  // The -1 here is an effect number and plays nothing; in effectsPlayed the same value marks the
  // error tune.
  for (int effect : {0, 11, -1}) {
    Harness h;
    double before = h.con.clock.virtualSeconds;
    PlayEffect(h.con, effect);
    EXPECT_EQ(h.con.clock.virtualSeconds, before) << effect;
    EXPECT_EQ(h.term.bells, 0) << effect;
    EXPECT_TRUE(h.term.effectsPlayed.empty()) << effect;
  }
}

TEST(PlayEffect, EffectsLastAsLongAsTheirNotes) {
  struct Case {
    int effect, ticks, bells;
  } cases[] = {{1, 5, 1}, {2, 5, 1}, {3, 5, 0}, {6, 4, 0}, {7, 10, 0}, {8, 8, 0}, {10, 7, 0}};
  for (const Case& k : cases) {
    Harness h;
    double before = h.con.clock.virtualSeconds;
    PlayEffect(h.con, k.effect);
    double took = h.con.clock.virtualSeconds - before;
    EXPECT_NEAR(EffectSeconds(k.effect), k.ticks / 18.2, 1e-9) << k.effect;
    // The tune waits for the next tick first, so it takes at most one tick more.
    EXPECT_GE(took, k.ticks / 18.2 - 1e-9) << k.effect;
    // Effect 1 has 5 ticks at 18.2 a second, about 0.275 s, so with the wait it may take up to 6
    // ticks, about 0.330 s.
    EXPECT_LE(took, (k.ticks + 1) / 18.2 + 1e-9) << k.effect;
    EXPECT_EQ(h.term.bells, k.bells) << k.effect;
    EXPECT_EQ(h.term.beeps, k.bells) << k.effect;
  }
}

TEST(PlayEffect, WithTheSoundOffTunesTakeNoTimeAndPausesStay) {
  // -1 stands for PlayErrorTune, which has no effect number of its own.
  for (int effect : {1, 2, 3, 7, 10, -1}) {
    Harness h;
    SetSoundOn(h.con, false);
    double before = h.con.clock.virtualSeconds;
    if (effect < 0) {
      PlayErrorTune(h.con);
    } else {
      PlayEffect(h.con, effect);
    }
    EXPECT_EQ(h.con.clock.virtualSeconds, before) << effect;
    // With the sound off the bell still counts in bells while beeps stays 0, so a muted effect can
    // be told from one that was never played.
    EXPECT_EQ(h.term.bells, effect == 1 || effect == 2 || effect < 0 ? 1 : 0) << effect;
    EXPECT_EQ(h.term.beeps, 0) << effect;
    ASSERT_EQ(h.term.effectsPlayed.size(), 1u) << effect;
    EXPECT_EQ(h.term.effectsPlayed[0], effect) << effect;
    // A pause a screen shows on purpose still lasts its time.
    Pause(h.con, 2.0);
    // Measured from before the effect, so the total is 2.0 only if the muted tune added nothing.
    EXPECT_NEAR(h.con.clock.virtualSeconds - before, 2.0, 1e-9) << effect;
  }
}

TEST(ChooseMenuColours, AdapterAndTheMonochromeSwitch) {
  struct Case {
    int adapter;
    const char* commandLine;
    // /b turns colour off in either case and anywhere on the line, even on adapter 7, which has
    // colour without it.
    bool colour;
    std::vector<int> scheme;
  } cases[] = {
      {7, "", true, kColourScheme},   {7, "/b", false, kMonoScheme},
      {7, "x /B", false, kMonoScheme}, {4, "", false, kMonoScheme},
      {11, "", true, kColourScheme},  {3, "", true, kColourScheme},
      {10, "", false, kMonoScheme},   {1, "", false, kMonoScheme},
      {2, "", false, kMonoScheme},    {5, "/c", true, kColourScheme},
  };
  for (const Case& k : cases) {
    Harness h;
    SetAdapterType(h.con, k.adapter);
    ChooseMenuColours(h.con, k.commandLine);
    EXPECT_EQ(ColourDisplay(h.con), k.colour) << k.adapter << " " << k.commandLine;
    EXPECT_EQ(Colours(h.con), k.scheme) << k.adapter << " " << k.commandLine;
  }
}

TEST(ChooseMenuColours, TheSwitchLeavesTheVideoModeAndScreenPairs) {
  Harness h;
  SetAdapterType(h.con, 7);
  ChooseMenuColours(h.con, "/b");
  // Chosen after /b has made the menus monochrome, so a switch that reached further than the menus
  // would show in the checks below.
  ChooseScreenPairs(h.con);
  EXPECT_EQ(VideoMode(h.con), 3);
  EXPECT_EQ(ChosenScreenPairs(h.con).editMenuFg, 7);
  EXPECT_EQ(ChosenScreenPairs(h.con).editMenuBg, 1);
  EXPECT_EQ(ChosenScreenPairs(h.con).statusBg, 9);
  EXPECT_EQ(ScreenImageBytes(h.con)[2], 0xB8);
}

