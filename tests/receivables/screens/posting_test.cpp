/*
 * Posts payments and debits through the scripted posting screen and checks that the customer
 * record, the invoice's group file and the month file change together or not at all. The fixture
 * stores a customer and an invoice, reads the invoice back and marks it ready; Post() queues the
 * keys of one posting and Go() runs the screen on them. A posting uses up the readiness, so a test
 * that posts twice must read the invoice and set the flag again. Tests of refusals and failures
 * compare the files' bytes from before and after.
 */
#include "receivables/screens/posting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "invoicing/screens/slotchoice.h"
#include "invoicing/store/groupfile.h"
#include "receivables/golden.h"
#include "receivables/store/monthfile.h"
#include "support/harness.h"

namespace {
// Customer 1001 in record 1 with invoice 100001 in slot A: one charge of 100.00 at a tax rate
// of .06, 106.00 in all, read and shown (so ready for posting).
struct PostingHarness : Harness {
  // The customer comes first, because AddInvoice stores into the record that AddCustomer leaves in
  // hand.
  PostingHarness() {
    term.keepScreens = true;
    AddCustomer(1, "1001", "SMITH, JOHN");
    AddInvoice(100001, 1, 1, "100.00");
    prog.invoicing.flags.ready = true;
  }
  void AddCustomer(int n, const std::string& account, const std::string& name) {
    prog.db.current = static_cast<int16_t>(n);
    prog.db.record = BlankRecord();
    Field(prog.db.record, 1) = "01-02-95";
    Field(prog.db.record, 2) = account;
    Field(prog.db.record, 3) = name;
    Field(prog.db.record, 20) = ".06";
    // ASSERT_TRUE needs a function returning void and, on failure, leaves only this helper: the
    // constructor and the test go on.
    ASSERT_TRUE(WriteRecord(prog.db));
    ReadRecord(prog.db);
  }
  // Stores an invoice of one charge for the record in hand, in the slot given, and keeps it in
  // hand as a read leaves it.
  void AddInvoice(int32_t number, int slot, int record, const std::string& charge) {
    InvoiceState& st = prog.invoicing;
    ClearInvoice(st.invoice);
    st.invoice.itemCount = 0;
    st.invoice.number = number;
    st.invoice.numberText = std::to_string(number);
    st.invoice.slot = static_cast<int16_t>(slot);
    st.invoice.recordText = std::to_string(record);
    // Field numbers start at 1 and the header array at 0, hence k - 1. Each field is blanked at
    // its full width before the few used ones are filled.
    for (int k = 1; k <= kHeaderFields; ++k)
      st.invoice.header[k - 1] = PadRight("", static_cast<size_t>(HeaderFieldWidth(k)));
    st.invoice.header[0] = "05-01-95";
    st.invoice.header[6] = PadRight("REPAIR", 35);
    st.invoice.header[7] = PadRight(charge, 8);
    st.flags.existingInvoice = true;
    // Never below the number being stored, so that the last invoice number kept in prog.db does
    // not fall behind it.
    int32_t counter = std::max(prog.db.lastInvoice, number);
    ASSERT_TRUE(StoreInvoice(st, prog.db.record, prog.db.current, counter).stored());
    prog.db.lastInvoice = counter;
    // StoreInvoice was given the record in hand; this writes that record to the file that Slot()
    // reads.
    ASSERT_TRUE(WriteRecord(prog.db));
    Invoice back;
    ASSERT_TRUE(ReadInvoice(number, back).found());
    // ReadInvoice is asked by number alone, so the slot has to be set by hand, here and wherever a
    // test reads the invoice again.
    back.slot = static_cast<int16_t>(slot);
    st.invoice = back;
  }
  // One posting: type, amount, date (six digits), method, the answer, Enter under the
  // transactions summary.
  void Post(char type, const std::string& amount, const std::string& date,
            const std::string& method) {
    // Only the type and the answer are single keys; amount, date and method each need Enter to end
    // them.
    term.Key(type).Type(amount).Key(Key::Enter).Type(date).Key(Key::Enter);
    term.Type(method).Key(Key::Enter).Key('y').Key(Key::Enter);
  }
  bool Go() {
    return Run([&] { PostPayment(InvoiceDeskOf(prog)); });
  }
  std::string Slot(int n, int s) {
    // Records are 768 bytes, and their slots of 30 bytes start at offset 616; n and s count from
    // 1. Slot 2 of record 1 is at 646, slot 1 of record 2 at 1384. Within a slot come number (6),
    // date (8), total (8) and balance (8), so substr(22) of the result is the balance.
    return folder.Read(kRecordFile).substr(static_cast<size_t>(n - 1) * 768 + 616 + (s - 1) * 30, 30);
  }
};
}  // namespace

TEST(PostPayment, APaymentOfFiftyAndADebitOfTwentyFive) {
  PostingHarness h;
  h.Post('p', "50.00", "050395", "ck 512");
  ASSERT_TRUE(h.Go());
  // The payment lowers only the balance, 106.00 - 50.00 = 56.00; the total stays.
  EXPECT_EQ(h.Slot(1, 1), "100001" "05-01-95" "106.00  " "56.00   ");
  EXPECT_TRUE(h.term.Shown(" Writing payment to accounts received. "));
  std::string group = h.folder.Read("invoice/100001");
  // The transactions follow a line with their count and end with a line holding the byte 0xFF.
  EXPECT_NE(group.find("\r\n\"1\"\r\n\"P\"\"50.00\"\"050395\"\"ck 512\"\r\n\"\xff\"\r\n"),
            std::string::npos)
      << group;
  // The payment is split at the customer's rate: 50.00 / 1.06 = 47.17 taxable and 2.83 tax, with
  // nothing non-taxable. The account is padded to 11 characters.
  EXPECT_EQ(h.folder.Read("0595.dat"),
            "\"050395\"\"1001       \"\"50.00\"\r\n"
            "\"ck 512\"\"100001\"\"1\"\r\n"
            "\"0\"\"47.17\"\"2.83\"\r\n");

  // Read again, then a debit of 25.00: the balance rises by 25, the entry is negative.
  Invoice back;
  ASSERT_TRUE(ReadInvoice(100001, back).found());
  back.slot = 1;
  h.prog.invoicing.invoice = back;
  h.prog.invoicing.flags.ready = true;
  h.Post('d', "25.00", "051895", "returned check");
  ASSERT_TRUE(h.Go());
  // The debit was typed as 25.00 and recorded as -25.00, so the balance goes from 56.00 to 81.00.
  EXPECT_EQ(h.Slot(1, 1), "100001" "05-01-95" "106.00  " "81.00   ");
  group = h.folder.Read("invoice/100001");
  // The count is now 2 and the debit stands after the payment, in the order of posting.
  EXPECT_NE(group.find("\"2\"\r\n\"P\"\"50.00\"\"050395\"\"ck 512\"\r\n"
                       "\"D\"\"-25.00\"\"051895\"\"returned check\"\r\n\"\xff\""),
            std::string::npos)
      << group;
  std::string month = h.folder.Read("0595.dat");
  EXPECT_NE(month.find("\"051895\"\"1001       \"\"-25.00\"\r\n"
                       "\"returned check\"\"100001\"\"1\"\r\n"
                       "\"0\"\"-23.58\"\"-1.42\"\r\n"),
            std::string::npos)
      << month;
  // The transactions summary shows the debit as it was recorded.
  EXPECT_TRUE(h.term.Shown(PadRight("D", 14) + PadRight("051895", 20) + PadRight("$-25.00", 20) +
                           "returned check"));
}

TEST(PostPayment, PostingAgainWithoutAReadChangesNothing) {
  PostingHarness h;
  h.Post('p', "50.00", "050395", "ck 512");
  h.term.Key(Key::Enter);  // the key that ends the must-read notice
  // Both runs draw on one queue of keys: this one uses those of Post(), and the last Enter is left
  // for the second run.
  ASSERT_TRUE(h.Go());
  std::string record = h.folder.Read(kRecordFile), group = h.folder.Read("invoice/100001");
  std::string month = h.folder.Read("0595.dat");
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... "));
  EXPECT_EQ(h.folder.Read(kRecordFile), record);
  EXPECT_EQ(h.folder.Read("invoice/100001"), group);
  EXPECT_EQ(h.folder.Read("0595.dat"), month);
}

TEST(PostPayment, AnotherCustomersInvoiceIsNotPosted) {
  PostingHarness h;
  // Customer X's invoice is in hand, then customer Y is looked up.
  Invoice ofX = h.prog.invoicing.invoice;
  h.AddCustomer(2, "2002", "JONES, MARY");
  // Invoice and flag are put back as they were for record 1 while record 2 is now in hand. The
  // flag alone would allow the posting, so the refusal must come from the mismatch between invoice
  // and customer.
  h.prog.invoicing.invoice = ofX;
  h.prog.invoicing.flags.ready = true;
  std::string record = h.folder.Read(kRecordFile), group = h.folder.Read("invoice/100001");
  h.term.Key(Key::Enter);
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... "));
  EXPECT_EQ(h.folder.Read(kRecordFile), record);
  EXPECT_EQ(h.folder.Read("invoice/100001"), group);
  EXPECT_FALSE(h.folder.Exists("0595.dat"));
}

TEST(PostPayment, AmountsAndDatesThatAreAskedAgain) {
  PostingHarness h;
  // Text without a number is refused; commas are thousands separators; a date left empty
  // names no month file and is asked again.
  h.term.Key('p').Type("abc").Key(Key::Enter).Type("1,050.00").Key(Key::Enter);
  h.term.Key(Key::Enter).Type("050395").Key(Key::Enter).Key(Key::Enter).Type("visa");
  h.term.Key(Key::Enter).Key('y').Key(Key::Enter);
  ASSERT_TRUE(h.Go());
  EXPECT_EQ(h.prog.invoicing.invoice.transactions[0].amount, "1050.00");
  // A payment may exceed the balance, which then turns negative: 106.00 - 1050.00 = -944.00.
  EXPECT_EQ(h.Slot(1, 1).substr(22), "-944.00 ");
  // The name that an empty date would give if its month and year were taken as blanks.
  EXPECT_FALSE(h.folder.Exists("    .dat"));
  EXPECT_NE(h.folder.Read("0595.dat").find("\"1050.00\""), std::string::npos);
  // At least one effect for "abc" and one for the empty date.
  EXPECT_GE(std::count(h.term.effectsPlayed.begin(), h.term.effectsPlayed.end(), 1), 2);
}

TEST(PostPayment, ADebitTypedWithItsSignGetsNoSecondOne) {
  PostingHarness h;
  h.Post('d', "-25", "050395", "correction");
  ASSERT_TRUE(h.Go());
  EXPECT_EQ(h.prog.invoicing.invoice.transactions[0].amount, "-25");
  // The sign is kept as typed and not doubled, so the balance rises: 106.00 + 25 = 131.00.
  EXPECT_EQ(h.Slot(1, 1).substr(22), "131.00  ");
}

TEST(PostPayment, NoAndEscapeKeepTheListAsItWas) {
  PostingHarness h;
  std::string group = h.folder.Read("invoice/100001");
  // 'x' is refused at the type question and 'q' at the Y/N question; neither ends the entry, so
  // the keys after them still answer the same question.
  h.term.Key('x').Key('p').Type("5").Key(Key::Enter).Type("050395").Key(Key::Enter);
  h.term.Type("ck").Key(Key::Enter).Key('q').Key('n');  // N: the screen again
  h.term.Key(Key::Esc);
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" Press P or D "));
  EXPECT_TRUE(h.term.Shown("Type 'Y' or 'N'"));
  EXPECT_EQ(h.prog.invoicing.invoice.transactionCount, 0);
  EXPECT_EQ(h.folder.Read("invoice/100001"), group);
  EXPECT_FALSE(h.folder.Exists("0595.dat"));
}

TEST(PostPayment, TheTwentySixthIsRefusedBeforeAnythingIsWritten) {
  PostingHarness h;
  // Fills the list in memory only; the group file still holds none, which is what the comparison
  // at the end relies on.
  for (int i = 0; i < kMaxTransactions; ++i) {
    Invoice& inv = h.prog.invoicing.invoice;
    inv.transactions[i] = Transaction{"P", "1", "050395", "ck"};
    inv.transactionCount = static_cast<int16_t>(i + 1);
  }
  std::string group = h.folder.Read("invoice/100001");
  // The one key queued is for the notice: the refusal has to come before the type is asked.
  h.term.Key(Key::Enter);
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" Invoice 100001 holds 25 transactions, all it has room for. "));
  EXPECT_EQ(h.folder.Read("invoice/100001"), group);
  EXPECT_FALSE(h.folder.Exists("0595.dat"));
}

TEST(PostPayment, AFailedLedgerWritePostsNothing) {
  PostingHarness h;
  // A directory of that name cannot be opened as a file for writing, so the ledger write fails.
  std::filesystem::create_directory(h.folder.path() / "0595.dat");
  std::string record = h.folder.Read(kRecordFile), group = h.folder.Read("invoice/100001");
  h.Post('p', "50.00", "050395", "ck 512");
  h.term.Key(Key::Enter);  // the failure notice
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" Nothing was posted: 0595.dat could not be written. "));
  EXPECT_FALSE(h.term.Shown(" Writing payment to accounts received. "));
  EXPECT_EQ(h.folder.Read(kRecordFile), record);
  EXPECT_EQ(h.folder.Read("invoice/100001"), group);
  // The copy in memory must be undone as well as the files: no transaction in the invoice, and
  // field 24, the balance of slot A, back at 106.00.
  EXPECT_EQ(h.prog.invoicing.invoice.transactionCount, 0);
  EXPECT_EQ(TrimRight(Field(h.prog.db.record, 24)), "106.00");
}

// A write of the posting fails and the files it had changed cannot be put back either: the
// posting stays in the journal, the screen says the next start completes it (not that
// nothing was posted), and the next start does.
TEST(PostPayment, APostingThatCannotBePutBackIsCompletedAtTheNextStart) {
  bool left = false;
  // The number is how many writes succeed before one fails. It is raised from 0, with a new
  // harness each time, until a failure leaves the journal behind.
  for (int failing = 0; failing < 8 && !left; ++failing) {
    SCOPED_TRACE(failing);
    PostingHarness h;
    const std::string group = h.folder.Read("invoice/100001");
    h.Post('p', "50.00", "050395", "ck 512");
    h.term.Key(Key::Enter);  // the failure notice
    SetWriteFailureAfter(failing);
    SetJournalPutBackFailure(true);
    const bool returned = h.Go();
    // Both switches are reset before the assertion, because a failing ASSERT_TRUE leaves the test
    // at once and would carry them into later tests.
    SetJournalPutBackFailure(false);
    SetWriteFailureAfter(-1);
    ASSERT_TRUE(returned);
    // Without a journal there is nothing for the next start to complete, so the screen must not
    // promise it; the next failure point is tried.
    if (!h.folder.Exists("quillon.jnl")) {
      EXPECT_FALSE(h.term.Shown("will be completed at the next start"));
      (void)RecoverJournal();
      continue;
    }
    left = true;
    EXPECT_TRUE(h.term.Shown(" The posting will be completed at the next start. "));
    EXPECT_FALSE(h.term.Shown(" Nothing was posted"));
    // Stands for the next start: it must finish the posting, report it once and remove the
    // journal.
    JournalRecovery rec = RecoverJournal();
    ASSERT_EQ(rec.notice.size(), 1u);
    EXPECT_EQ(rec.notice[0], "An interrupted payment on invoice 100001 was completed.");
    EXPECT_FALSE(h.folder.Exists("quillon.jnl"));
    EXPECT_NE(h.folder.Read("invoice/100001"), group);
    EXPECT_TRUE(h.folder.Exists("0595.dat"));
  }
  // Guards against an empty pass, since the checks on recovery run only for a failure that leaves
  // the journal.
  EXPECT_TRUE(left) << "no failing write left the posting in the journal";
}

TEST(PostPayment, AReadThatFindsNothingLeavesNothingToPost) {
  PostingHarness h;
  // Slot B names invoice 100011, whose group file is missing.
  Field(h.prog.db.record, 25) = "100011";
  ASSERT_TRUE(WriteRecord(h.prog.db));
  std::string record = h.folder.Read(kRecordFile), group = h.folder.Read("invoice/100001");
  // 'b' picks slot B, whose read fails; Esc leaves the choice screen. The fixture had left invoice
  // 100001 in hand and ready, and that must not survive the failed read, or the posting would go
  // to the wrong invoice.
  h.term.Key('b').Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] { SlotChoiceScreen(InvoiceDeskOf(h.prog)); }));
  h.term.Key(Key::Enter);
  ASSERT_TRUE(h.Go());
  EXPECT_TRUE(h.term.Shown(" MUST READ INVOICE PRIOR TO POSTING ACCOUNT DATA... "));
  EXPECT_EQ(h.folder.Read(kRecordFile), record);
  EXPECT_EQ(h.folder.Read("invoice/100001"), group);
  EXPECT_FALSE(h.folder.Exists("0595.dat"));
}
