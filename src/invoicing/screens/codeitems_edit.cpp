// The edit of existing code-item lines behind the access code, and the numbered line list.
#include <algorithm>

#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/securitycode.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "invoicing/screens/belowzero.h"
#include "invoicing/screens/codeitems.h"
#include "invoicing/store/linestock.h"
#include "stock/screens/stocknotices.h"

namespace {
const char* const kPrice = "$######.##";

void Tab(Console& c, int col) { Locate(c, CursorAt(c).row, col); }

// Anything but a yes counts as no, a cancelled prompt included, so callers change nothing without
// a clear yes.
bool Ask(Console& c, const std::string& question) {
  Print(c, question);
  bool yes = YesNoPrompt(c) == kYes;
  NewLine(c);
  NewLine(c);  // below the answer's frame
  return yes;
}

// The line number typed, as keys come: Esc (returns false), Enter or Space end it.
bool ReadLineNumber(Console& c, std::string& entry) {
  entry.clear();
  for (;;) {
    int key = WaitKeyOrClick(c);
    if (key == Key::Esc) return false;
    if (key == Key::Enter) return true;
    if (key == ' ') {
      // Replaces whatever was typed before it, so the caller gets no line number and shows the
      // list.
      entry = " ";
      return true;
    }
    // Keys outside 1..255 have no single character to add and are passed over.
    if (key >= 1 && key <= 255) {
      entry += static_cast<char>(key);
      Print(c, std::string(1, static_cast<char>(key)));
    }
  }
}

// One line's edit session. oldItem and oldQuantity hold what the line last stood for in stock;
// each stock move is worked out from them, so they must be set before Menu runs and renewed after
// each change. The desk is held by reference and must outlive the session.
struct LineEdit {
  InvoiceDesk& d;
  int n;  // 1..count
  std::string oldItem, oldQuantity;
  bool changed = false;

  CodeItem& line() { return d.invoicing.invoice.items[n - 1]; }
  // The same price as line().unitPrice, held as a number; whatever changes one has to bring the
  // other into step.
  double& price() { return d.invoicing.invoice.unitPrices[n - 1]; }

  void ShowLine() {
    Console& c = d.con;
    Print(c, "Item #");
    Tab(c, 17);
    Print(c, "Quantity");
    Tab(c, 24);
    Print(c, "Descrip.");
    Tab(c, 52);
    PrintLine(c, "Unit price");
    PrintLine(c, std::string(64, '-'));
    Print(c, line().itemNumber);
    Tab(c, 17);
    Print(c, line().quantity);
    Tab(c, 24);
    Print(c, line().description);
    Tab(c, 52);
    PrintLine(c, FormatNumber(kPrice, price()));
  }

  // The order matters: the new quantity is checked, the warning given, the stock moved, and only
  // then is the line changed. The line therefore never shows a quantity whose stock move was
  // refused or failed.
  void Quantity() {
    Console& c = d.con;
    NewLine(c);
    PrintLine(c, "Current quantity: " + line().quantity);
    NewLine(c);
    if (Ask(c, "Change quantity? ")) {
      std::string q = LineEntry(c, "New quantity: ");
      if (!QuantityFits(q)) {
        ShowQuantityRefused(c);
      } else {
        // Only the extra quantity counts: from 5 to 8 takes 3 more, while from 5 to 2 gives -3,
        // which the warning ignores because nothing leaves stock.
        WarnIfBelowZero(c, d.stock, d.stockFolder, line().itemNumber,
                        NumberValue(q) - NumberValue(oldQuantity));
        LineStockResult r = MoveStockForQuantity(d.stock, d.stockFolder, line().itemNumber,
                                                 oldQuantity, q);
        // Other outcomes, such as an item that is not in stock, still let the line take its new
        // quantity.
        if (r.outcome == LineStockOutcome::kRefused ||
            r.outcome == LineStockOutcome::kFileFailed) {
          ShowLineStockFailure(c, r);
        } else {
          line().quantity = q;
          changed = true;
          // The message is kept for a real stock move, since a line can change without one.
          if (r.outcome == LineStockOutcome::kMoved) {
            NewLine(c);
            PrintLine(c, "Corrected qty. in inventory...");
          }
        }
      }
    }
    // The next change in this menu starts from here: after 5 to 8, a change to 10 passes 8 as the
    // old quantity. Otherwise the first 3 would be counted again.
    oldQuantity = line().quantity;
  }

  void Description() {
    Console& c = d.con;
    PrintLine(c, "Current description: " + line().description);
    if (Ask(c, "Change description? ")) {
      // Descriptions have no part in stock, so the line is changed directly, after LineDescription
      // has put the text in the form a line keeps.
      line().description = LineDescription(LineEntry(c, "New description: "));
      changed = true;
    }
  }

  void UnitPrice() {
    Console& c = d.con;
    PrintLine(c, "Current unit price: " + FormatNumber(kPrice, price()));
    bool yes = Ask(c, "Change unit price? ");
    NewLine(c);
    if (yes) {
      price() = NumberValue(NumericEntry(c, "Unit Price : "));
      changed = true;
    }
    // Done whether or not the price was changed, so the line's text is rewritten from the number
    // and the two agree.
    line().unitPrice = NumberText(price());
  }

  void ItemNumber() {
    Console& c = d.con;
    NewLine(c);
    PrintLine(c, "Old Item number: " + line().itemNumber);
    NewLine(c);
    if (Ask(c, "Change Item number? ")) {
      std::string typed = LineItemNumber(ValueEntry(c, "New Item Number: "));
      if (StockLookupText(Trim(typed)).empty()) {
        // A line without item number and quantity would end every listing of the invoice.
        ShowStockNotice(c, "A line must keep an item number. Nothing was changed.");
      } else {
        // The comparison uses lookup texts, so a change of the non-tax mark alone is not a new
        // item. For the same item the line's quantity is already out of stock, and a warning would
        // count it twice.
        if (StockLookupText(typed) != StockLookupText(oldItem))
          WarnIfBelowZero(c, d.stock, d.stockFolder, typed, NumberValue(line().quantity));
        // The old item gets the quantity back and the new one gives it up, each only where it is
        // found in stock; the result tells which of them were.
        LineStockResult r =
            MoveStockForItemNumber(d.stock, d.stockFolder, oldItem, typed, line().quantity);
        if (r.outcome == LineStockOutcome::kRefused ||
            r.outcome == LineStockOutcome::kFileFailed) {
          ShowLineStockFailure(c, r);
        } else {
          // Reached only when the move was neither refused nor failed, so the line and the stock
          // change together.
          line().itemNumber = typed;
          changed = true;
          if (r.oldInStock) PrintLine(c, "Adding old qty. to inventory...");
          // An item not found in stock has no listed price, so the line keeps the one it had.
          if (r.newInStock) {
            line().unitPrice = TrimLeft(SingleNumberText(r.newUnitPrice));
            // The number is read back from the text just stored, so the price shown and multiplied
            // is the one the line carries.
            price() = NumberValue(line().unitPrice);
            PrintLine(c, "Subtracted New qty. from inventory");
            NewLine(c);
            PrintLine(c, "Updated new unit price on invoice from price listing in inventory.");
            PrintLine(c, "If this new unit price; " + FormatNumber(kPrice, price()) +
                             ", is not correct, Select `U` below...");
          }
        }
      }
    }
    // Renewed so that a second change of item number in this menu returns the quantity to the item
    // that now holds it, not to the first one. If nothing was changed, it keeps its value.
    oldItem = line().itemNumber;
  }

  // The edit menu until Esc.
  void Menu() {
    Console& c = d.con;
    for (;;) {
      NewLine(c);
      SetColour(c, kBlinking + kBrightGreen, kBlack);
      PrintLine(c, "Select by pressing I,Q,D,U, or <Esc> :");
      SetColour(c, kWhite, kBlack);
      NewLine(c);
      SetColour(c, kBlack, kWhite);
      Print(c, " (I)tem number  (Q)uantity   (D)escription  (U)nit price   <Esc> Escape  ");
      SetColour(c, kWhite, kBlack);
      NewLine(c);
      int key;
      for (;;) {
        key = WaitKeyOrClick(c);
        // Folds a lower-case letter to its capital: 'i' (105) less 32 is 'I' (73).
        if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
        if (key == 'I' || key == 'Q' || key == 'D' || key == 'U' || key == Key::Esc) break;
      }
      ClearScreen(c);
      if (key == Key::Esc) return;
      if (key == 'Q') Quantity();
      if (key == 'D') Description();
      if (key == 'U') UnitPrice();
      if (key == 'I') ItemNumber();
    }
  }
};
}  // namespace

// Prices are read from each line's text, not from unitPrices, so the list is right even for lines
// whose number has not been worked out yet. The scroll band set here stays in force after the
// return; EditCodeItems resets it when it ends.
void ListInvoiceLines(InvoiceDesk d) {
  Console& c = d.con;
  const Invoice& inv = d.invoicing.invoice;
  SetScrollBand(c, 4, 23);
  Print(c, "Line number");
  Tab(c, 15);
  Print(c, "Qty.");
  Tab(c, 25);
  Print(c, "Partnumber");
  Tab(c, 41);
  Print(c, "Descr.");
  Tab(c, 67);
  PrintLine(c, " Unit Price ");
  PrintLine(c, std::string(76, '-'));
  NewLine(c);
  // The stored count is held to the array's bounds before it is used as an index limit.
  const int count = std::clamp<int>(inv.itemCount, 0, kMaxCodeItems);
  for (int i = 0; i < count; ++i) {
    const CodeItem& item = inv.items[i];
    Print(c, std::to_string(i + 1));
    Tab(c, 15);
    Print(c, item.quantity);
    Tab(c, 25);
    Print(c, item.itemNumber);
    Tab(c, 41);
    Print(c, item.description);
    Tab(c, 67);
    PrintLine(c, FormatNumber(kPrice, NumberValue(item.unitPrice)));
    if (i + 1 == 11 || i + 1 == 21) PressAnyKey(c);
  }
  NewLine(c);
  NewLine(c);
}

namespace {
// Steps 1-2: the lines are those of the invoice in hand, under its own number; they open to
// the security code. False when there is no invoice or the code is not typed.
bool EditCodeItemsOpened(InvoiceDesk d) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  NewLine(c);
  NewLine(c);
  // Number 0 means no invoice is in hand; the screen is already cleared and the band reset, so
  // nothing needs undoing.
  if (inv.number == 0) return false;
  SetColour(c, kBlack, kWhite);
  Print(c, " EDIT INVOICE PARTS MODE ");
  SetColour(c, kWhite, kBlack);
  Print(c, "    invoice# " + std::to_string(inv.number) + "    ");
  SetScrollBand(c, 5, 23);
  NewLine(c);
  NewLine(c);
  PrintLine(c, " Enter Security Code and press <Enter> to edit code-items. ");
  NewLine(c);
  Locate(c, 14, 30);
  EntryOptions hidden;
  hidden.hidden = true;
  std::string code = LineEntry(c, "", hidden);
  // An empty entry is turned down before the comparison. The result is kept in match because the
  // typed text is wiped next, whether it was right or not.
  bool match = !code.empty() && SecurityCodeMatches(d.settings, code);
  WipeText(code);
  // After a match the band of rows 5-23 stays for the editing; otherwise it is undone here,
  // because the caller simply returns.
  if (!match) {
    ResetScrollBand(c);
    ClearScreen(c);
  }
  return match;
}

// Line n shown and edited through its menu; true when another line is to be found.
bool EditOneLine(InvoiceDesk d, int n) {
  Console& c = d.con;
  LineEdit edit{d, n, "", ""};
  // Must come before ShowLine and Menu, which read the number: the array may not yet hold this
  // line's price.
  edit.price() = NumberValue(edit.line().unitPrice);
  edit.oldItem = edit.line().itemNumber;
  edit.oldQuantity = edit.line().quantity;
  edit.ShowLine();
  edit.Menu();
  for (int i = 0; i < 7; ++i) NewLine(c);
  Tab(c, 19);
  Print(c, "Find and Edit another invoice line? ");
  return YesNoPrompt(c) == kYes;
}

}  // namespace

// 1-2. the invoice's number shown and the security code asked for; 3-8. until Esc, or no
// other line to edit: a line number asked for (any other number lists the lines) and that
// line edited; then the stock index sorted again for what the edits changed.
void EditCodeItems(InvoiceDesk d) {
  Console& c = d.con;
  if (!EditCodeItemsOpened(d)) return;
  // Taken once, as editing changes lines but neither adds nor removes them.
  const int count = std::clamp<int>(d.invoicing.invoice.itemCount, 0, kMaxCodeItems);
  for (;;) {
    d.invoicing.flags.existingInvoice = true;
    NewLine(c);
    PrintLine(c, "  Press <Space Bar> to view invoice line-items or <Esc> to escape ");
    NewLine(c);
    PrintLine(c, "        Or Type line number to edit...Then press <Enter>");
    std::string entry;
    bool more = ReadLineNumber(c, entry);
    ClearScreen(c);
    NewLine(c);
    if (!more) {
      ResetScrollBand(c);
      return;
    }
    // With 5 lines, "3" edits the third, while "9" falls outside 1..5 and brings up the list.
    long n = RoundToInteger(NumberValue(entry));
    if (n < 1 || n > count) {
      ListInvoiceLines(d);
      NewLine(c);
      continue;
    }
    if (EditOneLine(d, static_cast<int>(n))) {
      ClearScreen(c);
      continue;
    }
    ResetScrollBand(c);
    NewLine(c);
    PrintLine(c, "Sorting - Please Wait...");
    // Runs after the wait message, once no further line is to be edited, so one sort serves the
    // edits made in this session.
    SortStockIndex(d.stock);
    return;
  }
}
