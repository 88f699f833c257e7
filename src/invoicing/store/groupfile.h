// The invoice group files: invoice/<group number>, a quoted-value text file holding the
// invoices of ten consecutive numbers. The block of one invoice is its start marker (0xFF and
// the number text), the 19 header fields, the record number and sums, the code items, the
// transactions and the end marker (0xFF alone). A store writes the stored invoice's block
// first and carries the other invoices over, item for item, on one further line; readers take
// items one after another by their quotes, so line ends carry no meaning.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "customers/store/record.h"
#include "invoicing/store/invoice.h"

extern const char* const kInvoiceFolderName;  // "invoice"

enum class InvoiceStoreOutcome {
  kStored,
  kNoNumber,           // the number text is empty: nothing to store
  kNotCurrentInvoice,  // no invoice of the current record is in hand: nothing written
  kWriteFailed,        // the folder or the group file could not be written: nothing changed
};

struct InvoiceStoreResult {
  InvoiceStoreOutcome outcome = InvoiceStoreOutcome::kStored;
  std::string path;    // the group file
  std::string reason;  // why a write failed
  bool atNextStart = false;  // not stored now, but kept in the journal for the next start
  bool stored() const { return outcome == InvoiceStoreOutcome::kStored; }
};

// The number text a store would file the invoice under: the text it holds when the invoice
// is stored again, otherwise (and always for a new invoice) the decimal text of its number.
std::string NumberTextToStore(const InvoiceState& st);

// True when the invoice in hand may be stored or printed for the current record: its number
// text is a number 100001..999999, its slot is 1..4, and it belongs to the current record
// (its record number text names it), unless it is a new invoice for that record.
bool IsInvoiceOfCurrentRecord(const InvoiceState& st, int currentRecord);
// Whether an invoice as read names this customer record as its own (its record number text).
// A slot of another record can name it only in inconsistent data.
bool InvoiceBelongsTo(const Invoice& inv, int record);

// Computes the invoice's sums at the customer's tax rate and sets the texts a store keeps of
// them (subtotal, sales tax, amount paid, total and balance due).
void SetInvoiceSumTexts(Invoice& inv, const std::string& taxRate);

// Stores the current invoice: computes its sums and their texts, fills header fields 1-5 that
// still begin with "*" from the customer record, removes trailing blanks from the header,
// rewrites its group file with its block first, then raises the counter (new invoice) or
// clears the existing-invoice flag, and updates its slot in the record held in memory. The
// caller then writes the customer record, which saves the counter.
[[nodiscard]] InvoiceStoreResult StoreInvoice(InvoiceState& st, CustomerRecord& rec,
                                              int currentRecord, int32_t& counter);

enum class InvoiceReadOutcome {
  kFound,
  kNoGroupFile,  // the group file does not exist
  kNotInFile,    // the end of the file came before the invoice was found whole
  kDamaged,      // the block holds more code items or transactions than an invoice has room for
};

struct InvoiceReadResult {
  InvoiceReadOutcome outcome = InvoiceReadOutcome::kNotInFile;
  std::string path;
  bool found() const { return outcome == InvoiceReadOutcome::kFound; }
};

// Reads invoice `number` from its group file into `out` (number, number text, header padded
// to the widths, record number, sums, code items, transactions). `out` is changed only when
// the invoice is found; its slot is left for the caller.
[[nodiscard]] InvoiceReadResult ReadInvoice(int32_t number, Invoice& out);

// The group files of invoice/ ("invoice/100001", ...) in the order of their numbers.
std::vector<std::string> GroupFilesInOrder();
// The sales tax an invoice's slot keeps: the rate's magnitude held in single precision times
// the taxable amount, rounded to cents, with ".00" when it has no point.
std::string SlotSalesTax(const std::string& taxRate, double taxable);

// ---- The file's items, for the store and the reader ----------------------------------------
// Every item of a group file's bytes, in order.
std::vector<std::string> GroupFileItems(const std::string& bytes);
// Finds the block of the invoice with the number text among the items and loads it into out.
InvoiceReadOutcome ParseInvoiceBlock(const std::vector<std::string>& items,
                                     const std::string& numberText, Invoice& out);
// The same for the block whose start marker is items[start] (a start marker: 0xFF and the
// number text), for a reader that walks the items and knows where each block starts. `inv`
// is made new and filled in place (one Invoice serves invoice after invoice); when the block
// is not whole it holds what was read of it.
InvoiceReadOutcome ParseInvoiceBlockAt(const std::vector<std::string>& items, size_t start,
                                       Invoice& inv);
// The items of the other invoices: every item except the block of the invoice with the
// number text (its start marker through the next end marker).
std::vector<std::string> ItemsOfOtherInvoices(const std::vector<std::string>& items,
                                              const std::string& numberText);
// The block of an invoice as written (CR LF lines, double quotes as 0x7F).
std::string InvoiceBlockText(const Invoice& inv);
