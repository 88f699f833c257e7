#include "stock/screens/stocknotices.h"

#include "console/devices.h"
#include "console/msgbx.h"
#include "console/yesno.h"

const char* const kQuantityRefusedText =
    "Quantities must stay between -32768 and 32767. Nothing was changed.";

void ShowStockNotice(Console& c, const std::string& text) {
  PlayEffect(c, 1);
  const int row = CursorAt(c).row, col = CursorAt(c).col;
  Locate(c, 9, 1);
  MessageBox(c, text, 60);
  PressAnyKey(c);
  MessageBox(c, "", 0);
  Locate(c, row, col);
}

void ShowStockFileFailure(Console& c, const StockFileResult& r, const std::string& what) {
  // Writes that could not be put back leave the change in the journal: the next start makes it.
  ShowStockNotice(c, (r.atNextStart ? std::string("The change will be completed at the next start:") : what) +
                         " " + r.path + ": " + r.reason);
}

void ShowQuantityRefused(Console& c) { ShowStockNotice(c, kQuantityRefusedText); }
