#include <gtest/gtest.h>

#include <string>

#include "app/mainmenu.h"
#include "app/menu.h"
#include "support/harness.h"

namespace {
const std::string kNotInstalled = "This part of Quillon is not installed in this version yet.";

// The text of row r with the blanks around it taken off.
std::string Trimmed(const std::string& row) {
  size_t b = row.find_first_not_of(' '), e = row.find_last_not_of(' ');
  return b == std::string::npos ? "" : row.substr(b, e - b + 1);
}
}  // namespace

// Every menu item without screens in this version names itself on the notice and goes back to
// the menu after a key, whichever column's dispatch file it is routed through.
TEST(DispatchMenu, ItemsWithoutScreensShowTheNotInstalledNotice) {
  struct Case {
    int column, row;
    const char* item;
  } cases[] = {
      {kColInvoice, 5, "Post Payment or Debit"},
      {kColAccts, 1, "Credit or debit current invoice."},
      {kColAccts, 3, "Credit by Customer Acct#"},
  };
  for (const Case& k : cases) {
    Harness h;
    h.prog.db.current = 1;  // the invoice items are offered only for a customer in hand
    h.term.Type("x");
    bool again = false;
    ASSERT_TRUE(h.Run([&] { again = DispatchMenu(h.prog, k.column, k.row); }))
        << k.column << "/" << k.row;
    EXPECT_TRUE(again);
    EXPECT_EQ(Trimmed(h.Row(10)), k.item) << k.column << "/" << k.row;
    EXPECT_EQ(Trimmed(h.Row(12)), kNotInstalled);
    EXPECT_TRUE(h.term.script.empty());
  }
}
