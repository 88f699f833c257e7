// The arithmetic of stock quantities. Quantities on hand and reorder points are 16-bit in
// STOCK.DAT: a change whose result would not fit is refused and the item left as it was, never
// wrapped. Usage quantities are singles.
#pragma once
#include <string>

#include "stock/store/stockitem.h"

constexpr int kQuantityMin = -32768, kQuantityMax = 32767;

// The value rounded to the nearest integer (halves to the even neighbour) when that fits a
// 16-bit quantity; false (value left alone) otherwise, NaN and infinities included.
bool RoundedQuantity(double x, int16_t& value);

// Quantity on hand + onHandChange, rounded to the nearest integer (halves to even), and usage
// + usageChange. False, with the item unchanged, when the new quantity on hand does not fit.
bool MoveStock(StockItem& item, double onHandChange, double usageChange);

// The moves of an invoice line:
// a line of quantity q taken from stock (on hand - q, usage + q);
bool TakeForLine(StockItem& item, double q);
// its quantity changed from q1 to q2 (on hand + (q1 - q2), usage - (q1 - q2));
bool ChangeLineQuantity(StockItem& item, double q1, double q2);
// its item number changed: quantity q given back to the old item, taken from the new one
// (usage unchanged for both).
bool ReturnFromLine(StockItem& item, double q);
bool TakeForChangedLine(StockItem& item, double q);

// The quantity changes of stock maintenance: the entered value rounded down (toward minus
// infinity) is added to or subtracted from the quantity on hand.
bool AddWholeQuantity(StockItem& item, double entered);
bool SubtractWholeQuantity(StockItem& item, double entered);
