/*
 * Changes a stock item's quantities in memory only. The invoice line moves go through MoveStock,
 * which rounds the new sum, while the two whole-quantity changes floor the entered value first.
 * Both paths end in FitsWhole, and the item is touched only after that succeeds.
 */
#include "stock/store/stockqty.h"

#include <cmath>

#include "console/format.h"

namespace {
// Far enough outside the 16-bit range that rounding cannot bring a value back into it.
constexpr double kOutside = 65536.0;

bool FitsWhole(double whole, int16_t& value) {
  // Negated so that NaN, which fails both comparisons, is refused too.
  if (!(whole >= kQuantityMin && whole <= kQuantityMax)) return false;
  value = static_cast<int16_t>(whole);
  return true;
}
}  // namespace

bool RoundedQuantity(double x, int16_t& value) {
  // Comes before the rounding, so NaN and huge values never reach RoundToInteger.
  if (!(x > -kOutside && x < kOutside)) return false;
  return FitsWhole(static_cast<double>(RoundToInteger(x)), value);
}

bool MoveStock(StockItem& item, double onHandChange, double usageChange) {
  int16_t result;
  // With 10 on hand, a change of -2.5 gives 7.5, stored as 8.
  if (!RoundedQuantity(static_cast<double>(item.onHand) + onHandChange, result)) return false;
  item.onHand = result;
  item.usageQty = static_cast<float>(static_cast<double>(item.usageQty) + usageChange);
  return true;
}

bool TakeForLine(StockItem& item, double q) { return MoveStock(item, -q, q); }

bool ChangeLineQuantity(StockItem& item, double q1, double q2) {
  return MoveStock(item, q1 - q2, -(q1 - q2));
}

bool ReturnFromLine(StockItem& item, double q) { return MoveStock(item, q, 0); }

bool TakeForChangedLine(StockItem& item, double q) { return MoveStock(item, -q, 0); }

bool AddWholeQuantity(StockItem& item, double entered) {
  if (!(entered > -kOutside && entered < kOutside)) return false;
  int16_t result;
  // Floor takes -1.5 to -2, so 10 on hand becomes 8.
  if (!FitsWhole(static_cast<double>(item.onHand) + std::floor(entered), result)) return false;
  item.onHand = result;
  return true;
}

bool SubtractWholeQuantity(StockItem& item, double entered) {
  if (!(entered > -kOutside && entered < kOutside)) return false;
  int16_t result;
  if (!FitsWhole(static_cast<double>(item.onHand) - std::floor(entered), result)) return false;
  item.onHand = result;
  return true;
}
