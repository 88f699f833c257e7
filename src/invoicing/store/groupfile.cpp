#include "invoicing/store/groupfile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "console/files.h"
#include "console/format.h"
#include "console/quoted.h"
#include "invoicing/store/totals.h"

const char* const kInvoiceFolderName = "invoice";

namespace {
const std::string kEndMarker = "\xFF";

std::string StartMarker(const std::string& numberText) { return "\xFF" + numberText; }

// A start marker of any invoice: 0xFF followed by a digit.
bool IsStartMarker(const std::string& item) {
  // The end marker is a single character, so the size test already excludes it.
  return item.size() >= 2 && item[0] == '\xFF' && item[1] >= '0' && item[1] <= '9';
}

// A typed 0xFF would make the text look like a block marker to every later reader.
std::string Storable(const std::string& text) {
  // One blank replaces each 0xFF, so the text keeps its length.
  std::string s = text;
  for (char& ch : s)
    if (ch == '\xFF') ch = ' ';
  return s;
}

// The number text of an invoice in the numbering range, in its one decimal form.
bool IsInvoiceNumberText(const std::string& text) {
  // The length and digit tests come before std::stol, which throws on text that has no number or
  // one out of range.
  if (text.empty() || text.size() > 6) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  long n = std::stol(text);
  return n >= kFirstInvoiceNumber && n <= kLastInvoiceNumber && std::to_string(n) == text;
}

// Takes the next item, or false at the end of the items.
struct ItemReader {
  const std::vector<std::string>& items;
  size_t next;
  bool Take(std::string& out) {
    if (next >= items.size()) return false;
    out.assign(items[next++]);
    TurnDelsToQuotes(out);
    return true;
  }
};

// The count an invoice's block gives: its value rounded, -1 when it is outside 0..limit.
int CountOf(const std::string& text, int limit) {
  // With a limit of 30, "30" gives 30 and "31" gives -1. An empty text has the value 0 and is a
  // valid count. The range is checked before the value is narrowed to int.
  double v = NumberValue(text);
  long n = RoundToInteger(v);
  return n >= 0 && n <= limit ? static_cast<int>(n) : -1;
}
}  // namespace

// The sales tax a slot keeps: the rate's magnitude held in single precision times the taxable
// amount, rounded to cents, with ".00" when it has no point.
std::string SlotSalesTax(const std::string& taxRate, double taxable) {
  // The rate is a factor, not a percentage: ".06" on a taxable 50 gives 3, kept as "3.00".
  float rate = std::fabs(static_cast<float>(NumberValue(taxRate)));
  std::string t = NumberTextTrimmed(RoundToPlaces(rate * taxable, 2));
  if (t.find('.') == std::string::npos) t += ".00";
  return t;
}

std::vector<std::string> GroupFilesInOrder() {
  std::vector<std::pair<long, std::string>> files;
  if (DIR* d = opendir(kInvoiceFolderName)) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit) && name.size() <= 9)
        files.push_back({std::stol(name), name});
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> names;
  for (auto& f : files) names.push_back(std::string(kInvoiceFolderName) + "/" + f.second);
  return names;
}

std::vector<std::string> GroupFileItems(const std::string& bytes) { return ParseQuotedValues(bytes); }

namespace {
// The items of the group file last read by ReadInvoice or StoreInvoice, with its bytes: storing
// an invoice just read (a payment posted on it) reads the same bytes again and takes its items
// from here instead of parsing them a second time.
const std::vector<std::string>& ItemsOfGroupFile(const std::string& bytes) {
  static std::string lastBytes;
  static std::vector<std::string> lastItems;
  static bool held = false;
  if (!held || bytes != lastBytes) {
    lastItems = GroupFileItems(bytes);
    lastBytes = bytes;
    held = true;
  }
  return lastItems;
}
}  // namespace

InvoiceReadOutcome ParseInvoiceBlock(const std::vector<std::string>& items,
                                     const std::string& numberText, Invoice& out) {
  const std::string marker = StartMarker(numberText);
  size_t start = 0;
  while (start < items.size() && items[start] != marker) ++start;
  if (start >= items.size()) return InvoiceReadOutcome::kNotInFile;
  Invoice inv;
  InvoiceReadOutcome outcome = ParseInvoiceBlockAt(items, start, inv);
  if (outcome == InvoiceReadOutcome::kFound) out = std::move(inv);
  return outcome;
}

namespace {
// Every field of the invoice as a new one has it, keeping the texts' storage: a reader that
// takes invoice after invoice into one Invoice neither builds nor clears a whole new one.
void ResetInvoice(Invoice& inv) {
  inv.number = 0;
  inv.numberText.clear();
  inv.slot = 0;
  inv.recordText.clear();
  for (std::string& h : inv.header) h.clear();
  for (CodeItem& c : inv.items) c.quantity.clear(), c.itemNumber.clear(), c.description.clear(), c.unitPrice.clear();
  inv.itemCount = 0;
  inv.itemCountText.clear();
  inv.unitPrices.fill(0);
  for (Transaction& t : inv.transactions) t.type.clear(), t.amount.clear(), t.date.clear(), t.method.clear();
  inv.transactionCount = 0;
  inv.transactionCountText.clear();
  for (std::string* t : {&inv.subtotalText, &inv.salesTaxText, &inv.totalText, &inv.amountPaidText,
                         &inv.balanceDueText})
    t->clear();
  inv.sums = InvoiceSums{};
}
}  // namespace

InvoiceReadOutcome ParseInvoiceBlockAt(const std::vector<std::string>& items, size_t start,
                                       Invoice& inv) {
  ResetInvoice(inv);
  if (start >= items.size() || items[start].empty()) return InvoiceReadOutcome::kNotInFile;
  inv.numberText.assign(items[start], 1);
  inv.number = static_cast<int32_t>(RoundToInteger(NumberValue(inv.numberText)));
  ItemReader r{items, start + 1};
  for (int k = 1; k <= kHeaderFields; ++k) {
    std::string& f = inv.header[k - 1];
    if (!r.Take(f)) return InvoiceReadOutcome::kNotInFile;
    // Cut or blank-padded to the field's width.
    f.resize(static_cast<size_t>(HeaderFieldWidth(k)), ' ');
  }
  if (!r.Take(inv.recordText) || !r.Take(inv.subtotalText) || !r.Take(inv.salesTaxText) ||
      !r.Take(inv.totalText) || !r.Take(inv.amountPaidText) || !r.Take(inv.itemCountText))
    return InvoiceReadOutcome::kNotInFile;
  int items_ = CountOf(inv.itemCountText, kMaxCodeItems);
  if (items_ < 0) return InvoiceReadOutcome::kDamaged;
  inv.itemCount = static_cast<int16_t>(items_);
  for (int i = 0; i < items_; ++i) {
    CodeItem& c = inv.items[i];
    if (!r.Take(c.quantity) || !r.Take(c.itemNumber) || !r.Take(c.description) ||
        !r.Take(c.unitPrice))
      return InvoiceReadOutcome::kNotInFile;
  }
  if (!r.Take(inv.transactionCountText)) return InvoiceReadOutcome::kNotInFile;
  int transactions = CountOf(inv.transactionCountText, kMaxTransactions);
  if (transactions < 0) return InvoiceReadOutcome::kDamaged;
  inv.transactionCount = static_cast<int16_t>(transactions);
  for (int t = 0; t < transactions; ++t) {
    Transaction& x = inv.transactions[t];
    if (!r.Take(x.type) || !r.Take(x.amount) || !r.Take(x.date) || !r.Take(x.method))
      return InvoiceReadOutcome::kNotInFile;
  }
  return InvoiceReadOutcome::kFound;
}

// The scan goes on to the last item, so a second block with the same number is left out too.
std::vector<std::string> ItemsOfOtherInvoices(const std::vector<std::string>& items,
                                              const std::string& numberText) {
  const std::string marker = StartMarker(numberText);
  std::vector<std::string> kept;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] != marker) {
      kept.push_back(items[i]);
      continue;
    }
    // Leave out this invoice's block. A block whose end marker was lost ends where the next
    // invoice starts, so the invoices after it are kept.
    size_t j = i + 1;
    while (j < items.size() && items[j] != kEndMarker && !IsStartMarker(items[j])) ++j;
    // The loop's ++i follows. With the end marker at item 40, i becomes 40 and the scan resumes at
    // 41. With another start marker at item 40, i becomes 39, so that marker is looked at next.
    i = j < items.size() && items[j] == kEndMarker ? j : j - 1;
  }
  return kept;
}

std::string InvoiceBlockText(const Invoice& inv) {
  // The two markers are written without Storable, which would blank the 0xFF that readers search
  // for.
  std::string out = QuotedLineText({StartMarker(inv.numberText)});
  for (const std::string& f : inv.header) out += QuotedLineText({Storable(TrimRight(f))});
  out += QuotedLineText({Storable(inv.recordText), Storable(inv.subtotalText),
                         Storable(inv.salesTaxText), Storable(inv.totalText),
                         Storable(inv.amountPaidText)});
  // The clamped count is used for both the written number and the loop, so a reader finds as many
  // lines as the count promises.
  int items = std::clamp<int>(inv.itemCount, 0, kMaxCodeItems);
  out += QuotedLineText({std::to_string(items)});
  for (int i = 0; i < items; ++i) {
    const CodeItem& c = inv.items[i];
    out += QuotedLineText({Storable(c.quantity), Storable(c.itemNumber), Storable(c.description),
                           Storable(c.unitPrice)});
  }
  int transactions = std::clamp<int>(inv.transactionCount, 0, kMaxTransactions);
  // The count as held: empty for an invoice that never had a transaction.
  std::string countText = transactions == 0 && inv.transactionCountText.empty()
                              ? std::string()
                              : std::to_string(transactions);
  out += QuotedLineText({countText});
  for (int t = 0; t < transactions; ++t) {
    const Transaction& x = inv.transactions[t];
    out += QuotedLineText(
        {Storable(x.type), Storable(x.amount), Storable(x.date), Storable(x.method)});
  }
  out += QuotedLineText({kEndMarker});
  return out;
}

std::string NumberTextToStore(const InvoiceState& st) {
  // This text can be empty, which StoreInvoice reports as kNoNumber; the decimal text below cannot
  // be. When both flags are set the invoice counts as new.
  if (st.flags.existingInvoice && !st.flags.newInvoice) return st.invoice.numberText;
  return std::to_string(st.invoice.number);
}

bool IsInvoiceOfCurrentRecord(const InvoiceState& st, int currentRecord) {
  const Invoice& inv = st.invoice;
  if (!IsInvoiceNumberText(NumberTextToStore(st))) return false;
  if (inv.slot < 1 || inv.slot > kInvoiceSlots || currentRecord < 1) return false;
  // A new invoice is accepted without comparing record numbers, because StoreInvoice fills in its
  // record text after this check.
  if (st.flags.newInvoice) return true;
  return NumberValue(inv.recordText) == currentRecord;
}

bool InvoiceBelongsTo(const Invoice& inv, int record) {
  return record >= 1 && NumberValue(inv.recordText) == record;
}

void SetInvoiceSumTexts(Invoice& inv, const std::string& taxRate) {
  ComputeInvoiceTotals(inv, taxRate);
  const InvoiceSums& s = inv.sums;
  inv.subtotalText = NumberTextTrimmed(s.subtotal);
  inv.salesTaxText = NumberTextTrimmed(s.salesTax);
  inv.amountPaidText = NumberTextTrimmed(s.amountPaid);
  inv.totalText = MoneyText(RoundToPlaces(s.total, 2));
  inv.balanceDueText = MoneyText(RoundToPlaces(s.balanceDue, 2));
}

namespace {
// 2. Header fields 1-5 left beginning with "*" take the customer's data; the header loses its
// trailing blanks.
void FillHeaderFromRecord(Invoice& inv, const CustomerRecord& rec) {
  if (!inv.header[0].empty() && inv.header[0][0] == '*') inv.header[0] = Field(rec, 1);
  if (!inv.header[1].empty() && inv.header[1][0] == '*') inv.header[1] = Field(rec, 3).substr(0, 29);
  if (!inv.header[2].empty() && inv.header[2][0] == '*') inv.header[2] = Field(rec, 4);
  if (!inv.header[3].empty() && inv.header[3][0] == '*') inv.header[3] = TrimRight(Field(rec, 5));
  if (!inv.header[4].empty() && inv.header[4][0] == '*') inv.header[4] = Field(rec, 6).substr(0, 27);
  for (std::string& f : inv.header) f = TrimRight(f);
}

// 3. The invoice folder, made when missing. False, with the reason, when it cannot be, or when
// a link stands in its place (it would lead the invoices out of the data folder).
bool InvoiceFolderReady(std::string& reason) {
  std::error_code ec;
  // A folder already there, not a link, is the common case: one look.
  struct stat folder{};
  if (::lstat(kInvoiceFolderName, &folder) == 0 && S_ISDIR(folder.st_mode)) return true;
  std::filesystem::create_directory(kInvoiceFolderName, ec);
  if (!ec && !IsSymbolicLink(kInvoiceFolderName)) return true;
  reason = ec ? ec.message() : std::string(kInvoiceFolderName) + " is a link, not a folder";
  return false;
}

// 4. The group file's new bytes: the invoice's block first, then the other invoices the file
// holds, on one further line. False, with the reason, when a group file is there but cannot be
// read (a link in its place included): it must not be replaced by this one invoice.
bool GroupFileBytes(const Invoice& inv, const std::string& path, std::string& bytes,
                    std::string& reason) {
  bytes = InvoiceBlockText(inv);
  std::string old, why;
  if (ReadWholeFile(path, old, kWholeFileLimit, &why)) {
    std::vector<std::string> others = ItemsOfOtherInvoices(ItemsOfGroupFile(old), inv.numberText);
    if (!others.empty()) bytes += QuotedLineText(others);
    return true;
  }
  if (!FileExists(path)) return true;
  reason = why;
  return false;
}
}  // namespace

// Stores the invoice in hand:
//   1. its sums and their texts, the number text it is filed under, and the checks that there
//      is one and that the invoice is the current record's;
//   2. the header filled from the record, the record number and the item count set;
//   3. the invoice folder;
//   4. the group file's bytes;
//   5. the group file written;
//   6. the counter raised (a new invoice) or the existing-invoice flag cleared, and the slot set.
InvoiceStoreResult StoreInvoice(InvoiceState& st, CustomerRecord& rec, int currentRecord,
                                int32_t& counter) {
  Invoice& inv = st.invoice;
  InvoiceStoreResult result;
  SetInvoiceSumTexts(inv, Field(rec, 20));
  const InvoiceSums& s = inv.sums;
  std::string numberText = NumberTextToStore(st);
  if (numberText.empty()) {
    result.outcome = InvoiceStoreOutcome::kNoNumber;
    return result;
  }
  if (!IsInvoiceOfCurrentRecord(st, currentRecord)) {
    result.outcome = InvoiceStoreOutcome::kNotCurrentInvoice;
    return result;
  }
  inv.numberText = numberText;
  inv.number = static_cast<int32_t>(std::stol(numberText));
  // 2.
  FillHeaderFromRecord(inv, rec);
  inv.recordText = std::to_string(currentRecord);
  inv.itemCountText = std::to_string(std::clamp<int>(inv.itemCount, 0, kMaxCodeItems));
  // 3.-5.
  result.path = GroupFilePath(inv.number);
  std::string bytes;
  if (!InvoiceFolderReady(result.reason) || !GroupFileBytes(inv, result.path, bytes, result.reason)) {
    result.outcome = InvoiceStoreOutcome::kWriteFailed;
    return result;
  }
  errno = 0;
  if (!WriteFileAtomic(result.path, bytes)) {
    result.outcome = InvoiceStoreOutcome::kWriteFailed;
    result.reason = errno ? std::strerror(errno) : "the file could not be written";
    return result;
  }
  // 6.
  if (st.flags.newInvoice) {
    // Never below the number just filed, so the next new invoice cannot take it again.
    counter = std::max(counter + 1, inv.number);
    st.flags.newInvoice = false;
  } else {
    st.flags.existingInvoice = false;
  }
  SetInvoiceSlot(rec, inv.slot,
                 {inv.numberText, inv.header[0], inv.totalText, inv.balanceDueText,
                  SlotSalesTax(Field(rec, 20), s.taxable)});
  return result;
}

InvoiceReadResult ReadInvoice(int32_t number, Invoice& out) {
  InvoiceReadResult result;
  result.path = GroupFilePath(number);
  std::string bytes;
  if (number < 1) {
    result.outcome = InvoiceReadOutcome::kNoGroupFile;
    return result;
  }
  // A group file that is there but cannot be used (a FIFO, a device or a link in its place,
  // or in the folder's place) is damaged, not missing.
  if (IsSymbolicLink(kInvoiceFolderName)) {
    result.outcome = InvoiceReadOutcome::kDamaged;
    return result;
  }
  if (!ReadWholeFile(result.path, bytes)) {
    result.outcome = FileExists(result.path) ? InvoiceReadOutcome::kDamaged
                                             : InvoiceReadOutcome::kNoGroupFile;
    return result;
  }
  result.outcome = ParseInvoiceBlock(ItemsOfGroupFile(bytes), std::to_string(number), out);
  return result;
}
