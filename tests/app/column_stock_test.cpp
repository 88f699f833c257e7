#include "app/column_stock.h"

#include <gtest/gtest.h>

#include "app/mainmenu.h"
#include "app/menu.h"
#include "console/keys.h"
#include "support/harness.h"

namespace {
// After its action the iNvty column opens the menu again on itself, over the action's screen.
TEST(StockColumn, MenuOpensAgainOnTheInventoryColumn) {
  Harness h;
  h.term.keepScreens = true;
  h.term.Type("x");  // the key after "No records in file yet. "
  EXPECT_FALSE(h.Run([&] { DispatchMenu(h.prog, kColInventory, 1); }));
  EXPECT_EQ(h.Text(16, 28, 24), "No records in file yet. ");  // left under the menu
  EXPECT_NE(h.Row(3).find("Find stock item"), std::string::npos);
  EXPECT_NE(h.Row(7).find("Edit stock item"), std::string::npos);
}

TEST(StockColumn, EscLeavesAndEnterRunsTheItemAgain) {
  Harness h;
  h.term.keepScreens = true;
  h.term.Type("x").Key(Key::Enter).Type("x").Key(Key::Esc);
  bool again = false;
  ASSERT_TRUE(h.Run([&] { again = DispatchMenu(h.prog, kColInventory, 1); }));
  EXPECT_TRUE(again);
  EXPECT_TRUE(h.term.script.empty());
}

TEST(StockColumn, AnotherColumnChosenFromTheMenuIsDispatched) {
  Harness h;
  h.term.Type("x").Key(Key::Right).Key(Key::Right).Key(Key::Enter).Type("n");
  bool again = true;
  ASSERT_TRUE(h.Run([&] { again = DispatchMenu(h.prog, kColInventory, 1); }));
  EXPECT_FALSE(h.prog.exitRequested);
  EXPECT_TRUE(again) << "Exit declined: the main loop goes on";
  EXPECT_TRUE(h.term.script.empty());
}
}  // namespace
