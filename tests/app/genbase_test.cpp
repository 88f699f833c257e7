/*
 * Generates whole data folders and reads them back through the same store functions the program
 * uses, so the generator's summary is tested against the files and not against itself. One test
 * walks each customer record, its invoice slots and the invoice behind each slot, tallying as it
 * goes, then compares the tallies with the summary. The other builds two bases from equal options
 * and compares their files byte for byte.
 */
#include "app/genbase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/check.h"
#include "console/files.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "receivables/store/monthfile.h"
#include "stock/store/stockindex.h"
#include "support/harness.h"

// A generated base is books that agree: the check finds nothing, every slot's invoice reads
// back with the slot's figures, the batch account holds the open invoices asked for, and the
// summary counts what the files hold.
TEST(GeneratedBase, TheBooksAgreeAndTheSummaryCountsThem) {
  // A stock of -1 asks for as many stock items as records, and 0 for none. The batch of 1000 is
  // exactly what 250 records allow at four each.
  const struct Case {
    int records, stock, batch;
  } cases[] = {{40, -1, 20}, {250, 30, 1000}, {7, 0, 3}};
  for (const Case& k : cases) {
    TempFolder folder;
    GenBaseOptions options;
    options.records = k.records;
    options.stockItems = k.stock;
    options.batchInvoices = k.batch;
    const std::string dir = (folder.path() / "base").string();
    GenBaseSummary s = MakeGeneratedBase(dir, options);
    ASSERT_TRUE(s.ok) << s.error;
    // The check and the readers below take no folder and work on the current one, so this must
    // come before them.
    std::filesystem::current_path(dir);
    EXPECT_EQ(CheckDataFolder(), std::vector<std::string>{}) << k.records;

    CustomerDb db;
    SizeCustomerTables(db, kMaxRecords);
    ASSERT_TRUE(ReadTopRecord(db));
    EXPECT_EQ(db.top, k.records);
    // Invoice numbers run without gaps from kFirstInvoiceNumber: three invoices end at that number
    // plus 2.
    EXPECT_EQ(db.lastInvoice, kFirstInvoiceNumber - 1 + s.invoices);
    EXPECT_EQ(StockRecordsInFile(""), k.stock < 0 ? k.records : k.stock);
    int invoices = 0, open = 0, batchOpen = 0;
    double batchBalance = 0;
    for (int n = 1; n <= k.records; ++n) {
      CustomerRecord rec;
      ASSERT_TRUE(ReadRecordInto(n, rec));
      const bool batch = TrimRight(Field(rec, 2)) == options.batchAccount;
      for (int slot = 1; slot <= kInvoiceSlots; ++slot) {
        if (IsSlotVacant(rec, slot)) continue;
        InvoiceSlot summary = GetInvoiceSlot(rec, slot);
        Invoice inv;
        ASSERT_TRUE(ReadInvoice(static_cast<int32_t>(NumberValue(summary.number)), inv).found())
            << summary.number;
        // The slot led to the invoice; this proves the invoice points back to the same record.
        EXPECT_EQ(NumberValue(inv.recordText), n);
        EXPECT_EQ(TrimRight(inv.totalText), TrimRight(summary.total)) << summary.number;
        ++invoices;
        double balance = NumberValue(summary.balance);
        // A balance of 0.05 or less counts as paid.
        if (balance > 0.05) ++open;
        if (batch && balance > 0.05) ++batchOpen, batchBalance += balance;
      }
    }
    EXPECT_EQ(invoices, s.invoices);
    EXPECT_EQ(open, s.openInvoices);
    // With 7 records and 3 asked for, min(3, 28) gives 3.
    EXPECT_EQ(batchOpen, std::min(k.batch, 4 * k.records));
    EXPECT_NEAR(batchBalance, s.batchBalance, 0.005);
    std::string month;
    // An unreadable month file passes only if the summary counts no entries.
    ASSERT_TRUE(ReadWholeFile(s.monthFile, month) || s.monthEntries == 0);
    EXPECT_EQ(static_cast<int>(ParseLedgerEntries(month).size()), s.monthEntries);
    std::filesystem::current_path(folder.path());
  }
}

// The same options give the same bytes, whatever the day.
TEST(GeneratedBase, TheSameOptionsMakeTheSameFiles) {
  TempFolder folder;
  GenBaseOptions options;
  options.records = 30;
  // Each base needs its own folder, since one that already holds a base is refused.
  ASSERT_TRUE(MakeGeneratedBase((folder.path() / "a").string(), options).ok);
  ASSERT_TRUE(MakeGeneratedBase((folder.path() / "b").string(), options).ok);
  for (const char* name : {"record.dta", "STOCK.DAT", "nameindx.dat", "0195.dat", "invoice/100001"})
    EXPECT_EQ(folder.Read(std::string("a/") + name), folder.Read(std::string("b/") + name)) << name;
  // A folder that holds a base already is left alone.
  EXPECT_FALSE(MakeGeneratedBase((folder.path() / "a").string(), options).ok);
}
