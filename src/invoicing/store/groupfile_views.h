// An invoice's block read as views into its group file's bytes, for a reader that goes
// through every group file once (the export) and keeps no Invoice: the same texts, the same
// counts and the same outcome as ParseInvoiceBlockAt, without a string for each.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"

struct CodeItemView {
  std::string_view quantity, itemNumber, description, unitPrice;
};

// The texts of one block. As in the file, a 127 stands for a double quote in every text but
// the number text, which is the start marker's text as it is.
struct InvoiceBlockView {
  std::string_view numberText;
  int32_t number = 0;
  // Fields 1-19, each cut to its width (the blanks a read pads it with are not there).
  std::array<std::string_view, kHeaderFields> header;
  std::string_view recordText, subtotalText, salesTaxText, totalText, amountPaidText;
  int itemCount = 0;
  std::array<CodeItemView, kMaxCodeItems> items;
  int transactionCount = 0;  // the transactions are passed over, not kept
};

// The items of a group file's bytes as views into them (GroupFileItems without the copies).
void GroupFileItemViews(std::string_view bytes, std::vector<std::string_view>& items);
// The block whose start marker is items[start], as ParseInvoiceBlockAt reads it: kFound when
// it is whole, kNotInFile when the items end first, kDamaged when a count is out of range.
// Only a block found whole is all there in inv.
InvoiceReadOutcome ParseInvoiceBlockViewAt(const std::vector<std::string_view>& items,
                                           size_t start, InvoiceBlockView& inv);
// True when the item is the start marker of an invoice: 0xFF and a digit. (Here, so that a
// walk over every item of a file has it inline.)
inline bool IsInvoiceStartItem(std::string_view item) {
  return item.size() >= 2 && item[0] == '\xFF' && item[1] >= '0' && item[1] <= '9';
}
// NumberValue of a block's text, quickly for the plain decimals the files hold (an optional
// minus, at most fifteen digits, at most one point), by NumberValue itself for any other.
double BlockNumberValue(std::string_view text);
// An invoice line counts while its item number or its quantity is not empty (IsEmptyLine).
int LinesInUse(const InvoiceBlockView& inv);
