// The current invoice held in memory: its header texts, its code-item lines, its payments
// and debits, the sums last computed, the flags that say where it came from, and its summary
// inside the customer record (the invoice slots A to D).
//
// Texts hold what the user typed; amounts are read with NumberValue, so a trailing non-tax
// mark "*" rides along without changing the value.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "customers/store/record.h"

constexpr int kHeaderFields = 19;
constexpr int kMaxCodeItems = 30;
constexpr int kMaxTransactions = 25;
constexpr int kInvoiceSlots = 4;
// The slot's number field is six characters wide, so numbering runs within six digits.
constexpr int32_t kFirstInvoiceNumber = 100001;
constexpr int32_t kLastInvoiceNumber = 999999;

// One invoice line of goods or services: four texts, all empty when the line is not in use.
struct CodeItem {
  std::string quantity;     // as typed
  std::string itemNumber;   // stock number or service code, upper case; "*" marks it non-taxable
  std::string description;  // upper case
  std::string unitPrice;    // decimal text
};

// A payment ("P") or debit ("D") of the invoice; a debit's amount text begins with "-".
struct Transaction {
  std::string type;
  std::string amount;
  std::string date;
  std::string method;  // method of payment, or the reason of a debit
};

// The sums of an invoice, as ComputeInvoiceTotals leaves them.
struct InvoiceSums {
  double otherCharges = 0;   // header field 6
  double nonCodeTotal = 0;   // header fields 8, 10, 12, 14, 16
  double nonTaxable = 0;     // amounts and code items carrying the non-tax mark
  double codeItemTotal = 0;  // extensions, each held in single precision
  double subtotal = 0;
  double taxable = 0;
  double salesTax = 0;  // not rounded
  double total = 0;     // not rounded
  double amountPaid = 0;
  double balanceDue = 0;  // rounded to cents
};

struct Invoice {
  int32_t number = 0;      // 0: none; -1 while an invoice is being chosen
  std::string numberText;  // empty: no invoice
  int16_t slot = 0;        // 1 = A ... 4 = D; 0: none
  std::string recordText;  // the owning customer record's number
  std::array<std::string, kHeaderFields> header;  // fields 1-19
  std::array<CodeItem, kMaxCodeItems> items;
  int16_t itemCount = 0;
  std::string itemCountText;
  std::array<double, kMaxCodeItems> unitPrices{};  // recomputed from the texts when listed
  std::array<Transaction, kMaxTransactions> transactions;
  int16_t transactionCount = 0;
  std::string transactionCountText;  // empty for an invoice that never had a transaction
  // The sums as last written by StoreInvoice (or read back from the group file).
  std::string subtotalText, salesTaxText, totalText, amountPaidText, balanceDueText;
  InvoiceSums sums;
};

struct InvoiceFlags {
  bool newInvoice = false;       // "Create Invoice": the next store raises the counter
  bool existingInvoice = false;  // the next store keeps the number text it finds
  bool ready = false;            // shown with totals after a read or a store
  bool quiet = false;            // the summary display does not wait for keys
};

// The current invoice and its flags, held for the whole run.
struct InvoiceState {
  Invoice invoice;
  InvoiceFlags flags;
};

// Header field k (1-19): its width, and whether it is one of the amount fields 6, 8, ... 16.
int HeaderFieldWidth(int k);
bool IsAmountField(int k);
// The non-tax mark: "*" anywhere in an amount text or an item number.
bool HasNonTaxMark(const std::string& text);

// An item's line counts while its item number or its quantity is not empty; listings stop
// at the first line that has neither.
bool IsEmptyLine(const CodeItem& item);

// Empties the header, the record number text, the stored sums, every code item and every
// transaction, and sets the transaction count to 0. The code-item count is left as it is.
void ClearInvoice(Invoice& inv);

// The group number of invoice n: the first number of its group of ten (100001 for 100001 to
// 100010). 0 for a number below 1.
int32_t GroupNumber(int32_t n);
// The group file of invoice n: "invoice/" and its group number.
std::string GroupFilePath(int32_t n);

// Takes the next invoice number: counter + 1, which becomes the invoice's number. A counter
// below 100000 (0: no invoice issued yet) is first set to 100000, so numbering starts at
// 100001; the counter is raised only when the invoice is stored. Returns 0, and changes
// nothing, when the number would not fit the slot's six digits.
int32_t NewInvoiceNumber(int32_t& counter, Invoice& inv);

// ---- Invoice slots (record fields 21-40) ----------------------------------------------------
struct InvoiceSlot {
  std::string number;    // 6 characters in the record
  std::string date;      // the invoice date
  std::string total;     // MoneyText of the total
  std::string balance;   // MoneyText of the balance due
  std::string salesTax;  // the sales tax rounded to cents
};
InvoiceSlot GetInvoiceSlot(const CustomerRecord& rec, int s);  // s = 1..4
void SetInvoiceSlot(CustomerRecord& rec, int s, const InvoiceSlot& slot);
// A slot is vacant when the value of its number field is 0 (an empty text counts 0).
bool IsSlotVacant(const CustomerRecord& rec, int s);
// The first vacant slot of the record (1..4), 0 when all four are in use.
int FindFreeInvoiceSlot(const CustomerRecord& rec);
// The letter of slot s: 'A'..'D'.
char SlotLetter(int s);
