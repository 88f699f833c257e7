/*
 * Runs the search, sort and mailing label screens; the first two start on a cleared bright green
 * screen, and their result decides whether the current invoice survives.
 */
#include "app/column_search.h"

#include "console/keys.h"
#include "console/palette.h"
#include "customers/screens/labelscreen.h"
#include "customers/screens/searchscreen.h"
#include "customers/screens/sortscreen.h"

namespace {
constexpr int kSortsUtilitiesRow = 21;  // "    UTILITIES:" has no screens of its own

// A report leaves no current record, and no current invoice either.
void DropCurrentInvoice(Program& prog) {
  // Number and text are reset together, so neither still names the old invoice.
  prog.invoicing.invoice.number = 0;
  prog.invoicing.invoice.numberText.clear();
}

void StartColumn(Program& prog) {
  SetForeground(prog.con, kBrightGreen);
  ClearScreen(prog.con);
}
}  // namespace

void RunSearchColumn(Program& prog, int row) {
  StartColumn(prog);
  if (SearchScreen(DeskOf(prog), prog.search, row)) DropCurrentInvoice(prog);
}

void RunSortsColumn(Program& prog, int row) {
  StartColumn(prog);
  // Caught before SortScreen, so row 21 never reaches it and the current invoice stays.
  if (row == kSortsUtilitiesRow) {
    Print(prog.con, "NOT YET IMPLEMENTED IN THIS VERSION...");
    Pause(prog.con, 2);
    return;
  }
  if (SortScreen(DeskOf(prog), row)) DropCurrentInvoice(prog);
}

// Unlike the columns, this neither clears the screen first nor drops the current invoice.
void RunMailingLabels(Program& prog) { MailingLabels(DeskOf(prog)); }
