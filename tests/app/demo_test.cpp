// The demonstration business: made through the stores, started like any data folder.
#include "app/demo.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "app/column_accts.h"
#include "app/column_invoice.h"
#include "app/mainmenu.h"
#include "console/palette.h"
#include "support/scoped_env.h"
#include "app/startup.h"
#include "console/format.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "receivables/store/ageing.h"
#include "stock/store/stockindex.h"
#include "support/harness.h"

TEST(Demo, MakesABusinessThatStartsAndReadsBack) {
  Harness h;
  ASSERT_EQ(RunDemoCommand("shop"), 0);
  EXPECT_EQ(RunDemoCommand("shop"), 1);  // a folder that holds data is refused
  std::filesystem::current_path("shop");

  CustomerDb db;
  ASSERT_TRUE(ReadTopRecord(db));
  EXPECT_EQ(db.top, 40);
  EXPECT_GT(db.lastInvoice, 100001);
  // Every slot in use names an invoice that reads back with its slot's total, and the slots'
  // dates cover every ageing column of a statement.
  std::set<std::string> labels;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char today[16];
  std::strftime(today, sizeof today, "%m-%d-%Y", &tm);
  int slots = 0;
  for (int n = 1; n <= db.top; ++n) {
    CustomerRecord rec;
    ReadRecordInto(n, rec);
    EXPECT_FALSE(Trim(Field(rec, 3)).empty());
    for (int s = 1; s <= 4; ++s) {
      if (IsSlotVacant(rec, s)) continue;
      ++slots;
      InvoiceSlot slot = GetInvoiceSlot(rec, s);
      Invoice inv;
      InvoiceReadResult r = ReadInvoice(static_cast<int32_t>(NumberValue(slot.number)), inv);
      ASSERT_TRUE(r.found()) << slot.number;
      EXPECT_EQ(Trim(inv.recordText), std::to_string(n));
      EXPECT_EQ(Trim(inv.totalText), Trim(slot.total));
      labels.insert(AgeingLabel(InvoiceAge(slot.date, today)));
    }
  }
  EXPECT_GT(slots, 60);
  EXPECT_EQ(labels.size(), 5u);  // current, over 30, 60, 90 and 120 days
  StockState stock;
  EXPECT_EQ(BuildStockIndex(stock, "").count, 25);
  EXPECT_TRUE(FindStockItem(stock, "", "b12"));
  EXPECT_GE(stock.current.onHand, 0);

  // Started like any data folder it reaches the main menu with its 40 records, no settings
  // notice on the way.
  h.term.Key('x').Key('x');
  EXPECT_FALSE(h.Run([&] {
    RunStartup(h.prog);
    RunMainMenu(h.prog);
  }));
  EXPECT_NE(h.Row(19).find("Record #  40 "), std::string::npos) << h.Screen();
}

TEST(Demo, ALookUpAnInvoiceReadAndABatchStatementRunOnIt) {
  Harness h;
  ASSERT_EQ(RunDemoCommand("shop"), 0);
  std::filesystem::current_path("shop");
  ScopedEnv printer("QUILLON_PRINTER", "printed.prn");
  h.term.Key('x').Key('x');
  EXPECT_FALSE(h.Run([&] { RunStartup(h.prog); RunMainMenu(h.prog); }));

  // The look-up by name shows the first SMITH with its invoice summaries.
  h.term.Type("SMITH").Key(Key::Enter);
  EXPECT_FALSE(h.Run([&] { DispatchMenu(h.prog, kColLookUp, 1); }));
  EXPECT_NE(h.Screen().find("SMITH,"), std::string::npos) << h.Screen();
  ASSERT_GT(h.prog.db.current, 0);
  CustomerRecord rec = h.prog.db.record;
  ASSERT_FALSE(IsSlotVacant(rec, 1));

  // Slot A of that customer reads back with its balance due, behind a wrong access code.
  h.term.Type("a").Type("WRONG").Key(Key::Enter).Key(Key::Enter).Key(Key::Esc);
  h.Run([&] { RunInvoiceColumn(h.prog, 1); });
  EXPECT_TRUE(h.prog.invoicing.flags.ready);
  EXPECT_EQ(h.prog.invoicing.invoice.numberText, Trim(GetInvoiceSlot(rec, 1).number));

  // The batch statements print, one statement a customer with a balance, and add up.
  h.term.keepScreens = true;
  h.term.Type("12-20-26").Key(Key::Enter).Key(Key::Enter);
  for (int i = 0; i < 60; ++i) h.term.Move(1, 1);
  h.term.Key(Key::Esc);
  h.Run([&] { RunReportsColumn(h.prog, 2); });
  std::string printed = h.folder.Read("shop/printed.prn");
  EXPECT_NE(printed.find("PLEASE PAY"), std::string::npos);
  EXPECT_TRUE(h.term.Shown("Batch Total Balance Due: $"));
}
