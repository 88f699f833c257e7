// How code-item lines move stock. A line whose item number (its non-tax mark left off) is in
// STOCK.DAT takes its quantity out of stock when it is added and moves stock again when its
// quantity or its item number changes; every move is written to STOCK.DAT at once. A move
// whose quantity on hand would leave the 16-bit range is refused before anything is written.
#pragma once
#include <string>

#include "invoicing/store/invoice.h"
#include "stock/store/stockindex.h"

constexpr int kCodeItemNumberWidth = 14;
constexpr int kCodeDescriptionWidth = 25;

// The item number a line looks stock up by: its trailing non-tax marks left off.
std::string StockLookupText(const std::string& itemNumber);
// An item number as a line keeps it: upper case, at most 14 characters before the mark.
std::string LineItemNumber(const std::string& typed);
// A description as a line keeps it: upper case, at most 25 characters.
std::string LineDescription(const std::string& typed);
// True when the text's value is a quantity of -32768..32767 (after rounding).
bool QuantityFits(const std::string& quantity);

enum class LineStockOutcome {
  kMoved,       // the item is in stock and its record has been written
  kNotInStock,  // nothing to move
  kRefused,     // a quantity on hand would leave the 16-bit range: nothing written
  kFileFailed,  // STOCK.DAT could not be read or written: nothing moved
};

struct LineStockResult {
  LineStockOutcome outcome = LineStockOutcome::kNotInStock;
  StockFileResult file;  // for kFileFailed
  bool oldInStock = false, newInStock = false;  // item-number changes
  float newUnitPrice = 0;                       // the new item's price, when it is in stock
};

// A new line of quantity text q for the current stock item (just found): on hand - q, usage + q.
LineStockResult TakeCurrentItemForLine(StockState& s, const std::string& folder,
                                       const std::string& quantity);
// A line's quantity changed from q1 to q2 (texts): on hand + (q1 - q2), usage - (q1 - q2).
LineStockResult MoveStockForQuantity(StockState& s, const std::string& folder,
                                     const std::string& itemNumber, const std::string& q1,
                                     const std::string& q2);
// A line of quantity q changed from item A to item B: A's on hand + q, B's on hand - q, usage
// unchanged for both. Both moves are checked before either is written.
LineStockResult MoveStockForItemNumber(StockState& s, const std::string& folder,
                                       const std::string& oldItem, const std::string& newItem,
                                       const std::string& quantity);
