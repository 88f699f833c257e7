/*
 * Splits a group file's bytes into items and reads one invoice block from them without copying
 * text. GroupFileItemViews fills the item list, and ParseInvoiceBlockViewAt walks it forward from
 * a start marker, taking texts in file order. The counts it meets decide how many further items
 * belong to the block. The results are views, so the file's bytes must outlive both the list and
 * the InvoiceBlockView.
 */
#include "invoicing/store/groupfile_views.h"

#include <algorithm>

#include "console/format.h"
#include "console/quoted_views.h"

namespace {
// Takes the next item, or false at the end of the items.
struct ItemViewReader {
  const std::vector<std::string_view>& items;
  size_t next;
  bool Take(std::string_view& out) {
    if (next >= items.size()) return false;
    out = items[next++];
    return true;
  }
  // The subtraction cannot wrap, because next never passes items.size(): the parser checks start
  // first and Take stops at the end.
  bool Skip(size_t n) {
    if (items.size() - next < n) return false;
    next += n;
    return true;
  }
};

// The count a block gives: its value rounded, -1 when it is outside 0..limit.
int CountOf(std::string_view text, int limit) {
  // With a limit of 30, "30" gives 30 and "31" gives -1, which the parser reports as kDamaged
  // before it indexes a fixed array.
  long n = RoundToInteger(BlockNumberValue(text));
  return n >= 0 && n <= limit ? static_cast<int>(n) : -1;
}
// The widths of the header fields, looked up once.
const std::array<size_t, kHeaderFields> kWidths = [] {
  std::array<size_t, kHeaderFields> w{};
  for (int k = 1; k <= kHeaderFields; ++k) w[static_cast<size_t>(k - 1)] = static_cast<size_t>(HeaderFieldWidth(k));
  return w;
}();
}  // namespace

double BlockNumberValue(std::string_view text) {
  // The digits as a whole number divided by a power of ten, as NumberValue reads such a text.
  static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  const size_t n = text.size();
  const bool negative = n > 0 && text[0] == '-';
  if (negative) ++i;
  unsigned long long whole = 0;
  int digits = 0, places = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      // Fifteen digits stay below 2^53, so whole converts to double exactly, and places never
      // passes 15, the last index of kTens.
      if (++digits > 15) return NumberValue(text);
      whole = whole * 10 + static_cast<unsigned>(ch - '0');
      if (point) ++places;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      return NumberValue(text);
    }
  }
  if (digits == 0) return NumberValue(text);
  // For "-12.50", whole is 1250 and places is 2, so v is 12.5 and the result -12.5.
  const double v = static_cast<double>(whole) / kTens[places];
  return negative ? -v : v;
}

void GroupFileItemViews(std::string_view bytes, std::vector<std::string_view>& items) {
  QuotedValueViews(bytes, items);
}

InvoiceReadOutcome ParseInvoiceBlockViewAt(const std::vector<std::string_view>& items,
                                           size_t start, InvoiceBlockView& inv) {
  // Only what a whole block sets is set: the rest stays from the block before.
  inv.itemCount = inv.transactionCount = 0;
  // An empty item must stop here, since substr(1) on it would throw.
  if (start >= items.size() || items[start].empty()) return InvoiceReadOutcome::kNotInFile;
  inv.numberText = items[start].substr(1);
  inv.number = static_cast<int32_t>(RoundToInteger(BlockNumberValue(inv.numberText)));
  ItemViewReader r{items, start + 1};
  for (int k = 1; k <= kHeaderFields; ++k) {
    std::string_view& f = inv.header[k - 1];
    if (!r.Take(f)) return InvoiceReadOutcome::kNotInFile;
    // f refers to the header entry, so this cuts it in place; a shorter text stays whole.
    f = f.substr(0, kWidths[static_cast<size_t>(k - 1)]);
  }
  std::string_view itemCountText, transactionCountText;
  if (!r.Take(inv.recordText) || !r.Take(inv.subtotalText) || !r.Take(inv.salesTaxText) ||
      !r.Take(inv.totalText) || !r.Take(inv.amountPaidText) || !r.Take(itemCountText))
    return InvoiceReadOutcome::kNotInFile;
  int lines = CountOf(itemCountText, kMaxCodeItems);
  if (lines < 0) return InvoiceReadOutcome::kDamaged;
  // Set before the lines are read, so after kNotInFile the count can cover lines still holding an
  // earlier block's views.
  inv.itemCount = lines;
  for (int i = 0; i < lines; ++i) {
    CodeItemView& c = inv.items[i];
    if (!r.Take(c.quantity) || !r.Take(c.itemNumber) || !r.Take(c.description) ||
        !r.Take(c.unitPrice))
      return InvoiceReadOutcome::kNotInFile;
  }
  if (!r.Take(transactionCountText)) return InvoiceReadOutcome::kNotInFile;
  int transactions = CountOf(transactionCountText, kMaxTransactions);
  if (transactions < 0) return InvoiceReadOutcome::kDamaged;
  inv.transactionCount = transactions;
  // Each transaction is four items, so a count of 2 passes over 8.
  if (!r.Skip(static_cast<size_t>(transactions) * 4)) return InvoiceReadOutcome::kNotInFile;
  return InvoiceReadOutcome::kFound;
}

int LinesInUse(const InvoiceBlockView& inv) {
  int n = 0;
  while (n < inv.itemCount && !(inv.items[n].itemNumber.empty() && inv.items[n].quantity.empty()))
    ++n;
  return n;
}
