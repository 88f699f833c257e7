// Invoice group files: any bytes as the file that holds invoices 100001-100010. Finding an
// invoice never runs past the items, a found invoice keeps within 30 code items and 25
// transactions and writes back to a block that reads the same, and leaving its block out
// keeps every other item.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "invoicing/store/groupfile.h"

namespace {
void Require(bool holds, const char* what) {
  if (!holds) {
    __builtin_trap();
  }
  (void)what;
}

// Texts as a store writes them: a 0xFF would fake a marker and is written as a blank.
std::string Stored(std::string s) {
  for (char& ch : s)
    if (ch == '\xFF') ch = ' ';
  return s;
}

bool SameInvoice(const Invoice& a, const Invoice& b) {
  for (int k = 0; k < kHeaderFields; ++k)
    if (Stored(a.header[k]) != b.header[k]) return false;
  if (a.itemCount != b.itemCount || a.transactionCount != b.transactionCount) return false;
  for (int i = 0; i < a.itemCount; ++i) {
    const CodeItem &x = a.items[i], &y = b.items[i];
    if (Stored(x.quantity) != y.quantity || Stored(x.itemNumber) != y.itemNumber ||
        Stored(x.description) != y.description || Stored(x.unitPrice) != y.unitPrice)
      return false;
  }
  for (int t = 0; t < a.transactionCount; ++t) {
    const Transaction &x = a.transactions[t], &y = b.transactions[t];
    if (Stored(x.type) != y.type || Stored(x.amount) != y.amount || Stored(x.date) != y.date ||
        Stored(x.method) != y.method)
      return false;
  }
  return Stored(a.recordText) == b.recordText && Stored(a.totalText) == b.totalText;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> items = GroupFileItems(bytes);
  for (int32_t n = 100001; n <= 100010; ++n) {
    const std::string numberText = std::to_string(n);
    Invoice inv;
    InvoiceReadOutcome outcome = ParseInvoiceBlock(items, numberText, inv);
    std::vector<std::string> others = ItemsOfOtherInvoices(items, numberText);
    Require(others.size() <= items.size(), "leaving a block out added items");
    if (outcome != InvoiceReadOutcome::kFound) continue;
    Require(inv.itemCount >= 0 && inv.itemCount <= kMaxCodeItems, "code-item count");
    Require(inv.transactionCount >= 0 && inv.transactionCount <= kMaxTransactions,
            "transaction count");
    for (int k = 1; k <= kHeaderFields; ++k)
      Require(inv.header[k - 1].size() == static_cast<size_t>(HeaderFieldWidth(k)),
              "a header field is not at its width");
    Invoice again;
    Require(ParseInvoiceBlock(GroupFileItems(InvoiceBlockText(inv)), numberText, again) ==
                InvoiceReadOutcome::kFound,
            "a written block does not read back");
    Require(SameInvoice(inv, again), "a written block reads back different");
  }
  return 0;
}
