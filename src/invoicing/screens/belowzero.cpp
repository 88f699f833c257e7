/*
 * Warns at the cursor when a quantity about to leave stock would take an item from zero or more to
 * below zero; it changes no stock.
 */
#include "invoicing/screens/belowzero.h"

#include "console/format.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "invoicing/store/linestock.h"

long OnHandAfter(const StockItem& item, double taken) {
  return RoundToInteger(static_cast<double>(item.onHand) - taken);
}

void WarnIfBelowZero(Console& c, const StockItem& item, double taken) {
  // An item already below zero was warned of when it went there.
  if (taken <= 0 || item.onHand < 0 || IsServiceCode(item)) return;
  const long after = OnHandAfter(item, taken);
  // Judged on the rounded figure: 3 on hand less 3.5 gives -0.5, which rounds to 0 and passes,
  // while less 3.6 gives -1 and warns.
  if (after >= 0) return;
  if (CursorAt(c).col > 1) NewLine(c);
  const uint8_t attr = PrintAttribute(c);
  SetPrintAttribute(c, kBrightWhiteOnBlack);
  PrintLine(c, ("Warning: " + Trim(item.itemNumber) + " has " + std::to_string(item.onHand) +
                " on hand; this quantity leaves " + std::to_string(after) + " in stock.")
                   .substr(0, 79));
  SetPrintAttribute(c, attr);
  PressAnyKey(c);
}

void WarnIfBelowZero(Console& c, StockState& s, const std::string& folder,
                     const std::string& itemNumber, double taken) {
  if (taken <= 0) return;
  // The lookup leaves the item in s.current, which the other overload then reads.
  if (FindStockItem(s, folder, StockLookupText(itemNumber))) WarnIfBelowZero(c, s.current, taken);
}
