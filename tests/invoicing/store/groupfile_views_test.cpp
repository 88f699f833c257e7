#include "invoicing/store/groupfile_views.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/format.h"
#include "console/quoted.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/totals.h"

namespace {
// An invoice with long texts (cut to their widths when read), a 127 for a typed quote, code
// items and transactions.
Invoice Sample() {
  Invoice inv;
  inv.number = 100004;
  inv.numberText = "100004";
  for (int k = 1; k <= kHeaderFields; ++k) inv.header[k - 1] = "FIELD " + std::to_string(k) + std::string(40, 'X');
  inv.header[1] = "SAY \"HI\"";
  inv.recordText = "12";
  inv.subtotalText = "10.5";
  inv.salesTaxText = ".63";
  inv.totalText = "11.13";
  inv.amountPaidText = "5";
  inv.itemCount = 2;
  inv.items[0] = {"3", "B12", "WIDGET, LARGE", "9.95"};
  inv.items[1] = {"1", "SVC1*", "LABOUR", "25"};
  inv.transactionCount = 1;
  inv.transactions[0] = {"P", "5", "06-01-95", "CASH"};
  return inv;
}

// The view holds what the full read holds: the same outcome and, for a whole block, the same
// texts (the full read pads the header to the widths, turns 127 back into quotes and keeps
// the number's own text).
void ExpectSameRead(const std::string& bytes, size_t start) {
  Invoice full;
  const InvoiceReadOutcome fullOutcome = ParseInvoiceBlockAt(GroupFileItems(bytes), start, full);
  std::vector<std::string_view> items;
  GroupFileItemViews(bytes, items);
  InvoiceBlockView view;
  ASSERT_EQ(ParseInvoiceBlockViewAt(items, start, view), fullOutcome) << bytes;
  if (fullOutcome != InvoiceReadOutcome::kFound) return;
  auto text = [](std::string_view v) { return DelToQuotes(std::string(v)); };
  EXPECT_EQ(view.numberText, full.numberText);
  EXPECT_EQ(view.number, full.number);
  for (int k = 1; k <= kHeaderFields; ++k)
    EXPECT_EQ(PadRight(text(view.header[k - 1]), static_cast<size_t>(HeaderFieldWidth(k))), full.header[k - 1]);
  EXPECT_EQ(text(view.recordText), full.recordText);
  EXPECT_EQ(text(view.totalText), full.totalText);
  EXPECT_EQ(text(view.amountPaidText), full.amountPaidText);
  EXPECT_EQ(view.itemCount, full.itemCount);
  EXPECT_EQ(view.transactionCount, full.transactionCount);
  EXPECT_EQ(LinesInUse(view), LinesInUse(full));
  for (int i = 0; i < view.itemCount; ++i) {
    EXPECT_EQ(text(view.items[i].quantity), full.items[i].quantity);
    EXPECT_EQ(text(view.items[i].description), full.items[i].description);
    EXPECT_EQ(text(view.items[i].unitPrice), full.items[i].unitPrice);
  }
}
}  // namespace

// A whole block, the block cut after every one of its items, and blocks whose counts are out
// of range or not numbers.
TEST(InvoiceBlockViews, ReadAsTheFullReadReadsThem) {
  const std::string block = InvoiceBlockText(Sample());
  ExpectSameRead(block, 0);
  const std::vector<std::string> items = GroupFileItems(block);
  for (size_t n = 0; n < items.size(); ++n) {
    std::vector<std::string> cut(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n));
    ExpectSameRead(cut.empty() ? std::string() : QuotedLineText(cut), 0);
  }
  const size_t itemCountAt = 1 + kHeaderFields + 5, transactionCountAt = itemCountAt + 1 + 2 * 4;
  for (const char* count : {"31", "-1", "2.4", "x", "", "30.6"}) {
    std::vector<std::string> bad = items;
    bad[itemCountAt] = count;
    ExpectSameRead(QuotedLineText(bad), 0);
    bad = items;
    bad[transactionCountAt] = count;
    ExpectSameRead(QuotedLineText(bad), 0);
  }
  // A start marker further on in a file of two blocks.
  Invoice second = Sample();
  second.numberText = "100005";
  second.itemCount = 0;
  ExpectSameRead(block + InvoiceBlockText(second), items.size());
}

// The quick reading of a block's numbers gives NumberValue's value, to the last bit.
TEST(InvoiceBlockViews, NumbersReadAsNumberValueReadsThem) {
  for (const char* text : {"", "0", "-0", "3", "100001", "12.5", "-25.00", ".63", "5.", "007", "2126.5",
                           "0.1", "123456789012345", "1234567890123456", "1.000000000000001", " 3", "3 ",
                           "1e2", "12.50*", "+4", "-", ".", "1.2.3", "\x7f" "5", "99999999999.99"}) {
    const double quick = BlockNumberValue(text), full = NumberValue(text);
    EXPECT_EQ(std::memcmp(&quick, &full, sizeof quick), 0) << '"' << text << "\" " << quick << " " << full;
  }
}
