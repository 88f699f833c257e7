#include "app/column_search.h"

#include <gtest/gtest.h>

#include "app/mainmenu.h"
#include "console/keys.h"
#include "customers/screens/reportbench.h"

// The sOrts column's last item has no screens: its notice for 2 seconds, then the menu.
TEST(SearchColumns, SortsUtilitiesItemIsNotYetImplemented) {
  Harness h;
  h.term.keepScreens = true;
  ASSERT_TRUE(h.Run([&] { EXPECT_TRUE(DispatchMenu(h.prog, kColSorts, 21)); }));
  EXPECT_EQ(h.Text(1, 1, 38), "NOT YET IMPLEMENTED IN THIS VERSION...");
  EXPECT_EQ(h.Attr(1, 1) & 15, 10);
  EXPECT_TRUE(h.term.script.empty());
}

// A search report, and Esc at the sorted-report choice, leave neither a current record nor
// a current invoice for a later invoice action to attach to.
TEST(SearchColumns, ReportsLeaveNoCurrentRecordOrInvoice) {
  struct Case {
    int column, row;
    const char* keys;
  } cases[] = {
      {kColSearch, 3, " SM\r\x1b"},     // Esc at the display or hardcopy choice
      {kColSorts, 3, "2D\x1b"},         // Esc at the sorted-report choice
  };
  for (const Case& k : cases) {
    ReportBench b;
    b.prog.db.current = 3;
    b.prog.invoicing.invoice.number = 100004;
    b.prog.invoicing.invoice.numberText = "100004";
    b.term.Type(k.keys);
    ASSERT_TRUE(b.Run([&] { DispatchMenu(b.prog, k.column, k.row); })) << k.column;
    EXPECT_EQ(b.prog.db.current, 0) << k.column;
    EXPECT_EQ(b.prog.invoicing.invoice.number, 0) << k.column;
    EXPECT_EQ(b.prog.invoicing.invoice.numberText, "") << k.column;
  }
}

// Utils row 2 prints the labels of the last search.
TEST(SearchColumns, UtilsRowTwoPrintsTheMailingLabels) {
  ReportBench b;
  b.Mark({2});
  b.term.Type("dn ");
  ASSERT_TRUE(b.Run([&] { DispatchMenu(b.prog, kColUtils, 2); }));
  EXPECT_EQ(b.Printed(), "JONES, MARY\n400 LAKE SHORE DR\nCHICAGO, IL 60611\n\n\n\n");
}
