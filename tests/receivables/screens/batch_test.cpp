#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "invoicing/store/groupfile.h"
#include "receivables/golden.h"
#include "receivables/screens/posting.h"
#include "receivables/store/monthfile.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
struct BatchHarness : Harness {
  ScopedEnv printer{"QUILLON_PRINTER", "printed.prn"};

  // Kept screens let Shown find a message that a later screen has already replaced.
  BatchHarness() { term.keepScreens = true; }
  // A customer in the next record with invoices of the charges given, in slots A, B, ...
  void AddCustomer(const std::string& account, const std::string& name,
                   const std::vector<std::string>& charges) {
    prog.db.current = static_cast<int16_t>(prog.db.top + 1);
    prog.db.record = BlankRecord();
    Field(prog.db.record, 1) = "01-02-95";
    Field(prog.db.record, 2) = account;
    Field(prog.db.record, 3) = name;
    // With a tax rate of 0 an invoice's total equals its charge, so a charge of 60.00 opens with a
    // balance of 60.00.
    Field(prog.db.record, 20) = "0";
    // A failed ASSERT here returns from this helper only, and the calling test carries on with a
    // half-made customer.
    ASSERT_TRUE(WriteRecord(prog.db));
    ReadRecord(prog.db);
    int slot = 1;
    for (const std::string& charge : charges) {
      InvoiceState& st = prog.invoicing;
      ClearInvoice(st.invoice);
      st.invoice.itemCount = 0;
      // The first invoice of a fresh database becomes 100001 and later ones count up from there,
      // across customers too.
      st.invoice.number = ++prog.db.lastInvoice < 100001 ? (prog.db.lastInvoice = 100001)
                                                         : prog.db.lastInvoice;
      st.invoice.numberText = std::to_string(st.invoice.number);
      st.invoice.slot = static_cast<int16_t>(slot++);
      st.invoice.recordText = std::to_string(prog.db.current);
      for (int k = 1; k <= kHeaderFields; ++k)
        st.invoice.header[k - 1] = PadRight("", static_cast<size_t>(HeaderFieldWidth(k)));
      st.invoice.header[0] = "05-01-95";
      st.invoice.header[7] = PadRight(charge, 8);
      st.flags.existingInvoice = true;
      int32_t counter = prog.db.lastInvoice;
      ASSERT_TRUE(StoreInvoice(st, prog.db.record, prog.db.current, counter).stored());
      // The record is written again after each invoice so that the slot fields reach the record
      // file, which is where Balance looks.
      ASSERT_TRUE(WriteRecord(prog.db));
    }
    // The screen must start with no invoice and no record in hand, as the setup would otherwise
    // leave the last ones there.
    prog.invoicing = InvoiceState{};
    prog.db.current = 0;
  }
  // One batch: date, account, credit, method, the printer key; then the answer to
  // " Credit another account? (Y/N)".
  void Batch(const std::string& date, const std::string& account, const std::string& credit,
             const std::string& method) {
    term.Key(Key::Enter).Type(date).Key(Key::Enter).Type(account).Key(Key::Enter);
    term.Type(credit).Key(Key::Enter).Type(method).Key(Key::Enter).Key(Key::Enter);
  }
  bool Go() {
    return Run([&] { CreditByAccount(InvoiceDeskOf(prog)); });
  }
  std::string Balance(int n, int s) {
    // Records are 768 bytes and count from 1, as do slots, which are 30 bytes apart. Record 2,
    // slot 2 is read at 768 + 638 + 30 = 1436.
    return TrimRight(
        folder.Read(kRecordFile).substr(static_cast<size_t>(n - 1) * 768 + 638 + (s - 1) * 30, 8));
  }
  int Entries(const std::string& month) {
    return static_cast<int>(ParseLedgerEntries(folder.Read(month)).size());
  }
};
}  // namespace

// The 100.00 closes 60.00 and 30.00, and the remaining 10 brings the third invoice from 25.00 down
// to 15.00.
TEST(BatchPayment, ACheckOverThreeOpenInvoices) {
  BatchHarness h;
  h.AddCustomer("1001", "ADAMS, JOHN", {"60.00", "30.00", "25.00"});
  h.Batch("05-03-95", "1001", "100.00", "ck 77");
  h.term.Key('n');
  ASSERT_TRUE(h.Go());
  EXPECT_EQ(h.Balance(1, 1), "0.00");
  EXPECT_EQ(h.Balance(1, 2), "0.00");
  EXPECT_EQ(h.Balance(1, 3), "15.00");
  EXPECT_EQ(h.Entries("0595.dat"), 3);
  auto entries = ParseLedgerEntries(h.folder.Read("0595.dat"));
  EXPECT_EQ(entries[2].amount, "10");
  EXPECT_EQ(entries[2].method, "ck 77/batch pymt.");
  EXPECT_EQ(entries[2].invoice, "100003");
  // Invoice 100003 is stored in the same group file as 100001, so its payment of 10 is looked for
  // under that name.
  EXPECT_NE(h.folder.Read("invoice/100001").find("\"P\"\"10\"\"05-03-95\"\"ck 77/batch pymt.\""),
            std::string::npos);
  EXPECT_FALSE(h.folder.Exists("Credit.act"));
  EXPECT_FALSE(h.folder.Exists("printed.prn"));
  // The quiet flag is off again: the next read of an invoice asks for its access code.
  EXPECT_FALSE(h.prog.invoicing.flags.quiet);
}

TEST(BatchPayment, AnOverpaymentIsPrintedAndKept) {
  BatchHarness h;
  h.AddCustomer("1001", "ADAMS, JOHN", {"40.00"});
  h.Batch("05-03-95", "1001", "100.00", "ck 77");
  h.term.Key('y');
  // An account nobody has: the whole amount is an overpayment.
  h.Batch("05-04-95", "4444", "12.50", "cash");
  h.term.Key(Key::Esc);
  ASSERT_TRUE(h.Go());
  EXPECT_EQ(h.Balance(1, 1), "0.00");
  EXPECT_TRUE(h.term.Shown("OVERPAYMENT of $   60.00"));
  // Of the 100.00, 40.00 closes the invoice and 60 is left. The fourth line is the account as
  // typed, so 4444 appears there although the name lines above it are empty.
  EXPECT_EQ(h.folder.Read("Credit.act"),
            "\r\r\n05-03-95\r\r\n1001       \r\r\nADAMS, JOHN        \r\r\n1001\r\r\n60\r\r\n"
            "\r\r\n05-04-95\r\r\n\r\r\n\r\r\n4444\r\r\n12.5\r\r\n");
  ExpectGolden(h.folder.Read("printed.prn"), "overpayment_notices.txt");
}

TEST(BatchPayment, SlotsAreStoredIntoTheirOwnSlotAndVacantRecordsSkipped) {
  BatchHarness h;
  h.AddCustomer("1001", "ADAMS, JOHN", {"20.00"});
  h.AddCustomer("1001", "ADAMS, JOHN", {"5.00", "7.00"});
  // A deleted record that still carries the account number in its index entry.
  h.prog.db.index[1].key = {'~', ' '};
  h.Batch("05-03-95", "1001", "7.00", "ck 9");
  h.term.Key('n');
  ASSERT_TRUE(h.Go());
  // Record 1 keeps its open 20.00 because its index key marks it as vacant. The 7.00 closes the
  // 5.00 in record 2 and takes the remaining 2.00 off the 7.00.
  EXPECT_EQ(h.Balance(1, 1), "20.00");
  EXPECT_EQ(h.Balance(2, 1), "0.00");
  EXPECT_EQ(h.Balance(2, 2), "5.00");
  // Each slot keeps its own sales tax and number: nothing written into TAX RATE.
  std::string rec2 = h.folder.Read(kRecordFile).substr(768, 768);
  // The tax rate sits at offset 610, right before slot A's number at 616; slot B's number follows
  // 30 bytes later.
  EXPECT_EQ(rec2.substr(610, 6), "0     ");
  EXPECT_EQ(rec2.substr(616, 6), "100002");
  EXPECT_EQ(rec2.substr(646, 6), "100003");
}

TEST(BatchPayment, AnInvoiceThatCannotBeReadKeepsItsPaymentInTheCredit) {
  BatchHarness h;
  h.AddCustomer("1001", "ADAMS, JOHN", {"30.00", "20.00"});
  std::filesystem::remove(h.folder.path() / "invoice/100001");  // both invoices' group file
  h.Batch("05-03-95", "1001", "40.00", "ck 5");
  h.term.Key(Key::Enter).Key(Key::Enter);  // the two notices
  h.term.Key('n');
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" Invoice 100001 of record 1 could not be read: it was passed over. "));
  EXPECT_EQ(h.Balance(1, 1), "30.00");
  EXPECT_FALSE(h.folder.Exists("0595.dat"));
  // Neither invoice took a share, so the full 40 is left over, not 40 less 30.
  EXPECT_NE(h.folder.Read("Credit.act").find("\r\r\n40\r\r\n"), std::string::npos);
}

TEST(BatchPayment, AccountZeroIsRefused) {
  BatchHarness h;
  // "abc" holds no number and so counts as account zero.
  h.term.Key(Key::Enter).Type("05-03-95").Key(Key::Enter).Type("abc").Key(Key::Enter);
  h.term.Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown("Error - Improper account number...Try again..."));
}

// A date that names no month file is refused with its reason, and asked again on the same row
// (typed twice wrong, the screen does not fill); Esc then leaves the batch with nothing posted.
TEST(BatchPayment, ARefusedDateSaysWhyAndEscLeaves) {
  for (const char* wrong : {"13-01-95", ""}) {
    BatchHarness h;
    h.AddCustomer("1001", "SMITH", {"40.00"});
    h.term.Key(Key::Enter).Type(wrong).Key(Key::Enter).Type(wrong).Key(Key::Enter);
    ASSERT_FALSE(h.Go()) << wrong;  // waits for the date again
    EXPECT_EQ(h.Row(1), PadRight("ENTER PAYMENT DATE (MM-DD-YY) or press F2 for auto-date. ", 80))
        << wrong;
    EXPECT_EQ(h.Row(2), std::string(80, ' ')) << wrong;
    EXPECT_NE(h.Row(12).find("Date refused: it must be MM-DD-YY, month 01 to 12."),
              std::string::npos)
        << wrong;
    EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{1, 1})) << wrong;

    BatchHarness e;
    e.AddCustomer("1001", "SMITH", {"40.00"});
    e.term.Key(Key::Enter).Type(wrong).Key(Key::Enter).Key(Key::Esc);
    ASSERT_TRUE(e.Go()) << wrong;
    EXPECT_FALSE(e.folder.Exists("0195.dat"));
    EXPECT_FALSE(e.folder.Exists("printed.prn"));
  }
  // A good date after a refused one goes on to the account, the notice gone.
  BatchHarness g;
  g.AddCustomer("1001", "SMITH", {"40.00"});
  g.term.Key(Key::Enter).Type("13-01-95").Key(Key::Enter);
  g.term.Type("05-03-95").Key(Key::Enter);
  ASSERT_FALSE(g.Go());
  EXPECT_EQ(g.Row(1),
            PadRight("ENTER PAYMENT DATE (MM-DD-YY) or press F2 for auto-date. 05-03-95", 80));
  EXPECT_EQ(g.Row(3), PadRight("Enter Acct. # to credit.", 80));
  EXPECT_EQ(g.Row(12), std::string(80, ' '));
}

// A slot that names another record's invoice is passed over at the read: nothing is posted to
// that invoice and the credit is reported as an overpayment.
TEST(BatchPayment, AnInvoiceOfAnotherRecordIsPassedOver) {
  BatchHarness h;
  h.AddCustomer("1001", "SMITH", {"40.00"});
  h.AddCustomer("2002", "JONES", {});
  h.prog.db.current = 2;
  ReadRecord(h.prog.db);
  Field(h.prog.db.record, 21) = "100001";
  Field(h.prog.db.record, 24) = "40.00";
  ASSERT_TRUE(WriteRecord(h.prog.db));
  h.prog.db.current = 0;
  const std::string before = h.folder.Read("invoice/100001");
  h.Batch("05-03-95", "2002", "10.00", "ck 9");
  h.term.Key('x').Key('n');
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" Invoice 100001 belongs to record 1, not to record 2: "));
  EXPECT_EQ(h.folder.Read("invoice/100001"), before);
  EXPECT_FALSE(h.folder.Exists("0595.dat"));
  EXPECT_EQ(h.Balance(1, 1), "40.00");
  EXPECT_NE(h.folder.Read("Credit.act").find("10"), std::string::npos);
}

// The batch's writes are made at its end; there Credit.act cannot be written: the overpayment
// is whole in the journal, the screen says the batch will be completed at the next start, and
// the next start keeps the overpayment.
TEST(BatchPayment, AnOverpaymentNotWrittenAtTheEndIsKeptAtTheNextStart) {
  BatchHarness h;
  h.Batch("05-04-95", "4444", "12.50", "cash");  // nobody's account: all of it is an overpayment
  h.term.Key(Key::Enter);                         // the notice
  h.term.Key('n');
  SetWriteFailureAfter(1);  // the journal is written, Credit.act is not
  const bool returned = h.Go();
  SetWriteFailureAfter(-1);
  ASSERT_TRUE(returned);
  EXPECT_TRUE(h.term.Shown(" The batch payment will be completed at the next start. "));
  EXPECT_TRUE(h.term.Shown(" Credit.act: No space left on device "));
  EXPECT_FALSE(h.term.Shown(" The overpayment could not be kept"));
  EXPECT_FALSE(h.folder.Exists("Credit.act"));
  ASSERT_TRUE(h.folder.Exists("quillon.jnl"));
  JournalRecovery rec = RecoverJournal();
  ASSERT_EQ(rec.notice.size(), 1u);
  EXPECT_EQ(rec.notice[0], "An interrupted overpayment of account 4444 was completed.");
  EXPECT_EQ(h.folder.Read("Credit.act"), "\r\r\n05-04-95\r\r\n\r\r\n\r\r\n4444\r\r\n12.5\r\r\n");
  EXPECT_FALSE(h.folder.Exists("quillon.jnl"));
}
