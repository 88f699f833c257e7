/*
 * Follows payments from an invoice through to what is stored: a transaction is added to the
 * invoice, storing it recomputes the balance and writes the group file and the customer record's
 * slot, and the ledger entry splits the amount into shares. PostingFixture holds the state these
 * steps share, so a test must store again after adding a transaction before it looks at balances.
 * The batch test covers the arithmetic of spreading one credit over several invoices.
 */
#include "receivables/store/posting.h"

#include <gtest/gtest.h>

#include "console/format.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/totals.h"
#include "support/harness.h"

namespace {
// Invoice 100001 of record 3: one charge of 100.00 at a tax rate of .06, 106.00 in all.
struct PostingFixture {
  TempFolder folder;
  InvoiceState st;
  CustomerRecord rec = BlankRecord();
  int32_t counter = 100001;

  PostingFixture() {
    // The account is padded to its field width of 11, and the ledger entry keeps those blanks.
    Field(rec, 2) = PadRight("1001", 11);
    Field(rec, 3) = PadRight("SMITH, JOHN", 19);
    Field(rec, 20) = ".06";
    Invoice& inv = st.invoice;
    ClearInvoice(inv);
    inv.number = 100001;
    inv.numberText = "100001";
    inv.slot = 1;
    inv.recordText = "3";
    for (int k = 1; k <= kHeaderFields; ++k)
      inv.header[k - 1] = PadRight("", static_cast<size_t>(HeaderFieldWidth(k)));
    inv.header[0] = "05-01-95";
    inv.header[6] = PadRight("REPAIR", 35);
    inv.header[7] = PadRight("100.00", 8);
    st.flags.existingInvoice = true;
  }
  InvoiceStoreResult Store() {
    // Set before every store, so repeated stores in one test all treat the invoice as an existing
    // one.
    st.flags.existingInvoice = true;
    return StoreInvoice(st, rec, 3, counter);
  }
};

Transaction Payment(const char* amount, const char* date = "050395") {
  return Transaction{"P", amount, date, "ck 512"};
}
}  // namespace

TEST(Posting, APaymentOfFiftyOnAnInvoiceOfOneHundredAndSix) {
  PostingFixture f;
  ASSERT_TRUE(f.Store().stored());
  ASSERT_TRUE(AddTransaction(f.st.invoice, Payment("50.00")));
  ASSERT_TRUE(f.Store().stored());
  EXPECT_EQ(f.st.invoice.transactionCountText, "1");
  // The group file's block ends with the transaction count and the four texts.
  std::string file = f.folder.Read("invoice/100001");
  EXPECT_NE(file.find("\"0\"\r\n\"1\"\r\n\"P\"\"50.00\"\"050395\"\"ck 512\"\r\n\"\xff\"\r\n"),
            std::string::npos)
      << file;
  // The slot's balance in the record's bytes.
  std::string bytes = PackRecord(f.rec);
  // The 30 bytes are number (6), date (8), total (8) and balance (8); 106.00 less the payment of
  // 50.00 leaves 56.00.
  EXPECT_EQ(bytes.substr(616, 30), "100001" "05-01-95" "106.00  " "56.00   ");
  // The tax share is 50 * 6 / 106 = 2.83 and the taxable share is the rest, 47.17.
  EXPECT_EQ(LedgerEntryText(LedgerEntryFor(f.st.invoice, 1, f.rec, 3)),
            "\"050395\"\"1001       \"\"50.00\"\r\n"
            "\"ck 512\"\"100001\"\"3\"\r\n"
            "\"0\"\"47.17\"\"2.83\"\r\n");
  // A debit of 25.00 raises the balance by 25 and leaves negative shares.
  ASSERT_TRUE(AddTransaction(f.st.invoice, Transaction{"D", "-25.00", "051895", "NSF"}));
  ASSERT_TRUE(f.Store().stored());
  EXPECT_EQ(Field(f.rec, 24), "81.00");
  EXPECT_EQ(LedgerEntryText(LedgerEntryFor(f.st.invoice, 2, f.rec, 3)),
            "\"051895\"\"1001       \"\"-25.00\"\r\n"
            "\"NSF\"\"100001\"\"3\"\r\n"
            "\"0\"\"-23.58\"\"-1.42\"\r\n");
}

TEST(Posting, PayingTheTotalShownLeavesNothing) {
  PostingFixture f;
  Field(f.rec, 20) = "0";
  f.st.invoice.header[7] = PadRight("40.125", 8);  // stored and shown as 40.13
  ASSERT_TRUE(f.Store().stored());
  EXPECT_EQ(f.st.invoice.totalText, "40.13");
  ASSERT_TRUE(AddTransaction(f.st.invoice, Payment("40.13")));
  ASSERT_TRUE(f.Store().stored());
  // The balance must come from the rounded total: 40.125 less 40.13 would leave half a cent owing
  // the other way.
  EXPECT_EQ(f.st.invoice.sums.balanceDue, 0);
  EXPECT_EQ(Field(f.rec, 24), "0.00");
}

TEST(Posting, TheListHoldsTwentyFiveTransactions) {
  PostingFixture f;
  for (int i = 0; i < kMaxTransactions; ++i) ASSERT_TRUE(AddTransaction(f.st.invoice, Payment("1")));
  EXPECT_FALSE(HasRoomForTransaction(f.st.invoice));
  Invoice before = f.st.invoice;
  // The refused 26th transaction must leave both the count and its text at 25.
  EXPECT_FALSE(AddTransaction(f.st.invoice, Payment("1")));
  EXPECT_EQ(f.st.invoice.transactionCount, 25);
  EXPECT_EQ(f.st.invoice.transactionCountText, "25");
  ASSERT_TRUE(f.Store().stored());
  // Reading into a fresh invoice proves that the full list survives in the file, not just in
  // memory.
  Invoice back;
  ASSERT_TRUE(ReadInvoice(100001, back).found());
  EXPECT_EQ(back.transactionCount, 25);
}

TEST(BatchArithmetic, SpreadingACredit) {
  struct Case {
    double credit;
    std::vector<double> balances, payments;
    double left;
  } cases[] = {
      {100.00, {60, 30, 25}, {60, 30, 10}, 0},
      {100.00, {40}, {40}, 60},
      {10.00, {0.05, 0.06, -5, 0}, {0, 0.06, 0, 0}, 9.94},
      // No binary remainders: every step is kept to whole cents.
      {1.01, {0.34, 0.33, 0.33}, {0.34, 0.33, 0.33}, 0.01},
      {100.3, {33.1, 33.1, 33.1}, {33.1, 33.1, 33.1}, 1},
  };
  for (const Case& c : cases) {
    // BatchPaymentFor takes each payment out of remaining, so the balances must be visited in
    // order: 100 pays 60, then 30, then the last 10 of 25. A balance of 0.05 is passed over, while
    // 0.06 is paid.
    double remaining = c.credit;
    std::vector<double> paid;
    for (double b : c.balances) paid.push_back(CreditRemains(remaining) ? BatchPaymentFor(b, remaining) : 0);
    EXPECT_EQ(paid, c.payments) << c.credit;
    // Compared exactly, not within a tolerance, because the amount is kept to whole cents at every
    // step.
    EXPECT_EQ(remaining, c.left) << c.credit;
    EXPECT_EQ(NumberTextTrimmed(remaining), NumberTextTrimmed(c.left)) << c.credit;
  }
  // One cent left over no longer counts as credit, which ends the spreading.
  EXPECT_FALSE(CreditRemains(0.01));
  EXPECT_TRUE(CreditRemains(0.011));
  Transaction t = BatchTransaction(12.5, "05-03-95", "ck 77");
  EXPECT_EQ(t.type, "P");
  EXPECT_EQ(t.amount, "12.5");
  EXPECT_EQ(t.method, "ck 77/batch pymt.");
}
