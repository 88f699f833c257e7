/*
 * Keeps stock records in step with the code-item lines of an invoice. A move finds the item, which
 * makes it the current one in the StockState, changes a copy of it, and writes that copy only if
 * the change was accepted. TakeCurrentItemForLine does no search and relies on the caller having
 * just found the item. The text helpers give item numbers and descriptions the form in which lines
 * keep them.
 */
#include "invoicing/store/linestock.h"

#include "console/format.h"
#include "stock/store/stockqty.h"

// Strips every trailing star: B12** gives B12, a star inside the number stays, and a text of stars
// alone gives an empty string.
std::string StockLookupText(const std::string& itemNumber) {
  std::string s = itemNumber;
  while (!s.empty() && s.back() == '*') s.pop_back();
  return s;
}

std::string LineItemNumber(const std::string& typed) {
  std::string s = UpperCase(typed);
  std::string base = StockLookupText(s);
  // The marks are set aside before the cut so that a long number keeps them: 16 characters and a
  // star become 14 characters and the star.
  std::string marks = s.substr(base.size());
  if (base.size() > static_cast<size_t>(kCodeItemNumberWidth)) base.resize(kCodeItemNumberWidth);
  return base + marks;
}

std::string LineDescription(const std::string& typed) {
  std::string s = UpperCase(typed);
  if (s.size() > static_cast<size_t>(kCodeDescriptionWidth)) s.resize(kCodeDescriptionWidth);
  return s;
}

bool QuantityFits(const std::string& quantity) {
  int16_t v;
  return RoundedQuantity(NumberValue(quantity), v);
}

namespace {
// WriteStockItem takes its data from the state, so the changed item has to be put there first; the
// earlier one is put back if the write fails.
LineStockResult Written(StockState& s, const std::string& folder, const StockItem& moved) {
  LineStockResult r;
  StockItem before = s.current;
  s.current = moved;
  r.file = WriteStockItem(s, folder);
  if (!r.file) {
    s.current = before;
    r.outcome = LineStockOutcome::kFileFailed;
    return r;
  }
  r.outcome = LineStockOutcome::kMoved;
  return r;
}

// Finds the item; kNotInStock, kFileFailed or kMoved (found) in the outcome.
LineStockResult Find(StockState& s, const std::string& folder, const std::string& itemNumber) {
  LineStockResult r;
  StockFind f = FindStockItem(s, folder, StockLookupText(itemNumber));
  if (!f.file) {
    r.outcome = LineStockOutcome::kFileFailed;
    r.file = f.file;
  } else {
    r.outcome = f.found ? LineStockOutcome::kMoved : LineStockOutcome::kNotInStock;
  }
  return r;
}
}  // namespace

LineStockResult TakeCurrentItemForLine(StockState& s, const std::string& folder,
                                       const std::string& quantity) {
  StockItem moved = s.current;
  if (!TakeForLine(moved, NumberValue(quantity))) return {LineStockOutcome::kRefused, {}};
  return Written(s, folder, moved);
}

LineStockResult MoveStockForQuantity(StockState& s, const std::string& folder,
                                     const std::string& itemNumber, const std::string& q1,
                                     const std::string& q2) {
  LineStockResult r = Find(s, folder, itemNumber);
  if (r.outcome != LineStockOutcome::kMoved) return r;
  StockItem moved = s.current;
  // Going from 5 to 8 changes the quantity on hand by -3 and the usage by +3. The change is made
  // on a copy, so a refusal leaves the state's item as found.
  if (!ChangeLineQuantity(moved, NumberValue(q1), NumberValue(q2)))
    return {LineStockOutcome::kRefused, {}};
  return Written(s, folder, moved);
}

LineStockResult MoveStockForItemNumber(StockState& s, const std::string& folder,
                                       const std::string& oldItem, const std::string& newItem,
                                       const std::string& quantity) {
  const double q = NumberValue(quantity);
  LineStockResult r;
  LineStockResult old = Find(s, folder, oldItem);
  if (old.outcome == LineStockOutcome::kFileFailed) return old;
  StockItem oldMoved;
  int16_t oldRecord = 0;
  if (old.outcome == LineStockOutcome::kMoved) {
    r.oldInStock = true;
    // The search for the new item replaces the current one, so the old item's data and record
    // number are saved here. An old item that is not in stock is no error; its side is just
    // skipped.
    oldMoved = s.current;
    oldRecord = s.currentRecord;
    if (!ReturnFromLine(oldMoved, q)) return {LineStockOutcome::kRefused, {}};
  }
  LineStockResult now = Find(s, folder, newItem);
  if (now.outcome == LineStockOutcome::kFileFailed) return now;
  StockItem newMoved;
  if (now.outcome == LineStockOutcome::kMoved) {
    r.newInStock = true;
    r.newUnitPrice = s.current.unitPrice;
    // The same record on both sides (B12 to B12*): one item takes both moves.
    newMoved = r.oldInStock && s.currentRecord == oldRecord ? oldMoved : s.current;
    // With one record on both sides, 10 on hand and a quantity of 3, the copy already stands at 13
    // and comes back to 10.
    if (!TakeForChangedLine(newMoved, q)) {
      r.outcome = LineStockOutcome::kRefused;
      return r;
    }
  }
  // When both sides share a record, newMoved already contains the return, and the single write
  // below covers both.
  if (r.oldInStock && !(r.newInStock && s.currentRecord == oldRecord)) {
    r.file = WriteStockRecord(folder, oldRecord, oldMoved);
    if (!r.file) {
      r.outcome = LineStockOutcome::kFileFailed;
      return r;
    }
    if (s.currentRecord == oldRecord) s.current = oldMoved;  // the new item was not found
  }
  if (r.newInStock) {
    LineStockResult w = Written(s, folder, newMoved);
    if (w.outcome != LineStockOutcome::kMoved) {
      w.oldInStock = r.oldInStock;
      w.newInStock = r.newInStock;
      return w;
    }
  }
  r.outcome = r.oldInStock || r.newInStock ? LineStockOutcome::kMoved
                                           : LineStockOutcome::kNotInStock;
  return r;
}
