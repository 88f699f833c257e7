/*
 * Paints the invoice's header fields and their labels, with field k on row k + 2 in both methods
 * so that they line up. ShowInvoiceHeader clears the screen, so labels have to be drawn after it.
 */
#include "invoicing/screens/header.h"

#include "console/palette.h"
#include "invoicing/store/totals.h"

namespace {
constexpr int kFieldCol = 27;
constexpr int kLabelEnd = 24;
constexpr int kLabelMax = 19;
}  // namespace

void ShowInvoiceHeader(InvoiceDesk d) {
  Console& c = d.con;
  Invoice& inv = d.invoicing.invoice;
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  PrintAt(c, 1, 1,
          "INVOICE # " + std::to_string(inv.number) + " from RECORD #" +
              std::to_string(d.db.current) + " " + Field(d.db.record, 2));
  for (int k = 1; k <= kHeaderFields; ++k) PrintAt(c, k + 2, kFieldCol, inv.header[k - 1]);
  // The entry screen edits only the header text; this brings the sums into line with it before the
  // store.
  ComputeNonCodeSums(inv);
}

void DrawInvoiceLabels(InvoiceDesk d) {
  Console& c = d.con;
  const uint8_t marker = ColourDisplay(c) ? kBlueOnBlack : kWhiteOnBlack;
  for (int k = 1; k <= kHeaderFields; ++k) {
    std::string label = FieldLabel(d.settings, 22 + k).substr(0, kLabelMax);
    // A 10-character label starts at column 15 and ends at 24.
    int col = kLabelEnd + 1 - static_cast<int>(label.size());
    PutTextAt(c, label + " ", k + 2, col, kBlackOnWhite);
    PutTextAt(c, "}", k + 2, kFieldCol + HeaderFieldWidth(k), marker);
  }
  PrintAt(c, 22, 9, " Press <f9> after each non-taxable amount instead of <Enter> ");
}
