/*
 * Plays the Invoice menu through InvoiceDispatch with scripted keys, from creating and reading
 * invoices to the line items, printing and the refusals. InvoiceFixture puts one customer in hand,
 * and ReadFixture goes on to store invoice 100001 through the same screens a user would see. Each
 * test queues its keys before Run, because a run that wants more keys than were queued stops where
 * it is and gives false. The results are then read from the next step returned, the program state,
 * the screens shown and the files in the harness's folder. State in prog carries over from one Run
 * to the next within a test, and several tests depend on that.
 */
#include <gtest/gtest.h>

#include <functional>

#include "console/format.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "invoicing/screens/dispatch.h"
#include "invoicing/store/groupfile.h"
#include "support/harness.h"

namespace {
// The fixture makes this the program's security code. Typed at the access code prompt it opens the
// edit screen, while a wrong code shows only the summary.
const char* const kCode = "SECRET";

// A customer in hand (record 1, tax rate .05) and the soft keys of the main menu.
struct InvoiceFixture {
  Harness h;
  Program& prog = h.prog;
  ScriptedTerminal& term = h.term;
  InvoiceNext next = InvoiceNext::kMenu;

  InvoiceFixture() {
    SetSoftKey(h.con, 2, ShortDateText(h.con.clock) + "\r");
    // F9 types an asterisk and Return, which is how "15.00" followed by F9 becomes the non-taxable
    // "15.00*".
    SetSoftKey(h.con, 9, "*\r");
    prog.settings.securityCode = kCode;
    // Earlier screens are kept so that Shown can find a notice that was on view for a moment and
    // has since been replaced.
    term.keepScreens = true;
    AddCustomer("SMITH, JOHN", "ACME TOOLS");
  }
  // Appends a record after the last one and leaves it current, without touching the invoice in
  // hand. The ASSERT_TRUE in it needs a function returning void, and on failure it leaves only
  // this helper, not the test.
  void AddCustomer(const std::string& name, const std::string& company) {
    CustomerRecord rec = BlankRecord();
    Field(rec, 1) = "01-02-95";
    // The first customer gets 32000 + 0 + 1 = 32001, the number the entry screen test expects.
    Field(rec, 2) = std::to_string(32000 + prog.db.top + 1);
    Field(rec, 3) = name;
    Field(rec, 4) = company;
    Field(rec, 5) = "12 ELM ST";
    Field(rec, 6) = "SPRINGFIELD, IL 62701-1234";
    // A rate of 5 percent: a taxable charge of 40.00 gives 2.00 tax and a total of 42.00, the
    // amount seen throughout these tests.
    Field(rec, 20) = ".05";
    prog.db.current = static_cast<int16_t>(prog.db.top + 1);
    prog.db.record = rec;
    ASSERT_TRUE(WriteRecord(prog.db));
    // Reads the record back so that tests start from what was stored, not from the strings
    // assigned above.
    ReadRecord(prog.db);
  }
  // Runs the Invoice menu choice; true when it returned before the script ran dry.
  bool Run(int choice, int directSlot = 0) {
    // Reset first, because the assignment below happens only if InvoiceDispatch returns. A run
    // that stops for want of keys must not show the step of the run before it.
    next = InvoiceNext::kMenu;
    return h.Run([&] { next = InvoiceDispatch(InvoiceDeskOf(prog), choice, directSlot); });
  }
  // Keys of a new invoice: the date, F9 on NAME, a charge, then Esc, Y, Enter for no code
  // items and Enter at the transactions summary.
  void TypeNewInvoice(const std::string& charge = "40.00") {
    term.Type("03-04-95").Key(Key::Enter).Key(Key::F9);
    // Four Enters pass over fields 3 to 6, so LABOUR lands in field 7 (header[6]) and the charge
    // in field 8 (header[7]).
    for (int k = 3; k < 7; ++k) term.Key(Key::Enter);
    term.Type("LABOUR").Key(Key::Enter).Type(charge);
    term.Key(Key::Esc).Type("y").Key(Key::Enter).Key(Key::Enter);
  }
  bool CreateInvoice(const std::string& charge = "40.00") {
    TypeNewInvoice(charge);
    return Run(2);
  }
  // A group file is named after the first invoice number it holds. A file that is missing reads as
  // empty.
  std::string Group(int32_t first = 100001) const {
    return h.folder.Read("invoice/" + std::to_string(first));
  }
  // Each slot takes four fields of the customer record, with the number first: slots 1 to 4 (A to
  // D) have it in fields 21, 25, 29 and 33.
  std::string SlotNumber(int s) const { return TrimRight(Field(prog.db.record, 20 + 4 * s - 3)); }
};
}  // namespace

TEST(InvoiceCreate, ANewInvoiceIsStoredInItsGroupFileAndTheFirstFreeSlot) {
  InvoiceFixture f;
  ASSERT_TRUE(f.CreateInvoice());
  EXPECT_EQ(f.next, InvoiceNext::kOfferPrintAndPost);
  EXPECT_TRUE(f.term.Shown(" Storing invoice to hard disk "));
  EXPECT_EQ(f.prog.db.lastInvoice, 100001);
  EXPECT_EQ(f.SlotNumber(1), "100001");
  EXPECT_TRUE(f.prog.invoicing.flags.ready);
  Invoice inv;
  ASSERT_TRUE(ReadInvoice(100001, inv).found());
  EXPECT_EQ(TrimRight(inv.header[0]), "03-04-95");
  EXPECT_EQ(TrimRight(inv.header[1]), "SMITH, JOHN");  // F9 on NAME
  EXPECT_EQ(TrimRight(inv.header[6]), "LABOUR");
  EXPECT_EQ(TrimRight(inv.header[7]), "40.00");
  EXPECT_EQ(inv.totalText, "42.00");
  // The record on disk carries the slot and the counter.
  std::string bytes = f.h.folder.Read("record.dta");
  // The four fields of slot A lie side by side, padded to their widths: number 6, date 8 and two
  // amounts of 8, which makes 30 bytes.
  EXPECT_EQ(bytes.substr(616, 30), "10000103-04-9542.00   42.00   ");
  // The number of the last record, then the last invoice number given out.
  EXPECT_EQ(f.h.folder.Read("toprec.dta"), "\"1\"\"100001\"\r\n");
}

TEST(InvoiceCreate, SlotCIsUsedWhenAAndBAreTaken) {
  InvoiceFixture f;
  // The taken slots are set in memory only. No invoice files stand behind them, since finding a
  // free slot needs just the record.
  Field(f.prog.db.record, 21) = "100001";
  Field(f.prog.db.record, 25) = "100002";
  f.prog.db.lastInvoice = 100002;
  ASSERT_TRUE(f.CreateInvoice());
  EXPECT_EQ(f.SlotNumber(3), "100003");
  EXPECT_EQ(f.prog.invoicing.invoice.slot, 3);
}

TEST(InvoiceCreate, AFifthInvoiceFindsTheRecordFullAndTakesNoNumber) {
  InvoiceFixture f;
  for (int s = 1; s <= 4; ++s) Field(f.prog.db.record, 20 + 4 * s - 3) = std::to_string(100000 + s);
  f.prog.db.lastInvoice = 100004;
  // No keys are queued, so a true result also shows that this notice goes away without one.
  ASSERT_TRUE(f.Run(2));
  EXPECT_EQ(f.next, InvoiceNext::kMenu);
  EXPECT_TRUE(f.term.Shown("THIS RECORD IS FULL..."));
  EXPECT_EQ(f.h.Text(12, 30, 22), "THIS RECORD IS FULL...");
  // The line under it says how to go on.
  EXPECT_EQ(f.h.Row(13),
            "For more invoices: Look-up, <F6> Clone; same Acct. #, one statement for both.   ");
  EXPECT_EQ(f.prog.db.lastInvoice, 100004);
  EXPECT_FALSE(f.h.folder.Exists("invoice"));
}

TEST(InvoiceCreate, NumbersPastSixDigitsAreRefused) {
  InvoiceFixture f;
  // The next number would be 1000000, seven digits, and the number field of a slot holds six.
  f.prog.db.lastInvoice = 999999;
  ASSERT_TRUE(f.Run(2));
  EXPECT_TRUE(f.term.Shown("INVOICE NUMBERS ARE USED UP"));
  EXPECT_EQ(f.prog.db.lastInvoice, 999999);
  EXPECT_TRUE(TrimRight(Field(f.prog.db.record, 21)).empty());
}

TEST(InvoiceCreate, EscAtTheConfirmationStoresNothingAndAsksForALookUpNext) {
  InvoiceFixture f;
  // The first Esc leaves the editor for the confirmation and the second cancels there.
  f.term.Type("03-04-95").Key(Key::Esc).Key(Key::Esc);
  ASSERT_TRUE(f.Run(2));
  EXPECT_TRUE(f.term.Shown(" Function Cancelled "));
  EXPECT_FALSE(f.h.folder.Exists("invoice"));
  // Cancelling also lets the customer go, which is why the next menu choice asks for a look-up.
  EXPECT_EQ(f.prog.db.current, 0);
  EXPECT_EQ(f.prog.invoicing.invoice.number, 0);
  EXPECT_EQ(f.prog.invoicing.invoice.numberText, "");
  EXPECT_EQ(f.h.folder.Read("toprec.dta"), "\"1\"\"0\"\r\n");  // as the customer's write left it
  f.term.Type("x");
  ASSERT_TRUE(f.Run(1));
  EXPECT_EQ(f.h.Text(18, 4, 74),
            " Must look-up or create a db record prior to read / create / edit invoice ");
}

TEST(InvoiceCreate, AnAbandonedNewInvoiceLeavesItsNumberForTheNextOne) {
  InvoiceFixture f;
  f.term.Type("03-04-95").Key(Key::Esc).Key(Key::Esc);
  ASSERT_TRUE(f.Run(2));
  ReadRecord(f.prog.db);  // looked up again
  // The cancel set the current record to 0, so it must be put back before the customer can be
  // loaded again.
  f.prog.db.current = 1;
  ReadRecord(f.prog.db);
  ASSERT_TRUE(f.CreateInvoice());
  EXPECT_EQ(f.SlotNumber(1), "100001");
}

TEST(InvoiceCreate, NAtTheConfirmationKeepsWhatWasTypedAndEditsAgain) {
  InvoiceFixture f;
  // "n" goes back to the editor at the first field. The Enter that follows keeps the typed date,
  // and DOE goes into NAME.
  f.term.Type("03-04-95").Key(Key::Esc).Type("n");
  f.term.Key(Key::Enter).Type("DOE").Key(Key::Esc).Type("y").Key(Key::Enter).Key(Key::Enter);
  ASSERT_TRUE(f.Run(2));
  Invoice inv;
  ASSERT_TRUE(ReadInvoice(100001, inv).found());
  EXPECT_EQ(TrimRight(inv.header[0]), "03-04-95");
  EXPECT_EQ(TrimRight(inv.header[1]), "DOE");
}

TEST(InvoiceCreate, F9CopiesTheCustomersFieldsWholeZipIncluded) {
  InvoiceFixture f;
  // Five F9s fill fields 1 to 5 from the customer record. From field 6 on, F9 marks an amount
  // instead.
  f.term.Key(Key::F9).Key(Key::F9).Key(Key::F9).Key(Key::F9).Key(Key::F9);
  f.term.Type("15.00").Key(Key::F9).Key(Key::Esc).Type("y").Key(Key::Enter).Key(Key::Enter);
  ASSERT_TRUE(f.Run(2));
  Invoice inv;
  ASSERT_TRUE(ReadInvoice(100001, inv).found());
  EXPECT_EQ(TrimRight(inv.header[0]), "01-02-95");
  EXPECT_EQ(TrimRight(inv.header[1]), "SMITH, JOHN");
  EXPECT_EQ(TrimRight(inv.header[2]), "ACME TOOLS");
  EXPECT_EQ(TrimRight(inv.header[3]), "12 ELM ST");
  EXPECT_EQ(TrimRight(inv.header[4]), "SPRINGFIELD, IL 62701-1234");
  EXPECT_EQ(TrimRight(inv.header[5]), "15.00*");  // F9 after an amount: the non-tax mark
  // The only charge is marked non-taxable, so the 5 percent rate has nothing to work on.
  EXPECT_EQ(inv.salesTaxText, "0");
}

TEST(InvoiceCreate, TheEntryScreenShowsItsLinesLabelsAndMarkers) {
  InvoiceFixture f;
  ASSERT_FALSE(f.Run(2));  // waiting in the editor
  // The number is shown while the invoice is still being typed, but it is used up only when the
  // invoice is stored.
  EXPECT_EQ(f.h.Text(1, 10, 36), "Rec #1 32001       Invoice# 100001  ");
  // An attribute is the foreground plus 16 times the background, here 8 on 2, or 40.
  EXPECT_EQ(f.h.Attr(1, 1), 8 + 16 * 2);
  EXPECT_NE(f.h.Row(2).find(" Press <F9> to copy from main record. (Use F9 only on fields 1 - 5) "),
            std::string::npos);
  EXPECT_EQ(f.h.Text(3, 17, 9), " DATE:   ");
  EXPECT_EQ(f.h.Attr(3, 17), 0 + 16 * 7);
  EXPECT_EQ(f.h.Text(3, 35, 1), "}");
  EXPECT_EQ(f.h.Text(8, 10, 16), "OTHER CHGS AMT. ");
  EXPECT_EQ(f.h.Text(8, 34, 1), "}");
  EXPECT_EQ(f.h.Text(22, 9, 61), " Press <f9> after each non-taxable amount instead of <Enter> ");
  EXPECT_EQ(f.h.Text(23, 13, 7), " PRESS ");
}

namespace {
// Customer 1 with invoice 100001 in slot A, stored through the screens.
struct ReadFixture : InvoiceFixture {
  ReadFixture() {
    // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion returns from its function and
    // cannot be used in a constructor.
    EXPECT_TRUE(CreateInvoice());
    // Forgets the screens of the creation, so that Shown answers only for what the test itself
    // brings up.
    term.screens.clear();
  }
};
}  // namespace

TEST(InvoiceRead, TheSlotScreenShowsNumbersAndVacantSlots) {
  ReadFixture f;
  ASSERT_FALSE(f.Run(1));
  EXPECT_EQ(f.h.Text(8, 26, 29), " Enter Invoice A, B, C, or D ");
  EXPECT_EQ(f.h.Text(11, 35, 12), "(A) 100001  ");
  EXPECT_EQ(f.h.Text(12, 35, 12), "(B) VACANT  ");
  EXPECT_EQ(f.h.Text(17, 28, 23), " Press <Esc> for Menu. ");
  // While the slot screen waits for a choice the number is -1. Leaving with Esc puts the previous
  // invoice back.
  EXPECT_EQ(f.prog.invoicing.invoice.number, -1);
}

// A slot of record 2 that names record 1's invoice (inconsistent data) is refused at the read,
// with a notice naming both records; the invoice is neither shown as record 2's nor changed.
TEST(InvoiceRead, AnInvoiceOfAnotherRecordIsRefusedAtTheRead) {
  ReadFixture f;
  const std::string before = f.Group();
  f.AddCustomer("JONES, MARY", "JONES BROS");
  Field(f.prog.db.record, 21) = "100001";
  Field(f.prog.db.record, 24) = "42.00";
  ASSERT_TRUE(WriteRecord(f.prog.db));
  // "a" picks the slot, "x" dismisses the refusal and Esc leaves the slot screen.
  f.term.Type("a").Key('x').Key(Key::Esc);
  ASSERT_TRUE(f.Run(1));
  EXPECT_TRUE(f.term.Shown(" INVOICE # 100001 belongs to RECORD #1, not to RECORD #2 "));
  EXPECT_TRUE(f.term.Shown(" whose slot A names it: it is not read. "));
  EXPECT_FALSE(f.term.Shown("INVOICE # 100001 from RECORD #2"));
  EXPECT_FALSE(f.term.Shown("Type ACCESS CODE then <Enter> TO Edit screen "));
  EXPECT_FALSE(f.prog.invoicing.flags.ready);
  EXPECT_EQ(f.Group(), before);
  EXPECT_EQ(f.h.term.effectsPlayed.back(), 1);
}

TEST(InvoiceRead, AVacantSlotGivesItsNotice) {
  ReadFixture f;
  f.term.Type("b").Key(Key::Esc);
  ASSERT_TRUE(f.Run(1));
  EXPECT_TRUE(f.term.Shown(" No Invoice B in Record # 1   "));
  EXPECT_EQ(f.prog.invoicing.invoice.number, 100001);  // Esc gives the invoice in hand back
}

TEST(InvoiceRead, AWrongAccessCodeOnlyShowsTheSummary) {
  ReadFixture f;
  std::string before = f.Group();
  // The first Enter ends the wrong code, the second closes the summary and Esc leaves the slot
  // screen.
  f.term.Type("a").Type("WRONG").Key(Key::Enter).Key(Key::Enter).Key(Key::Esc);
  ASSERT_TRUE(f.Run(1));
  EXPECT_TRUE(f.term.Shown(" SEARCHING FOR INVOICE... PLEASE WAIT... "));
  EXPECT_TRUE(f.term.Shown("Type ACCESS CODE then <Enter> TO Edit screen "));
  EXPECT_TRUE(f.term.Shown("BALANCE DUE:$   42.00"));
  // The characters typed at the access code prompt must not appear on any kept screen.
  EXPECT_FALSE(f.term.Shown("WRONG"));
  EXPECT_EQ(f.Group(), before);
  EXPECT_EQ(f.next, InvoiceNext::kMenu);
  EXPECT_TRUE(f.prog.invoicing.flags.ready);
  EXPECT_EQ(f.prog.invoicing.invoice.number, 100001);
}

TEST(InvoiceRead, AnAccessCodeEditKeepsNumberSlotAndCounterAndAsksNoCodeItems) {
  ReadFixture f;
  f.term.Type("a").Type(kCode).Key(Key::Enter);
  // Sixteen Enters pass over fields 1 to 16, so THANK YOU goes into field 17, header[16].
  for (int k = 1; k < 17; ++k) f.term.Key(Key::Enter);
  // One Enter after "y" where a new invoice needs two: an edit skips the code items question, and
  // this Enter closes the transactions summary.
  f.term.Type("THANK YOU").Key(Key::Esc).Type("y").Key(Key::Enter);
  ASSERT_TRUE(f.Run(1));
  EXPECT_EQ(f.next, InvoiceNext::kOfferPrintAndPost);
  EXPECT_EQ(f.prog.db.lastInvoice, 100001);
  EXPECT_EQ(f.SlotNumber(1), "100001");
  EXPECT_TRUE(TrimRight(Field(f.prog.db.record, 25)).empty());
  Invoice inv;
  ASSERT_TRUE(ReadInvoice(100001, inv).found());
  EXPECT_EQ(TrimRight(inv.header[16]), "THANK YOU");
  EXPECT_EQ(TrimRight(inv.header[6]), "LABOUR");
  // A finished edit clears both flags, so they do not reach the next new invoice.
  EXPECT_FALSE(f.prog.invoicing.flags.existingInvoice);
  EXPECT_FALSE(f.prog.invoiceScreens.skipCodeItems);
}

TEST(InvoiceRead, TheAccessCodeTakesFifteenCharacters) {
  ReadFixture f;
  f.prog.settings.securityCode = "ABCDEFGHIJKLMNO";
  // If the prompt took fewer than fifteen characters, the code would be cut short, would not match
  // and the editor would not open.
  f.term.Type("a").Type("ABCDEFGHIJKLMNO").Key(Key::Enter);
  ASSERT_FALSE(f.Run(1));
  EXPECT_EQ(f.prog.invoiceScreens.entryMode, InvoiceEntryMode::kFieldsHeld);
  EXPECT_TRUE(f.prog.invoicing.flags.existingInvoice);
  EXPECT_NE(f.h.Row(1).find("Invoice# 100001"), std::string::npos);  // the entry screen
}

TEST(InvoiceRead, AClickedSummaryReadsThatSlotAtOnce) {
  ReadFixture f;
  // The invoice in hand is wiped first, so the number and the ready flag checked below can only
  // come from this read.
  f.prog.invoicing.invoice = Invoice{};
  f.prog.invoicing.flags.ready = false;
  // Slot 1 is passed in directly, so the slot screen is skipped and no "a" is typed.
  ASSERT_FALSE(f.Run(1, 1));  // at the access code prompt
  EXPECT_TRUE(f.term.Shown(" SEARCHING FOR INVOICE... PLEASE WAIT... "));
  EXPECT_TRUE(f.prog.invoicing.flags.ready);
  EXPECT_EQ(f.prog.invoicing.invoice.numberText, "100001");
}

TEST(InvoiceRead, AFailedReadTakesNoNumberAndLeavesTheInvoiceNotReady) {
  ReadFixture f;
  // Slot B names an invoice whose group file is missing, slot C one missing from its file.
  Field(f.prog.db.record, 25) = "100011";
  Field(f.prog.db.record, 29) = "100005";
  f.term.Type("b").Key(Key::Esc);
  ASSERT_TRUE(f.Run(1));
  EXPECT_TRUE(f.term.Shown("No invoice (B) exists...Press <Esc> to continue."));
  EXPECT_FALSE(f.prog.invoicing.flags.ready);
  // Esc gives back the earlier number and slot, but the ready flag stays off. A number in hand
  // therefore does not mean that the invoice can be edited.
  EXPECT_EQ(f.prog.invoicing.invoice.number, 100001);
  EXPECT_EQ(f.prog.invoicing.invoice.slot, 1);
  f.term.Type("c").Key(Key::Esc);
  ASSERT_TRUE(f.Run(1));
  EXPECT_TRUE(f.term.Shown("Reached end of file - Couldn't find invoice"));
  EXPECT_EQ(f.prog.invoicing.invoice.numberText, "100001");
  // Nothing in hand can be stored now: the line items ask for a read first.
  f.term.Type("x");
  ASSERT_TRUE(f.Run(3));
  EXPECT_TRUE(f.term.Shown("Must read an invoice prior to editing that invoice."));
  // -1 is the number held while the slot screen is open, and it must not end up as a file name.
  EXPECT_FALSE(f.h.folder.Exists("invoice/-1"));
}

TEST(InvoiceLineItems, TheMenuNeedsAReadInvoiceOfTheCurrentRecord) {
  ReadFixture f;
  // Invoice 100001 of record 1 is still in hand while record 2 is current, and that mismatch is
  // what the menu must refuse.
  f.AddCustomer("DOE, JANE", "");  // a different customer looked up
  f.term.Type("x");
  ASSERT_TRUE(f.Run(3));
  EXPECT_EQ(f.h.Text(18, 2, 74),
            "              Must read an invoice prior to editing that invoice.         ");
}

TEST(InvoiceLineItems, AnEditAfterCreateStoresTheInvoiceUnderItsOwnNumberAndSlot) {
  // Without a visit to the slot screen its "previous invoice number" and "last slot" are 0:
  // the store must still use the invoice's own, never invoice/-9 and slot 0.
  ReadFixture f;
  CustomerRecord before = f.prog.db.record;
  f.term.Type("q").Type("e").Key(Key::Enter).Key(Key::Enter);  // no access code, the summary
  ASSERT_TRUE(f.Run(3));
  EXPECT_EQ(f.h.term.effectsPlayed.empty(), false);  // the wrong key's error sound
  EXPECT_TRUE(f.term.Shown(" EDIT INVOICE LINE-ITEMS MENU: "));
  EXPECT_FALSE(f.h.folder.Exists("invoice/-9"));
  EXPECT_EQ(f.SlotNumber(1), "100001");
  // Slot 0 would put its four fields at 20 + 4 * 0 - 3 = 17 up to 20, so these are the ones a
  // store under the wrong slot would overwrite.
  for (int n = 17; n <= 20; ++n) EXPECT_EQ(Field(f.prog.db.record, n), Field(before, n)) << n;
  EXPECT_EQ(Field(f.prog.db.record, 36), Field(before, 36));
  EXPECT_EQ(f.prog.db.lastInvoice, 100001);
}

TEST(InvoiceCreate, ANewInvoiceAfterAnUnfinishedEditKeepsTheOldInvoice) {
  // A cancelled edit of a read invoice leaves its flags behind: the next new invoice must not
  // be filed under the old number nor skip its code items.
  ReadFixture f;
  std::string first = f.Group();
  f.prog.invoicing.flags.existingInvoice = true;
  f.prog.invoiceScreens.skipCodeItems = true;
  // The different charge tells the two invoices apart below. Had the new one been filed under the
  // old number, 100001 would read 10.00.
  ASSERT_TRUE(f.CreateInvoice("10.00"));
  EXPECT_EQ(f.SlotNumber(2), "100002");
  EXPECT_EQ(f.SlotNumber(1), "100001");
  Invoice a, b;
  ASSERT_TRUE(ReadInvoice(100001, a).found());
  ASSERT_TRUE(ReadInvoice(100002, b).found());
  EXPECT_EQ(TrimRight(a.header[7]), "40.00");
  EXPECT_EQ(TrimRight(b.header[7]), "10.00");
}

TEST(InvoiceDispatch, NoCustomerInHandAsksForALookUp) {
  InvoiceFixture f;
  f.prog.db.current = 0;
  for (int choice : {1, 2, 3, 4, 5, 6}) {
    // One key for each choice, to dismiss the look-up notice.
    f.term.Type("x");
    ASSERT_TRUE(f.Run(choice));
    EXPECT_EQ(f.next, InvoiceNext::kMenu) << choice;
    EXPECT_EQ(f.h.Text(18, 4, 74),
              " Must look-up or create a db record prior to read / create / edit invoice ");
  }
  f.prog.db.current = 1;
  struct Case {
    int choice;
    InvoiceNext next;
  } cases[] = {{5, InvoiceNext::kPostPayment},
               {6, InvoiceNext::kShippingLabels}};
  for (const Case& c : cases) {
    // With a customer current these two choices hand on their next step at once, without a key and
    // without an invoice in hand.
    ASSERT_TRUE(f.Run(c.choice));
    EXPECT_EQ(f.next, c.next);
  }
}

// A cancelled record entry leaves no customer current: the invoice in hand goes with it, so
// that it cannot be printed or posted under the customer that was abandoned.
TEST(InvoiceDispatch, NoCustomerInHandLetsTheInvoiceInHandGo) {
  InvoiceFixture f;
  f.prog.invoicing.invoice.number = 100001;
  f.prog.invoicing.invoice.numberText = "100001";
  f.prog.db.current = 0;
  f.term.Type("x");
  ASSERT_TRUE(f.Run(4));
  EXPECT_EQ(f.prog.invoicing.invoice.number, 0);
  EXPECT_EQ(f.prog.invoicing.invoice.numberText, "");
}

TEST(InvoiceDispatch, PrintingNeedsAnInvoiceOfTheCurrentRecord) {
  ReadFixture f;
  // The unchanged invoice must pass first, so that each refusal below can be put down to the one
  // value its case changes.
  ASSERT_TRUE(f.Run(4));
  EXPECT_EQ(f.next, InvoiceNext::kPrintCurrent);
  struct Case {
    const char* what;
    std::function<void(Program&)> change;
  } cases[] = {
      {"another customer's invoice", [](Program& p) { p.invoicing.invoice.recordText = "2"; }},
      {"no number", [](Program& p) { p.invoicing.invoice.number = 0; }},
      {"no slot", [](Program& p) { p.invoicing.invoice.slot = 0; }},
  };
  for (const Case& c : cases) {
    // The whole invoice state is saved and put back around each case, so that one change does not
    // carry into the next.
    InvoiceState saved = f.prog.invoicing;
    c.change(f.prog);
    f.term.Type("x");
    ASSERT_TRUE(f.Run(4)) << c.what;
    EXPECT_EQ(f.next, InvoiceNext::kMenu) << c.what;
    EXPECT_EQ(f.h.Text(18, 2, 74),
              "              Must read an invoice prior to editing that invoice.         ")
        << c.what;
    f.prog.invoicing = saved;
  }
}
