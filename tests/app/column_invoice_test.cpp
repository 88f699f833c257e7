#include "app/column_invoice.h"

#include <gtest/gtest.h>

#include "app/mainmenu.h"
#include "console/format.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "support/harness.h"

namespace {
void AddCustomer(Harness& h) {
  CustomerRecord rec = BlankRecord();
  Field(rec, 3) = "SMITH, JOHN";
  h.prog.db.current = 1;
  h.prog.db.record = rec;
  ASSERT_TRUE(WriteRecord(h.prog.db));
}
}  // namespace

TEST(InvoiceColumn, F3AtTheRecordScreenOpensANewInvoiceForTheRecord) {
  Harness h;
  AddCustomer(h);
  h.prog.pendingStep = NextStep::NewInvoice();
  EXPECT_FALSE(h.Run([&] { RunMainMenu(h.prog); }));
  EXPECT_NE(h.Row(1).find("Rec #1 "), std::string::npos);
  EXPECT_NE(h.Row(1).find(" Invoice# 100001"), std::string::npos);
}

TEST(InvoiceColumn, AClickedSummaryReadsItsInvoiceWithoutTheMenu) {
  Harness h;
  AddCustomer(h);
  h.prog.pendingStep = NextStep::OpenInvoiceSlot(2);
  h.term.keepScreens = true;
  EXPECT_FALSE(h.Run([&] { RunMainMenu(h.prog); }));
  EXPECT_TRUE(h.term.Shown(" No Invoice B in Record # 1   "));
}

TEST(InvoiceColumn, AStoredInvoiceIsOfferedForPrintingAndPostingThenEndsAtTheMainMenu) {
  Harness h;
  AddCustomer(h);
  // Enter for no code items, Enter under the transactions, "n" to "Do you wish to print
  // invoice?" and "n" to " Do you wish to post payment to this invoice. ".
  h.term.Type("03-04-95").Key(Key::Esc).Type("y").Key(Key::Enter).Key(Key::Enter).Type("n").Type("n");
  EXPECT_TRUE(h.Run([&] { RunInvoiceColumn(h.prog, 2); }));  // no question is left waiting
  EXPECT_TRUE(h.term.script.empty());
  EXPECT_EQ(TrimRight(Field(h.prog.db.record, 21)), "100001");
}
