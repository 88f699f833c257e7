/*
 * Builds the main menu, paints the screen behind it and runs the chosen action, one pass after
 * another, until an action's result ends the loop. Each pass resets the shared state in prog,
 * repaints, then either carries out the step the last screen left in prog.pendingStep or opens the
 * pull-down menu. DispatchMenu turns the chosen column and row into a call, and its result decides
 * whether there is another pass. Record screens return a NextStep, which FollowStep resolves or
 * leaves for the next pass, so screens hand over to one another without calling each other.
 */
#include "app/mainmenu.h"

#include <utility>

#include "console/palette.h"
#include "console/clock.h"
#include "console/devices.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/keys.h"
#include "console/yesno.h"
#include "customers/screens/custscreens.h"
#include "customers/screens/lookup.h"
#include "customers/screens/recordscreen.h"
#include "app/column_accts.h"
#include "app/column_invoice.h"
#include "app/column_search.h"
#include "app/column_stock.h"
#include "app/hotkeys.h"
#include "app/notyet.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "app/utils.h"

namespace {
// Columns 1-10 of the menu as built in: row 0 the titles, then the items.
const char* const kTitles[kMenuColumns] = {"\x01",  "Look-up", "Create",  "Search",
                                           "sOrts", "Invoice", "Accts",   "Utils",
                                           "iNvty", "Reports", "Exit"};

// The outer index is the menu column, so the order must match kTitles, and empty entries hold the
// place of columns filled elsewhere or without items. An item's place is also its action:
// DispatchMenu and the column functions get the row number, so inserting or moving a text here
// changes what the rows after it run.
const std::vector<std::vector<std::string>>& BuiltInItems() {
  static const std::vector<std::vector<std::string>> items = {
      {},
      {"Read a db record by customer name.", "Read a db record by rec# or acct.#.",
       "Read current active db record."},
      {"Write a customer data-base record."},
      {},  // Search: the field labels, then two more
      {},  // sOrts: the field labels, then one more
      {"Read/Edit Invoices", "Create Invoice", "Edit Invoice line-items", "Print Current Invoice",
       "Post Payment or Debit", "Print Shipping Label(s)"},
      {"Credit or debit current invoice.", "Accounts received ledger. ",
       "Credit by Customer Acct#"},
      {"Change company header for invoices & statements.",
       "Print mailing labels from last data-base search.",
       "Change field headings from current or default.",
       "Change security code from current or default.", "Change forms length and select printer.",
       "Toggle menu sound on or off.", "Monthly accounts ledger utility.",
       "Change Invoice closing remark from current or default.",
       "Change Main Menu background color.", "Change default sales tax rate.",
       "Galvanex Data-base"},
      {"Find stock item", "Add stock item", "Delete stock item", "Print inventory",
       "Edit stock item"},
      {"Display Customer Statements.", "Print Customer Statements.(batch)",
       "Print Customer Statement.(individual)"},
      {"PRESS <ENTER> TO EXIT AND CLOSE FILES"},
  };
  return items;
}

// Trailing blanks are dropped before the text is measured: with width 15, "Name  " becomes 11
// spaces and "Name". A text longer than the width keeps its first characters.
std::string RightJustified(const std::string& s, size_t width) {
  std::string t = TrimRight(s);
  return t.size() >= width ? t.substr(0, width) : std::string(width - t.size(), ' ') + t;
}


}  // namespace

// Built anew for each pass that opens the menu, so field labels changed in the settings show the
// next time it opens.
MenuTable MainMenuTable(const Program& prog) {
  MenuTable m;
  for (int col = 0; col < kMenuColumns; ++col) m.text[0][col] = kTitles[col];
  const auto& items = BuiltInItems();
  // Row 0 holds the titles, so item r goes to row r + 1: "Create Invoice", at index 1, is row 2.
  for (int col = 1; col < kMenuColumns; ++col)
    for (size_t r = 0; r < items[col].size(); ++r) m.text[r + 1][col] = items[col][r];
  // Search and sOrts take the same label in the same row, so row r stands for field r in both
  // columns.
  for (int r = 1; r <= 20; ++r) {
    std::string label = RightJustified(FieldLabel(prog.settings, r), 15);
    m.text[r][kColSearch] = label;
    m.text[r][kColSorts] = label;
  }
  m.text[21][kColSearch] = "  DISPLAY LAST";
  m.text[22][kColSearch] = "   ALL FIELDS";
  m.text[21][kColSorts] = "    UTILITIES:";
  return m;
}

void PaintMainScreen(Program& prog) {
  Console& c = prog.con;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  // The pattern covers the whole screen, so it has to come before the texts below, which are
  // written over it.
  for (int r = 1; r <= kScreenRows; ++r)
    PutTextAt(c, std::string(kScreenCols, '\xB0'), r, 1, prog.settings.backgroundAttr);
  int status = MakeAttribute(kWhite, ChosenScreenPairs(c).statusBg);
  PutTextAt(c,
            " Then use <crsr keys> to highlight option... And press <Enter> to select. ", 24,
            4, status);
  PutTextAt(c, " Free Ram: " + NumberItem(static_cast<double>(AvailableMemoryBytes())), 21, 31, status);
  int plain = VideoMode(c) == kMonoTextMode ? kBlackOnWhite : kWhiteOnBlack;
  PutTextAt(c, " - Top of database: Record # " + NumberItem(TopRecordNumber(prog)) + " - ", 19, 22,
            plain);
  PutTextAt(c, " Press <F1> for menu-sensitive help. ", 10, 21, plain);
  PutTextAt(c, " To start the menu, <CRSR> or press Alt-L, C, S, O, I, A, U, N, R, E ", 23, 6,
            status);
}

void ShowInformationScreen(Program& prog) {
  Console& c = prog.con;
  ResetScrollBand(c);
  ClearScreen(c);
  Locate(c, 2, 1);
  static const char* const kLines[] = {
      "",
      "For Pop-up Memo-Pad, Press <F8> at any time.",
      "For Pop-up Calculator,  Press <F5> at any time.",
      "For Todays Date to be inserted in an entry, Press <F2> ",
      "For Menu Sensitive Help,  press <F1> at any time.",
      "",
      "If possible, use a mouse. With a mouse, you can speed read an invoice",
      "simply by clicking on the invoice summaries provided on each data-base look-up",
      "display without having to go to the invoice menu. - Also the mouse provides",
      "'point and click' for <ESC>, <Enter>, Record Scan up or down,  and more...",
      "In some cases, although you may not see a mouse cursor, you may click to ",
      "continue, instead of pressing the indicated key(s).",
      "",
      "Click on Happy Face Icon on Main Menu to see this screen."};
  for (const char* line : kLines) PrintLine(c, line);
  PressAnyKey(c);
}

// The result tells RunMainMenu whether to go on: false ends the program's menu loop. Besides Exit,
// only the stock column passes on a result of its own; the other cases return true.
bool DispatchMenu(Program& prog, int column, int row) {
  Console& c = prog.con;
  // Set here as well as by the menu, because a pending step can come in without the menu having
  // been opened.
  prog.menu.column = column, prog.menu.row = row;  // the help page of the action's column
  switch (column) {
    case kColInfo:
      ShowInformationScreen(prog);
      return true;
    case kColLookUp:
      // Any other row leaves the switch and ends in the notice below, so LookUp gets only 1 to 3.
      if (row < 1 || row > 3) break;
      SetColour(c, kWhite, kBlack);
      prog.screens.banner =
          "         Look-up Record Mode:    Answer prompt and press <Enter>            ";
      FollowStep(prog, LookUp(DeskOf(prog), row));
      return true;
    case kColCreate:
      SetColour(c, kWhite, kBlack);
      ResetScrollBand(c);
      ClearScreen(c);
      prog.screens.headingStyle = HeadingStyle::kRecordHeadings;
      prog.screens.entryMode = RecordEntryMode::kNewRecord;
      FollowStep(prog, RecordScreen(DeskOf(prog)));
      return true;
    case kColSearch:
      RunSearchColumn(prog, row);
      return true;
    case kColSorts:
      RunSortsColumn(prog, row);
      return true;
    case kColInvoice:
      RunInvoiceColumn(prog, row);
      return true;
    case kColAccts:
      RunAcctsColumn(prog, row);
      return true;
    case kColUtils:
      // Rows 2 and 7 are the mailing labels and the monthly ledger in BuiltInItems; they have
      // functions of their own, and the other rows go to RunUtils.
      if (row == 2) {
        RunMailingLabels(prog);
      } else if (row == 7) {
        RunLedgerUtility(prog);
      } else {
        RunUtils(prog, row);
      }
      return true;
    case kColInventory:
      return RunStockColumn(prog, row);
    case kColReports:
      RunReportsColumn(prog, row);
      return true;
    case kColExit:
      // A confirmed shutdown gives true, which is turned round to end the loop; a refusal brings
      // the menu back.
      return !ConfirmAndShutDown(prog);
    default:
      break;
  }
  NotYetNotice(prog, column, row);
  return true;
}

// A look-up can itself ask for another account, so this repeats until some other step comes back.
// That last step, kNone included, replaces prog.pendingStep and is acted on by the next
// MainMenuPass.
void FollowStep(Program& prog, NextStep step) {
  while (step.kind == NextStep::kLookUpAccount)
    step = LookUpDuplicate(DeskOf(prog), step.account);
  prog.pendingStep = step;
}

bool MainMenuPass(Program& prog) {
  Console& c = prog.con;
  // Whatever action ran last has ended: what it committed is flushed and the journal removed
  // (an action normally does so itself as it ends).
  (void)JournalCheckpoint();
  SetHotKeys(prog);
  // These fields are left as the last action set them, Create for instance choosing record
  // headings, so they are put back before anything new runs.
  prog.screens.pendingAccount.clear();
  prog.screens.skipAccountCheck = false;
  prog.screens.headingStyle = HeadingStyle::kNoHeadingMarkers;
  // The menu state lives in the program while the pass runs, so that F1 (at any moment of
  // the pass, inside the chosen action too) shows the help of the column in use.
  MenuState& st = prog.menu;
  // st refers to prog.menu itself, so this clears the last column and row; it must come before the
  // switch below, which may preset the column.
  st = MenuState{};
  PaintMainScreen(prog);
  // What the last screen handed over to: read an invoice of the record shown, write a new one
  // for the record just written, or open the menu on its Invoice column.
  NextStep step = std::exchange(prog.pendingStep, NextStep{});
  // The exchange above has already emptied pendingStep, so a step is carried out once, and one
  // stored by the action started here survives for the next pass. The first two cases end the pass
  // without opening the menu.
  switch (step.kind) {
    case NextStep::kOpenInvoiceSlot:
      RunOpenInvoiceSlot(prog, step.slot);
      return true;
    case NextStep::kNewInvoice:
      return DispatchMenu(prog, kColInvoice, 2);
    case NextStep::kInvoiceColumn:
      st.column = kColInvoice;
      break;
    case NextStep::kLookUpAccount:  // carried out at once by FollowStep
    case NextStep::kNone:
      break;
  }
  MenuTable m = MainMenuTable(prog);
  DrawFrame(c, {2, 1, 25, 80}, 3, prog.settings.backgroundAttr);
  // Row 1 is the first item below the title; the column stays as reset, or as Invoice when the
  // pending step asked for it.
  st.row = 1;
  st.action = 0;
  ShowPointer(c);
  PullDownMenu(c, m, st);
  HidePointer(c);
  // Esc only closes the menu: the next pass repaints the screen and opens it again. Leaving the
  // program goes through DispatchMenu.
  if (st.key == "\x1b") return true;
  return DispatchMenu(prog, st.column, st.row);
}

void RunMainMenu(Program& prog) {
  while (MainMenuPass(prog)) {
  }
}
