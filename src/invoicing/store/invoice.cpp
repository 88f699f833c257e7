#include "invoicing/store/invoice.h"

#include "console/format.h"

namespace {
constexpr std::array<int, kHeaderFields> kHeaderWidths = {
    8, 29, 30, 33, 27, 7,  // date, name, company, address, city, other charges
    35, 8, 35, 8, 35, 8, 35, 8, 35, 8,  // five non-code descriptions and their amounts
    50, 50, 50};                         // remarks

// Record fields of slot s: number, date, total, balance, then the sales tax of slot s.
int NumberField(int s) { return 20 + 4 * s - 3; }
int SalesTaxField(int s) { return 36 + s; }
}  // namespace

int HeaderFieldWidth(int k) { return k >= 1 && k <= kHeaderFields ? kHeaderWidths[k - 1] : 0; }

bool IsAmountField(int k) { return k == 6 || (k >= 8 && k <= 16 && k % 2 == 0); }

bool HasNonTaxMark(const std::string& text) { return text.find('*') != std::string::npos; }

bool IsEmptyLine(const CodeItem& item) { return item.itemNumber.empty() && item.quantity.empty(); }

void ClearInvoice(Invoice& inv) {
  for (std::string& f : inv.header) f.clear();
  inv.recordText.clear();
  inv.subtotalText.clear();
  inv.salesTaxText.clear();
  inv.totalText.clear();
  inv.amountPaidText.clear();
  inv.balanceDueText.clear();
  for (CodeItem& item : inv.items) item = CodeItem{};
  for (Transaction& t : inv.transactions) t = Transaction{};
  inv.transactionCount = 0;
  inv.transactionCountText.clear();
}

int32_t GroupNumber(int32_t n) {
  if (n < 1) return 0;
  int d = n % 10;
  return d == 0 ? n - 9 : n - (d - 1);
}

std::string GroupFilePath(int32_t n) { return "invoice/" + std::to_string(GroupNumber(n)); }

int32_t NewInvoiceNumber(int32_t& counter, Invoice& inv) {
  if (counter >= kLastInvoiceNumber) return 0;
  // A counter left below the first number (by an old or hand-made toprec.dta) would give
  // numbers the store refuses, like the counter of 0 that no invoice has raised yet.
  if (counter < kFirstInvoiceNumber - 1) counter = kFirstInvoiceNumber - 1;
  inv.number = counter + 1;
  return inv.number;
}

InvoiceSlot GetInvoiceSlot(const CustomerRecord& rec, int s) {
  int f = NumberField(s);
  return {Field(rec, f), Field(rec, f + 1), Field(rec, f + 2), Field(rec, f + 3),
          Field(rec, SalesTaxField(s))};
}

void SetInvoiceSlot(CustomerRecord& rec, int s, const InvoiceSlot& slot) {
  int f = NumberField(s);
  Field(rec, f) = slot.number;
  Field(rec, f + 1) = slot.date;
  Field(rec, f + 2) = slot.total;
  Field(rec, f + 3) = slot.balance;
  Field(rec, SalesTaxField(s)) = slot.salesTax;
}

bool IsSlotVacant(const CustomerRecord& rec, int s) {
  return NumberValue(Field(rec, NumberField(s))) == 0;
}

int FindFreeInvoiceSlot(const CustomerRecord& rec) {
  for (int s = 1; s <= kInvoiceSlots; ++s)
    if (IsSlotVacant(rec, s)) return s;
  return 0;
}

char SlotLetter(int s) { return static_cast<char>('A' + s - 1); }
