/*
 * Runs the invoice printing actions with scripted keys and checks the bytes that land in the file
 * named by QUILLON_PRINTER. Each test puts an invoice, a record or just a record number into the
 * program state, then runs one action. Where Run gives false, the script ended while the action
 * still waited for a key, so the screen can be checked before the same action is run again with
 * its answer.
 */
#include "app/column_invoice_print.h"
#include "app/invoice_offers.h"
#include "app/mainmenu.h"
#include "app/menu.h"

#include <gtest/gtest.h>

#include "invoicing/invoice_print_fixture.h"
#include "support/harness.h"
#include "support/scoped_env.h"

TEST(InvoiceColumnPrinting, PrintsTheCurrentInvoiceWithTheCurrentRecordAndTheSettingsInForce) {
  Harness h;
  InvoicePrintFixture f;
  h.prog.invoicing.invoice = f.inv;
  h.prog.db.record = f.rec;
  h.prog.db.current = 7;
  h.prog.settings.companyHeader = {"OUR SHOP"};
  h.prog.settings.laserFlag = -1;
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  h.term.Type("x").Type("n");
  ASSERT_TRUE(h.Run([&] { RunPrintCurrentInvoice(h.prog); }));
  std::string bytes = h.folder.Read("out.prn");
  // A reverse search from position 0 can match only at the very start, so a single byte ahead of
  // the header fails it.
  EXPECT_EQ(bytes.rfind(std::string(36, ' ') + "OUR SHOP\r\n", 0), 0u);  // no page-length command
  EXPECT_NE(bytes.find("     Invoice # 100003 "), std::string::npos);
  EXPECT_NE(bytes.find("     Record #  7 "), std::string::npos);
  EXPECT_NE(bytes.find("    SMITH, JOHN A-1001 "), std::string::npos);
}

TEST(InvoiceColumnPrinting, ShippingLabelsFromTheMenuShowTheNoticeAndPrintNothing) {
  Harness h;
  h.prog.db.current = 1;  // every Invoice item asks for a customer in hand first
  ScopedEnv printer("QUILLON_PRINTER", "out.prn");
  EXPECT_FALSE(h.Run([&] { DispatchMenu(h.prog, kColInvoice, 6); }));
  EXPECT_EQ(h.Text(12, 5, 63), "Not available in this version. Will be available next update...");
  h.term.Type("x");
  bool again = false;
  ASSERT_TRUE(h.Run([&] { again = DispatchMenu(h.prog, kColInvoice, 6); }));
  EXPECT_TRUE(again);
  EXPECT_FALSE(h.folder.Exists("out.prn"));
}

TEST(InvoiceColumnPrinting, AfterAStoreYesToDoYouWishToPrintPrintsTheInvoiceAndNoDoesNot) {
  for (bool yes : {true, false}) {
    Harness h;
    InvoicePrintFixture f;
    h.prog.invoicing.invoice = f.inv;
    h.prog.db.record = f.rec;
    h.prog.db.current = 12;
    ScopedEnv printer("QUILLON_PRINTER", "out.prn");
    EXPECT_FALSE(h.Run([&] { OfferPrintInvoice(h.prog); }));
    EXPECT_EQ(h.Text(12, 24, 31), " Do you wish to print invoice? ");
    h.term.Type(yes ? "y" : "n");
    // Only a yes goes on to the printing questions; after a no these keys would stay in the script
    // and fail the empty check below.
    if (yes) h.term.Type("x").Type("n");
    ASSERT_TRUE(h.Run([&] { OfferPrintInvoice(h.prog); }));
    EXPECT_TRUE(h.term.script.empty());
    EXPECT_EQ(h.folder.Read("out.prn").find("     Invoice # 100003 ") != std::string::npos, yes);
  }
}
