#include "invoicing/screens/codeitems.h"

#include <gtest/gtest.h>

#include "console/format.h"
#include "console/files.h"
#include "console/journal.h"
#include "console/keys.h"
#include "console/securitycode.h"
#include "customers/store/custdb.h"
#include "invoicing/screens/dispatch.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/totals.h"
#include "stock/stock_fixture.h"
#include "support/harness.h"

namespace {
const char* const kCode = "SECRET";

// Customer 1 (tax rate .05) in hand and the golden stock file: B12 (10 on hand, usage 0,
// 9.95), C7 (20 on hand, usage 2.5, 4.50), A9.
struct CodeFixture {
  Harness h;
  Program& prog = h.prog;
  ScriptedTerminal& term = h.term;

  CodeFixture() {
    SetSoftKey(h.con, 9, "*\r");
    // Stored as the program stores a code, so that no code check rewrites dontread.dta and
    // the first write of a piece of work is its own.
    prog.settings.securityCode = DigestOfCode(kCode);
    term.keepScreens = true;
    CustomerRecord rec = BlankRecord();
    Field(rec, 3) = "SMITH, JOHN";
    Field(rec, 20) = ".05";
    prog.db.current = 1;
    prog.db.record = rec;
    EXPECT_TRUE(WriteRecord(prog.db));
    h.folder.Write("STOCK.DAT", GoldenStockBytes());
    BuildStockIndex(prog.stock, "");
  }
  bool Run(int choice) {
    return h.Run([&] { InvoiceDispatch(InvoiceDeskOf(prog), choice); });
  }
  StockItem Stock(int n) const {
    return UnpackStockItem(StockRecordBytes(h.folder.Read("STOCK.DAT"), n));
  }
  // A new invoice whose code items are typed by `lines`, then stored.
  bool CreateWith(const std::function<void()>& lines, int pages = 1) {
    term.Type("03-04-95").Key(Key::Esc).Type("y");
    lines();
    term.Type("n").Key(Key::Enter);  // no list, an empty item number ends the adding
    for (int p = 0; p < pages; ++p) term.Type(" ");
    term.Key(Key::Enter);
    return Run(2);
  }
  // One stock line: no list, the item number, the price accepted, the quantity.
  void StockLine(const std::string& item, const std::string& quantity, bool mark = false) {
    term.Type("n").Type(item);
    if (mark)
      term.Key(Key::F9);
    else
      term.Key(Key::Enter);
    term.Type("y").Type(quantity).Key(Key::Enter);
  }
  // "Edit Invoice line-items", E, the access code and line n; `edit` types the menu keys; Esc
  // leaves the menu, N ends the editing, and the invoice is stored.
  bool EditLine(int n, const std::function<void()>& edit, int pages = 1) {
    term.Type("e").Type(kCode).Key(Key::Enter).Type(std::to_string(n)).Key(Key::Enter);
    edit();
    term.Key(Key::Esc).Type("n");
    for (int p = 0; p < pages; ++p) term.Type(" ");
    term.Key(Key::Enter);
    return Run(3);
  }
  Invoice Stored() const {
    Invoice inv;
    EXPECT_TRUE(ReadInvoice(100001, inv).found());
    return inv;
  }
};
}  // namespace

// Follows one plain sale through both files: 3 of the 10 B12 leave 7 on hand, and the usage goes
// from 0 to 3.
TEST(CodeItemsAdd, AStockLineTakesPriceAndDescriptionAndMovesStock) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] { f.StockLine("b12", "3"); }));
  EXPECT_TRUE(f.term.Shown("Item Number:   B12"));
  EXPECT_TRUE(f.term.Shown(" Unit Price:     $9.95"));
  EXPECT_EQ(f.Stock(1).onHand, 7);
  EXPECT_EQ(f.Stock(1).usageQty, 3);
  Invoice inv = f.Stored();
  ASSERT_EQ(inv.itemCount, 1);
  EXPECT_EQ(inv.items[0].quantity, "3");
  EXPECT_EQ(inv.items[0].itemNumber, "B12");
  EXPECT_EQ(inv.items[0].description, "WIDGET, BRASS 12MM       ");  // the stock's 25 characters
  // The price text carries the single's value in full, with its leading blank.
  EXPECT_EQ(inv.items[0].unitPrice, NumberText(static_cast<double>(9.95f)));
  ComputeInvoiceTotals(inv, ".05");
  // The line total is rounded to single precision after a multiplication in double, so the
  // expected value repeats both steps; a plain 3 * 9.95 in double would differ in its last digits.
  EXPECT_EQ(inv.sums.codeItemTotal, static_cast<double>(static_cast<float>(3 * static_cast<double>(9.95f))));
  EXPECT_GT(inv.sums.salesTax, 0);
}

// The moves are kept with the invoice: while it is written the screens show the on-hand
// figure as it will be, STOCK.DAT changes only when the invoice is stored, with it.
TEST(CodeItemsAdd, StockMovesReachTheFileWithTheStoredInvoiceAndShowAsTheyWillBe) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] {
    f.StockLine("b12", "3");
    f.StockLine("b12", "2");
  }));
  bool shownAsItWillBe = false;
  for (const std::string& screen : f.term.screens)
    if (screen.find("Item Number:   B12") != std::string::npos &&
        screen.find("On-Hand  :    7 ") != std::string::npos)
      shownAsItWillBe = true;
  EXPECT_TRUE(shownAsItWillBe) << "the second line showed another on-hand figure than 7";
  EXPECT_EQ(f.Stock(1).onHand, 5);
  EXPECT_EQ(f.Stock(1).usageQty, 5);
  EXPECT_EQ(f.Stored().itemCount, 2);
  EXPECT_FALSE(f.h.folder.Exists("quillon.jnl"));
}

// An invoice that is not stored (its group file cannot be made: a file named invoice where the
// folder goes) takes no stock.
TEST(CodeItemsAdd, AnInvoiceThatCannotBeStoredMovesNoStock) {
  CodeFixture f;
  const std::string before = f.h.folder.Read("STOCK.DAT");
  f.h.folder.Write("invoice", "not a folder");
  f.term.Type("03-04-95").Key(Key::Esc).Type("y");
  f.StockLine("b12", "3");
  f.term.Type("n").Key(Key::Enter).Type(" ").Key(Key::Enter);
  f.term.Key('x');  // the failure's wait
  ASSERT_TRUE(f.Run(2));
  EXPECT_TRUE(f.term.Shown(" The invoice was NOT stored. "));
  EXPECT_EQ(f.h.folder.Read("STOCK.DAT"), before);
  EXPECT_EQ(f.h.folder.Read("invoice"), "not a folder");
  EXPECT_FALSE(f.h.folder.Exists("quillon.jnl"));
}

// A write of the new invoice fails and the files it had changed cannot be put back either:
// the invoice stays in the journal, the screen says the next start completes it (not that it
// was not stored), and the next start stores it with its stock move.
TEST(CodeItemsAdd, AnInvoiceThatCannotBePutBackIsCompletedAtTheNextStart) {
  bool left = false;
  for (int failing = 0; failing < 10 && !left; ++failing) {
    SCOPED_TRACE(failing);
    CodeFixture f;
    const std::string before = f.h.folder.Read("STOCK.DAT");
    f.term.Type("03-04-95").Key(Key::Esc).Type("y");
    f.StockLine("b12", "3");
    f.term.Type("n").Key(Key::Enter).Type(" ").Key(Key::Enter);
    f.term.Key('x');  // the failure's wait
    SetWriteFailureAfter(failing);
    SetJournalPutBackFailure(true);
    const bool returned = f.Run(2);
    SetJournalPutBackFailure(false);
    SetWriteFailureAfter(-1);
    ASSERT_TRUE(returned);
    if (!f.h.folder.Exists("quillon.jnl")) {
      EXPECT_FALSE(f.term.Shown("will be completed at the next start"));
      (void)RecoverJournal();
      continue;
    }
    left = true;
    EXPECT_TRUE(f.term.Shown(" The invoice will be completed at the next start. "));
    EXPECT_FALSE(f.term.Shown(" The invoice was NOT stored. "));
    JournalRecovery rec = RecoverJournal();
    ASSERT_EQ(rec.notice.size(), 1u);
    EXPECT_NE(rec.notice[0].find("was completed."), std::string::npos) << rec.notice[0];
    EXPECT_FALSE(f.h.folder.Exists("quillon.jnl"));
    EXPECT_TRUE(f.h.folder.Exists("invoice/100001"));
    EXPECT_NE(f.h.folder.Read("STOCK.DAT"), before);
  }
  EXPECT_TRUE(left) << "no failing write left the invoice in the journal";
}

// An edited line whose invoice cannot be stored (the first write, the journal's, fails as on
// a full disk) moves no stock, leaves the stored invoice as it was, and the invoice must be read
// again before its lines are edited: the lines in hand were never stored.
TEST(CodeItemsEdit, AnEditThatCannotBeStoredMovesNoStockAndTheInvoiceMustBeReadAgain) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] { f.StockLine("b12", "3"); }));
  f.prog.invoicing.flags.ready = true;
  f.term.screens.clear();
  const std::string stock = f.h.folder.Read("STOCK.DAT");
  const std::string group = f.h.folder.Read("invoice/100001");
  f.term.Type("e").Type(kCode).Key(Key::Enter).Type("1").Key(Key::Enter);
  f.term.Type("q").Type("y").Type("5").Key(Key::Enter);
  f.term.Key(Key::Esc).Type("n").Type(" ").Key(Key::Enter);
  f.term.Key('x');  // the failure's wait
  SetWriteFailureAfter(0);
  bool returned = f.Run(3);
  SetWriteFailureAfter(-1);
  EXPECT_TRUE(returned);
  EXPECT_TRUE(f.term.Shown(" The invoice was NOT stored. "));
  EXPECT_EQ(f.h.folder.Read("STOCK.DAT"), stock);
  EXPECT_EQ(f.h.folder.Read("invoice/100001"), group);
  EXPECT_FALSE(f.prog.invoicing.flags.ready);
  EXPECT_FALSE(f.h.folder.Exists("quillon.jnl"));
}

// The asterisk is stored with the item number but must not get in the way of the stock lookup:
// B12* still takes 3 from B12. As the only line is non-taxable, the sales tax text is "0".
TEST(CodeItemsAdd, TheNonTaxMarkMovesStockTheSameAndTakesTheLineOutOfTheTax) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] { f.StockLine("b12", "3", true); }));
  EXPECT_EQ(f.Stock(1).onHand, 7);
  EXPECT_EQ(f.Stock(1).usageQty, 3);
  Invoice inv = f.Stored();
  EXPECT_EQ(inv.items[0].itemNumber, "B12*");
  EXPECT_EQ(inv.salesTaxText, "0");
}

// 10 - 1.5 is 8.5, which goes to the even 8, where rounding halves up would give 9. The usage is
// not rounded and keeps 1.5.
TEST(CodeItemsAdd, AFractionalQuantityRoundsTheOnHandHalfToEven) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] { f.StockLine("b12", "1.5"); }));
  EXPECT_EQ(f.Stock(1).onHand, 8);
  EXPECT_EQ(f.Stock(1).usageQty, 1.5f);
}

// The second Enter answers the not-in-stock notice and goes on to a typed description, price and
// quantity. The 28 characters of the description are cut to 25 and put in capitals. The total is 2
// x 35 = 70.00 plus 5% tax of 3.50, which makes 73.50.
TEST(CodeItemsAdd, AnItemNotInStockIsTypedInAndMovesNothing) {
  CodeFixture f;
  std::string before = f.h.folder.Read("STOCK.DAT");
  ASSERT_TRUE(f.CreateWith([&] {
    f.term.Type("n").Type("svc1").Key(Key::Enter).Key(Key::Enter);
    f.term.Type("bench work, labour and parts").Key(Key::Enter).Type("35").Key(Key::Enter);
    f.term.Type("2").Key(Key::Enter);
  }));
  EXPECT_TRUE(f.term.Shown(" This partnumber is not in current inventory list."));
  // Comparing the whole file also catches a change to a record other than the one sold.
  EXPECT_EQ(f.h.folder.Read("STOCK.DAT"), before);
  Invoice inv = f.Stored();
  EXPECT_EQ(inv.items[0].itemNumber, "SVC1");
  EXPECT_EQ(inv.items[0].description, "BENCH WORK, LABOUR AND PA");
  EXPECT_EQ(inv.items[0].unitPrice, "35");
  EXPECT_EQ(inv.totalText, "73.50");
}

// The listing after adding (seen at its wait after the eleventh line) shows quantity x unit
// price in 8-byte floating point, where the totals add the single-precision extensions: a
// half-cent price shows the cent between them.
TEST(CodeItemsAdd, TheListingShowsTheProductTheTotalsTheSingleExtension) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith(
      [&] {
        for (int n = 0; n < 11; ++n) {
          f.term.Type("n").Type("svc1").Key(Key::Enter).Key(Key::Enter);
          f.term.Type("fitting").Key(Key::Enter).Type("9.005").Key(Key::Enter);
          f.term.Type("3").Key(Key::Enter);
        }
      },
      2));
  EXPECT_TRUE(f.term.Shown("$    9.01 $   27.02"));  // the listing
  EXPECT_TRUE(f.term.Shown("$    9.01    $   27.01"));  // the summary
  Invoice inv = f.Stored();
  EXPECT_EQ(inv.items[10].unitPrice, "9.005");
  ComputeInvoiceTotals(inv, ".05");
  EXPECT_EQ(inv.sums.codeItemTotal, 11 * static_cast<double>(27.015f));
  EXPECT_EQ(FormatNumber("$######.##", inv.sums.codeItemTotal), "$   297.16");  // not 297.17
}

// Enter goes on from the notice; the x here drops the line before a description is asked for. The
// invoice is still stored, with no items, so there is no list page to pass.
TEST(CodeItemsAdd, AnotherKeyAtTheNotInStockNoticeCancelsTheLine) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] { f.term.Type("n").Type("zz").Key(Key::Enter).Type("x"); }, 0));
  EXPECT_EQ(f.Stored().itemCount, 0);
}

// N at the price question leads to a typed price and description, yet the line remains a stock
// line: C7 goes from 20 to 19. The cut at 25 falls just after "ORDER", so the stored text keeps
// its closing blank.
TEST(CodeItemsAdd, APriceNotAcceptedIsTypedWithItsDescriptionInCapitalsCutTo25) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] {
    f.term.Type("n").Type("c7").Key(Key::Enter).Type("n");
    f.term.Type("3.99").Key(Key::Enter).Type("hinge pin, special order only").Key(Key::Enter);
    f.term.Type("1").Key(Key::Enter);
  }));
  Invoice inv = f.Stored();
  EXPECT_EQ(inv.items[0].unitPrice, "3.99");
  EXPECT_EQ(inv.items[0].description, "HINGE PIN, SPECIAL ORDER ");
  EXPECT_EQ(f.Stock(2).onHand, 19);
}

// Esc comes before the quantity is asked, so the line is dropped while stock is still untouched
// and the file must match byte for byte.
TEST(CodeItemsAdd, EscAtThePriceQuestionCancelsTheLineAndMovesNothing) {
  CodeFixture f;
  std::string before = f.h.folder.Read("STOCK.DAT");
  ASSERT_TRUE(f.CreateWith([&] { f.term.Type("n").Type("b12").Key(Key::Enter).Key(Key::Esc); }, 0));
  EXPECT_EQ(f.Stored().itemCount, 0);
  EXPECT_EQ(f.h.folder.Read("STOCK.DAT"), before);
}

// 40000 is above 32767, so the quantity is asked again within the same line, without a new item
// number or price. Only the accepted 3 reaches stock: 10 - 3 = 7.
TEST(CodeItemsAdd, AQuantityOutsideSixteenBitsIsRefusedAndAskedAgain) {
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] {
    f.term.Type("n").Type("b12").Key(Key::Enter).Type("y");
    f.term.Type("40000").Key(Key::Enter);  // a full field ends itself: Enter is the notice's key
    f.term.Type("3").Key(Key::Enter);
  }));
  EXPECT_TRUE(f.term.Shown("Quantities must stay between -32768 and 32767."));
  EXPECT_EQ(f.Stock(1).onHand, 7);
  EXPECT_EQ(f.Stored().items[0].quantity, "3");
}

// Here the typed quantity fits sixteen bits but the resulting stock does not. From -32760, taking
// 10 is refused, while taking 8 gives -32768, the lowest value that fits, so the limit itself must
// be accepted.
TEST(CodeItemsAdd, AnOnHandResultOutsideSixteenBitsIsRefusedBeforeAnythingIsWritten) {
  CodeFixture f;
  StockItem b12 = f.Stock(1);
  b12.onHand = -32760;
  std::string bytes = f.h.folder.Read("STOCK.DAT");
  // Record 1 fills the first 111 bytes. The item number stays where it was, so the index built by
  // the fixture still points to the right record.
  bytes.replace(0, 111, PackStockItem(b12));
  f.h.folder.Write("STOCK.DAT", bytes);
  ASSERT_TRUE(f.CreateWith([&] {
    f.term.Type("n").Type("b12").Key(Key::Enter).Type("y");
    f.term.Type("10").Key(Key::Enter).Type(" ");  // -32770 would wrap to 32766
    f.term.Type("8").Key(Key::Enter);
  }));
  EXPECT_EQ(f.Stock(1).onHand, -32768);
  EXPECT_EQ(f.Stored().items[0].quantity, "8");
}

// Checks both sides of the 30-line limit. With 29 lines one item is asked for and becomes
// items[29]; with 30 the question must not appear and X29 stays last. In both cases the adding
// ends by itself, so the script has no empty item number to stop it.
TEST(CodeItemsAdd, With29LinesOneMoreIsAddedThenTheMaximumNotice) {
  struct Case {
    int lines;
    bool asked;
  } cases[] = {{29, true}, {30, false}};
  for (const Case& k : cases) {
    CodeFixture f;
    Invoice& inv = f.prog.invoicing.invoice;
    inv.number = 100001;
    inv.numberText = "100001";
    for (int i = 0; i < k.lines; ++i) inv.items[i] = {"1", "X" + std::to_string(i), "PART", "1"};
    inv.itemCount = static_cast<int16_t>(k.lines);
    // The count is held both as a number and as text, and the two must agree, so the test sets
    // both and checks both afterwards.
    inv.itemCountText = std::to_string(k.lines);
    f.prog.invoiceScreens.addToExisting = true;
    if (k.asked) f.StockLine("b12", "1");
    f.term.Type("  ");  // the list's two page waits
    f.term.Type(" ");   // the maximum notice
    ASSERT_TRUE(f.h.Run([&] { AddCodeItems(InvoiceDeskOf(f.prog)); })) << k.lines;
    EXPECT_EQ(f.term.Shown(" To ADD an item to the invoice, Type-in a stock # or service code... "),
              k.asked)
        << k.lines;
    EXPECT_TRUE(f.term.Shown(
        "Maximum of 30 stock or service code items have been entered for this invoice."));
    EXPECT_EQ(inv.itemCount, 30);
    EXPECT_EQ(inv.itemCountText, "30");
    EXPECT_EQ(inv.items[29].itemNumber, k.asked ? "B12" : "X29");
  }
}

// An empty number text stands for no invoice read. The space answers the notice, and the item
// count must still be 0.
TEST(CodeItemsAdd, WithoutAReadInvoiceNothingIsAdded) {
  CodeFixture f;
  f.prog.invoicing.invoice.numberText = "";
  f.prog.invoiceScreens.addToExisting = true;
  f.term.Type(" ");
  ASSERT_TRUE(f.h.Run([&] { AddCodeItems(InvoiceDeskOf(f.prog)); }));
  EXPECT_TRUE(f.term.Shown("Must read invoice prior to editing."));
  EXPECT_EQ(f.prog.invoicing.invoice.itemCount, 0);
}

namespace {
// Invoice 100001 with B12 x 3 (7 left on hand, usage 3).
struct EditFixture : CodeFixture {
  EditFixture(const std::string& quantity = "3") {
    EXPECT_TRUE(CreateWith([&] { StockLine("b12", quantity); }));
    // Drops the screens of the creation, so that Shown and the count of lists see just what the
    // edit displays.
    term.screens.clear();
  }
};
}  // namespace

// Stock moves by the difference between old and new quantity. From 3 to 5 takes 2 more (7 to 5 on
// hand, usage 3 to 5); from 5 to 2 gives 3 back (5 to 8, usage 5 to 2).
TEST(CodeItemsEdit, QuantityChangesMoveStockBothWays) {
  EditFixture f;
  ASSERT_TRUE(f.EditLine(1, [&] { f.term.Type("q").Type("y").Type("5").Key(Key::Enter); }));
  EXPECT_TRUE(f.term.Shown("Corrected qty. in inventory..."));
  EXPECT_EQ(f.Stock(1).onHand, 5);
  EXPECT_EQ(f.Stock(1).usageQty, 5);
  EXPECT_EQ(f.Stored().items[0].quantity, "5");
  ASSERT_TRUE(f.EditLine(1, [&] { f.term.Type("q").Type("y").Type("2").Key(Key::Enter); }));
  EXPECT_EQ(f.Stock(1).onHand, 8);
  EXPECT_EQ(f.Stock(1).usageQty, 2);
  EXPECT_EQ(f.Stored().items[0].quantity, "2");
  // Storing an edited invoice must not use up a number: the counter and the customer's first slot
  // stay at 100001.
  EXPECT_EQ(f.prog.db.lastInvoice, 100001);
  EXPECT_EQ(TrimRight(Field(f.prog.db.record, 21)), "100001");
}

// The old item gets its quantity back and the new one gives it: B12 goes from 8 to 10 and C7 from
// 20 to 18. The price follows the new item, but the description and both usage figures stay.
TEST(CodeItemsEdit, AnItemNumberChangeMovesStockAndTakesTheNewPrice) {
  EditFixture f("2");
  ASSERT_TRUE(f.EditLine(1, [&] { f.term.Type("i").Type("y").Type("c7").Key(Key::Enter); }));
  EXPECT_TRUE(f.term.Shown("Adding old qty. to inventory..."));
  EXPECT_TRUE(f.term.Shown("Updated new unit price on invoice from price listing in inventory."));
  EXPECT_EQ(f.Stock(1).onHand, 10);
  EXPECT_EQ(f.Stock(1).usageQty, 2);  // usage unchanged by the change of item
  EXPECT_EQ(f.Stock(2).onHand, 18);
  EXPECT_EQ(f.Stock(2).usageQty, 2.5f);
  Invoice inv = f.Stored();
  EXPECT_EQ(inv.items[0].itemNumber, "C7");
  EXPECT_EQ(inv.items[0].unitPrice, "4.5");
  EXPECT_EQ(inv.items[0].description, "WIDGET, BRASS 12MM       ");  // the description stays
}

// Enter on an empty field is refused with a notice, which the space answers. Without the refusal
// the line would lose the number that ties it to its stock record.
TEST(CodeItemsEdit, AnEmptyItemNumberIsRefused) {
  EditFixture f;
  std::string before = f.h.folder.Read("STOCK.DAT");
  ASSERT_TRUE(f.EditLine(1, [&] { f.term.Type("i").Type("y").Key(Key::Enter).Type(" "); }));
  EXPECT_TRUE(f.term.Shown("A line must keep an item number."));
  EXPECT_EQ(f.Stored().items[0].itemNumber, "B12");
  EXPECT_EQ(f.h.folder.Read("STOCK.DAT"), before);
}

TEST(CodeItemsEdit, DescriptionAndUnitPriceChanges) {
  EditFixture f;
  ASSERT_TRUE(f.EditLine(1, [&] {
    f.term.Type("d").Type("y").Type("brass widget, polished and boxed").Key(Key::Enter);
    // The letter l in "12l.5" is taken as the digit 1, giving 121.5; the stored text has a leading
    // blank.
    f.term.Type("u").Type("y").Type("12l.5").Key(Key::Enter);
  }));
  Invoice inv = f.Stored();
  EXPECT_EQ(inv.items[0].description, "BRASS WIDGET, POLISHED AN");
  EXPECT_EQ(inv.items[0].unitPrice, " 121.5");
  EXPECT_EQ(f.Stock(1).onHand, 7);  // neither moves stock
}

// After the wrong code the script has no line number to type: the space passes the list page and
// Enter the summary. The group file must come out byte for byte the same.
TEST(CodeItemsEdit, AWrongCodeEndsTheEditAndTheInvoiceIsStoredUnchanged) {
  EditFixture f;
  std::string before = f.h.folder.Read("invoice/100001");
  f.term.Type("e").Type("WRONG").Key(Key::Enter).Type(" ").Key(Key::Enter);
  ASSERT_TRUE(f.Run(3));
  EXPECT_EQ(f.h.folder.Read("invoice/100001"), before);
  EXPECT_FALSE(f.term.Shown("Or Type line number to edit"));
}

TEST(CodeItemsEdit, LineZeroABeyondLineOrSpaceShowsTheList) {
  EditFixture f;
  f.term.Type("e").Type(kCode).Key(Key::Enter);
  f.term.Type(" ");
  f.term.Type("0").Key(Key::Enter);
  f.term.Type("9").Key(Key::Enter);
  f.term.Key(Key::Esc).Type(" ").Key(Key::Enter);
  ASSERT_TRUE(f.Run(3));
  int lists = 0;
  for (const std::string& s : f.term.screens)
    if (s.find("Line number   Qty.      Partnumber") != std::string::npos) ++lists;
  // A lower bound is enough: one list for each of the three answers, with room for further screens
  // that show the same heading.
  EXPECT_GE(lists, 3);
  EXPECT_TRUE(f.term.Shown("1             3         B12             WIDGET, BRASS 12MM"));
}

// A quantity that takes a stock item below zero on hand is warned of in one line before it is
// taken, and taken all the same after a key; a quantity that leaves 0, or a service code, is
// taken without a word.
TEST(CodeItemsAdd, AQuantityBelowWhatIsOnHandIsWarnedOfAndTaken) {
  const std::string warning = "Warning: B12 has 10 on hand; this quantity leaves -2 in stock.";
  CodeFixture f;
  ASSERT_TRUE(f.CreateWith([&] {
    f.StockLine("b12", "12");
    f.term.Key('x');  // the warning
  }));
  EXPECT_TRUE(f.term.Shown(warning));
  EXPECT_EQ(f.Stock(1).onHand, -2);
  EXPECT_EQ(f.Stored().items[0].quantity, "12");

  CodeFixture none;
  ASSERT_TRUE(none.CreateWith([&] {
    none.StockLine("b12", "10");
    none.StockLine("a9", "3");  // a service code with 0 on hand
  }));
  EXPECT_FALSE(none.term.Shown("Warning:"));
  EXPECT_EQ(none.Stock(1).onHand, 0);
  EXPECT_EQ(none.Stored().itemCount, 2);
}

TEST(CodeItemsEdit, AQuantityOrItemChangeBelowZeroIsWarnedOfAndTaken) {
  EditFixture f;  // B12 3 on the invoice: 7 on hand
  ASSERT_TRUE(f.EditLine(1, [&] {
    f.term.Type("q").Type("y").Type("12").Key(Key::Enter);
    f.term.Key('x');  // the warning
  }));
  EXPECT_TRUE(f.term.Shown("Warning: B12 has 7 on hand; this quantity leaves -2 in stock."));
  EXPECT_EQ(f.Stock(1).onHand, -2);
  EXPECT_EQ(f.Stored().items[0].quantity, "12");

  // B12 10 on the invoice: 0 on hand. The quantity raised to 25 takes B12 to -15; the line then
  // moved to C7, 20 on hand, takes C7 to -5 (and gives B12 back its 25).
  EditFixture g("10");
  ASSERT_TRUE(g.EditLine(1, [&] {
    g.term.Type("q").Type("y").Type("25").Key(Key::Enter);
    g.term.Key('x');  // the warning
    g.term.Type("i").Type("y").Type("c7").Key(Key::Enter);
    g.term.Key('x');  // the warning
  }));
  EXPECT_TRUE(g.term.Shown("Warning: B12 has 0 on hand; this quantity leaves -15 in stock."));
  EXPECT_TRUE(g.term.Shown("Warning: C7 has 20 on hand; this quantity leaves -5 in stock."));
  EXPECT_EQ(g.Stock(1).onHand, 10);
  EXPECT_EQ(g.Stock(2).onHand, -5);
  EXPECT_EQ(g.Stored().items[0].itemNumber, "C7");

  EditFixture down;  // lowering a quantity gives nothing back to warn of
  ASSERT_TRUE(down.EditLine(1, [&] { down.term.Type("q").Type("y").Type("1").Key(Key::Enter); }));
  EXPECT_FALSE(down.term.Shown("Warning:"));
  EXPECT_EQ(down.Stock(1).onHand, 9);
}
