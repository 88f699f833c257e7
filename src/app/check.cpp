// quillon check: the data files compared with one another, read as the program reads them.
#include "app/check.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "console/datafolder.h"
#include "console/files.h"
#include "console/format.h"
#include "console/quoted.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "invoicing/store/totals.h"
#include "receivables/store/ledger.h"
#include "receivables/store/monthfile.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"

namespace {
// The journal of units of change: it stays in the folder only while a unit may be unfinished.
const char* const kJournalName = "quillon.jnl";

using Lines = std::vector<std::string>;

// Reads a data file as the program does (without waiting, a regular file only). False when it
// is missing (nothing to say) or cannot be read (a line says why).
bool ReadDataFile(const std::string& path, std::string& bytes, Lines& out,
                  size_t limit = kWholeFileLimit) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return false;
  std::string reason;
  if (ReadWholeFile(path, bytes, limit, &reason)) return true;
  out.push_back(path + ": cannot be read: " + reason);
  return false;
}

// A file of fixed-length records whose length is not a whole number of them ends in a torn
// record.
void CheckWholeRecords(const std::string& path, int recordBytes, Lines& out) {
  int64_t size = FileSize(path);
  if (size > 0 && size % recordBytes != 0)
    out.push_back(path + ": " + std::to_string(size) + " bytes, not a whole number of " +
                  std::to_string(recordBytes) + "-byte records: the last record is torn");
}

// Two amounts that are the same to the cent, as the system rounds.
bool SameCents(double a, double b) { return RoundToPlaces(a, 2) == RoundToPlaces(b, 2); }
// An amount that is `stored` once rounded to the cent, a tie at half a cent going either way
// (the unrounded figure was written in 16 digits, so its last bit may differ).
bool RoundsTo(double unrounded, double stored) {
  return std::fabs(unrounded - RoundToPlaces(stored, 2)) <= 0.005 + 1e-9;
}
std::string Cents(double v) { return PlainDecimalText(v); }

struct StoredInvoice {
  Invoice inv;
  std::string path;  // its group file
};

struct SlotPlace {
  int record = 0;
  int slot = 0;
};
std::string PlaceText(const SlotPlace& p) {
  return "record " + std::to_string(p.record) + " slot " + SlotLetter(p.slot);
}

// Every invoice the readers find in the group files, by number; lines for what they cannot
// find or find where it does not belong.
// The groups whose files cannot be read go into `unread`: what they hold is not known.
std::map<long, StoredInvoice> ReadGroupFiles(std::set<long>& unread, Lines& out) {
  std::map<long, StoredInvoice> invoices;
  for (const std::string& path : GroupFilesInOrder()) {
    std::string bytes;
    long group = std::stol(path.substr(path.find('/') + 1));
    if (!ReadDataFile(path, bytes, out)) {
      unread.insert(group);
      continue;
    }
    std::vector<std::string> items = GroupFileItems(bytes);
    std::set<std::string> seen;
    for (const std::string& item : items) {
      if (item.size() < 2 || item[0] != '\xFF' || !std::isdigit(static_cast<unsigned char>(item[1])))
        continue;
      const std::string numberText = item.substr(1);
      if (!seen.insert(numberText).second) {
        out.push_back(path + ": invoice " + numberText + " is in it twice");
        continue;
      }
      Invoice inv;
      InvoiceReadOutcome r = ParseInvoiceBlock(items, numberText, inv);
      if (r == InvoiceReadOutcome::kNotInFile) {
        out.push_back(path + ": the block of invoice " + numberText + " is cut short");
        continue;
      }
      if (r == InvoiceReadOutcome::kDamaged) {
        out.push_back(path + ": invoice " + numberText +
                      " holds more code items or transactions than an invoice has room for");
        continue;
      }
      if (std::to_string(inv.number) != numberText) {
        out.push_back(path + ": the block marked " + numberText + " is found by no reader");
        continue;
      }
      if (GroupNumber(inv.number) != group) {
        out.push_back(path + ": invoice " + numberText + " belongs in " +
                      GroupFilePath(inv.number));
        continue;
      }
      invoices.emplace(inv.number, StoredInvoice{inv, path});
    }
  }
  return invoices;
}

// The records of record.dta as ReadRecord reads them (1..the whole records in the file);
// element 0 unused. False when the file cannot be read.
bool ReadCustomerRecords(std::vector<CustomerRecord>& records, std::vector<bool>& vacant,
                         Lines& out) {
  records.assign(1, CustomerRecord{});
  vacant.assign(1, true);
  std::string bytes;
  struct stat st{};
  if (::lstat(kRecordFile, &st) != 0 && errno == ENOENT) return true;
  if (!ReadDataFile(kRecordFile, bytes, out, static_cast<size_t>(kMaxRecords) * kRecordBytes))
    return false;
  size_t whole = bytes.size() / kRecordBytes;
  for (size_t n = 1; n <= whole; ++n) {
    std::string one = bytes.substr((n - 1) * kRecordBytes, kRecordBytes);
    vacant.push_back(IsVacantRecordBytes(one));
    records.push_back(UnpackRecord(one));
  }
  return true;
}

// The sums of the invoice for a customer of the tax rate, and whether that rate gives the
// sales tax the invoice was stored with (a rate changed since gives another).
bool TotalsAtRate(Invoice& inv, const std::string& taxRate) {
  ComputeInvoiceTotals(inv, taxRate);
  return NumberTextTrimmed(inv.sums.salesTax) == Trim(inv.salesTaxText);
}

// The invoice in slot p of its record against the invoice itself.
void CheckSlot(const SlotPlace& p, const CustomerRecord& rec, StoredInvoice& stored, Lines& out) {
  Invoice& inv = stored.inv;
  const InvoiceSlot slot = GetInvoiceSlot(rec, p.slot);
  const std::string where = PlaceText(p) + ": ";
  const std::string of = "invoice " + inv.numberText;
  long owner = RoundToInteger(NumberValue(inv.recordText));
  if (owner != p.record)
    out.push_back(where + of + " is filed under record " + Trim(inv.recordText));
  if (Trim(slot.date) != Trim(inv.header[0]))
    out.push_back(where + "date " + Trim(slot.date) + ", but " + of + " has " +
                  Trim(inv.header[0]));
  // The record keeps the first characters of each figure that its field has room for.
  auto asKept = [&](const std::string& text, int field) {
    return NumberValue(PadRight(Trim(text), static_cast<size_t>(FieldWidth(field))));
  };
  const int base = 20 + 4 * p.slot;
  if (!SameCents(NumberValue(slot.total), asKept(inv.totalText, base - 1)))
    out.push_back(where + "total " + Trim(slot.total) + ", but " + of + " has " +
                  Trim(inv.totalText));
  const std::string& rate = Field(rec, 20);
  bool sameRate = TotalsAtRate(inv, rate);
  const InvoiceSums& s = inv.sums;
  std::string balance =
      MoneyText(RoundToPlaces(RoundToPlaces(NumberValue(inv.totalText), 2) - s.amountPaid, 2));
  if (!SameCents(NumberValue(slot.balance), asKept(balance, base)))
    out.push_back(where + "balance due " + Trim(slot.balance) + ", but " + of + " has " +
                  balance);
  const double slotTax = NumberValue(slot.salesTax);
  if (sameRate) {
    std::string tax = SlotSalesTax(rate, s.taxable);
    if (!SameCents(slotTax, asKept(tax, 36 + p.slot)))
      out.push_back(where + "sales tax " + Trim(slot.salesTax) + ", but " + of + " has " + tax);
  } else {
    // Stored at another rate than the customer's today: the slot keeps the rate's magnitude
    // (in single precision) times the taxable amount.
    double taxed = std::fabs(NumberValue(inv.salesTaxText)) * (s.taxable < 0 ? -1 : 1);
    if (std::fabs(slotTax - taxed) > 0.005 + 1e-7 * std::fabs(s.taxable) + 1e-9)
      out.push_back(where + "sales tax " + Trim(slot.salesTax) + ", but " + of + " has " +
                    Cents(taxed));
  }
}

// The invoice's own figures: its lines against its sub-total, sub-total and tax against its
// total, its transactions against its amount paid and against the month files.
void CheckInvoiceSums(StoredInvoice& stored, const std::string& rate, const double* ledger,
                      Lines& out) {
  Invoice& inv = stored.inv;
  const std::string of = "invoice " + inv.numberText + ": ";
  bool sameRate = TotalsAtRate(inv, rate);
  const InvoiceSums& s = inv.sums;
  const double subtotal = NumberValue(inv.subtotalText), tax = NumberValue(inv.salesTaxText);
  const double total = NumberValue(inv.totalText);
  if (!SameCents(s.subtotal, subtotal) && !RoundsTo(s.subtotal, subtotal))
    out.push_back(of + "its lines and charges add up to " + Cents(s.subtotal) +
                  ", but its sub-total is " + Cents(subtotal));
  // At the rate it was stored with the total is worked out again exactly as the store did;
  // otherwise from the sub-total and tax it holds.
  bool totalAgrees = sameRate ? SameCents(s.total, total) : RoundsTo(subtotal + tax, total);
  if (!totalAgrees) {
    double sub = sameRate ? s.subtotal : subtotal, tx = sameRate ? s.salesTax : tax;
    out.push_back(of + "sub-total " + Cents(sub) + " + sales tax " + Cents(tx) + " is " +
                  Cents(sub + tx) + ", but its total is " + Trim(inv.totalText));
  }
  if (!SameCents(s.amountPaid, NumberValue(inv.amountPaidText)))
    out.push_back(of + "amount paid " + Cents(NumberValue(inv.amountPaidText)) +
                  ", but its payments and debits add up to " + Cents(s.amountPaid));
  // (Not known while a month file cannot be read.)
  if (ledger && !SameCents(s.amountPaid, *ledger))
    out.push_back(of + "payments and debits of " + Cents(s.amountPaid) +
                  ", but the month files hold " + Cents(*ledger) + " for it");
}

// What an interrupted run leaves behind: the journal, and temporaries of whole-file writes
// beside their files.
void CheckLeftOvers(Lines& out) {
  struct stat st{};
  if (::lstat(kJournalName, &st) == 0)
    out.push_back(std::string(kJournalName) +
                  ": a journal is left over: a change may be unfinished");
  for (const std::string& folder : {std::string("."), std::string(kInvoiceFolderName)}) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) continue;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
      if (IsStaleTemporaryName(e->d_name)) names.push_back(e->d_name);
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string path = folder == "." ? name : folder + "/" + name;
      if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        out.push_back(path + ": a temporary left over from an interrupted write");
    }
  }
}
// What the check has read: the customer records and the invoices of the group files.
struct CheckedFiles {
  std::vector<CustomerRecord> records;
  std::vector<bool> vacant;
  bool recordsRead = false;
  int inFile = 0;  // records in the file
  std::set<long> unreadGroups;
  std::map<long, StoredInvoice> invoices;
  // An invoice of a group file that cannot be read may well be there.
  bool Unknown(long n) const {
    return unreadGroups.count(GroupNumber(static_cast<int32_t>(n))) > 0;
  }
};

// The payments and debits the month files hold for each invoice.
struct LedgerSums {
  Lines lines;  // what is wrong with the month files, said after the invoices
  std::map<long, double> byInvoice;
  bool read = true;  // every month file could be read
};

// The record file, the stock file and the group files read.
void ReadCheckedFiles(CheckedFiles& f, Lines& out) {
  f.recordsRead = ReadCustomerRecords(f.records, f.vacant, out);
  CheckWholeRecords(kRecordFile, kRecordBytes, out);
  // Nothing else in the stock file can disagree with the other files: it is read only to be
  // sure that the program can read it.
  std::string stock;
  ReadDataFile(kStockFile, stock, out, static_cast<size_t>(kStockCapacity) * kStockRecordBytes);
  CheckWholeRecords(kStockFile, kStockRecordBytes, out);
  f.invoices = ReadGroupFiles(f.unreadGroups, out);
  f.inFile = static_cast<int>(f.records.size()) - 1;
}

// The slots of every customer in use, in record order, each against its invoice; the slots
// that hold each invoice.
std::map<long, std::vector<SlotPlace>> CheckAllSlots(CheckedFiles& f, Lines& out) {
  std::map<long, std::vector<SlotPlace>> places;
  for (int r = 1; f.recordsRead && r <= f.inFile; ++r) {
    if (f.vacant[r]) continue;
    for (int s = 1; s <= kInvoiceSlots; ++s) {
      if (IsSlotVacant(f.records[r], s)) continue;
      SlotPlace p{r, s};
      InvoiceSlot slot = GetInvoiceSlot(f.records[r], s);
      long n = RoundToInteger(NumberValue(slot.number));
      places[n].push_back(p);
      auto it = f.invoices.find(n);
      if (it == f.invoices.end() && f.Unknown(n)) continue;
      if (it == f.invoices.end()) {
        out.push_back(PlaceText(p) + ": invoice " + Trim(slot.number) + " is in no group file");
        continue;
      }
      CheckSlot(p, f.records[r], it->second, out);
    }
  }
  return places;
}

LedgerSums ReadLedgerSums(const CheckedFiles& f) {
  LedgerSums l;
  for (const std::string& name : MonthFilesInOrder()) {
    std::string bytes;
    const size_t said = l.lines.size();
    if (!ReadDataFile(name, bytes, l.lines)) {
      if (l.lines.size() > said) l.read = false;
      continue;
    }
    std::vector<LedgerEntry> entries = ParseLedgerEntries(bytes);
    for (const LedgerEntry& e : entries) {
      long n = RoundToInteger(NumberValue(e.invoice));
      if (!f.invoices.count(n) && f.Unknown(n)) continue;
      if (!f.invoices.count(n)) {
        l.lines.push_back(name + ": an entry for invoice " + Trim(e.invoice) +
                          ", which is in no group file");
        continue;
      }
      l.byInvoice[n] += MakeLedgerItem(e).amount;  // to the cent, as the ledger lists it
    }
    if (entries.size() * 9 != ParseQuotedValues(bytes).size())
      l.lines.push_back(name + ": ends inside an entry");
  }
  return l;
}

// Each invoice: in one slot, no more and no fewer, and its own figures agreeing.
void CheckEveryInvoice(CheckedFiles& f, std::map<long, std::vector<SlotPlace>>& places,
                       LedgerSums& ledger, Lines& out) {
  for (auto& [n, stored] : f.invoices) {
    const std::vector<SlotPlace>& at = places[n];
    long owner = RoundToInteger(NumberValue(stored.inv.recordText));
    bool ownerInFile = owner >= 1 && owner <= f.inFile;
    if (f.recordsRead && at.empty() && !(ownerInFile && f.vacant[owner]))
      out.push_back("invoice " + stored.inv.numberText + " of record " +
                    Trim(stored.inv.recordText) + " is in no slot");
    if (at.size() > 1) {
      std::string list;
      for (size_t i = 0; i < at.size(); ++i)
        list += (i == 0 ? "" : i + 1 == at.size() ? " and " : ", ") + PlaceText(at[i]);
      out.push_back("invoice " + stored.inv.numberText + " is in " + std::to_string(at.size()) +
                    " slots: " + list);
    }
    // The tax rate of the customer whose slot holds it, else of the record it names.
    std::string rate;
    if (!at.empty()) rate = Field(f.records[at[0].record], 20);
    else if (ownerInFile) rate = Field(f.records[owner], 20);
    CheckInvoiceSums(stored, rate, ledger.read ? &ledger.byInvoice[n] : nullptr, out);
  }
}
}  // namespace

// 1. the files read; 2. the slots against their invoices; 3. the month files read; 4. each
// invoice checked; 5. what is wrong with the month files; 6. what an interrupted run left.
std::vector<std::string> CheckDataFolder() {
  Lines out;
  CheckedFiles f;
  ReadCheckedFiles(f, out);
  std::map<long, std::vector<SlotPlace>> places = CheckAllSlots(f, out);
  LedgerSums ledger = ReadLedgerSums(f);
  CheckEveryInvoice(f, places, ledger, out);
  out.insert(out.end(), ledger.lines.begin(), ledger.lines.end());
  CheckLeftOvers(out);
  return out;
}

int RunCheckCommand(const std::string& dataDir, const std::vector<std::string>& args,
                    std::string& usage) {
  std::string folder = dataDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string named;
    if (a == "--data" || a == "-d") {
      if (i + 1 >= args.size()) return usage = "option '" + a + "' requires an argument", 2;
      named = args[++i];
    } else if (a.rfind("--data=", 0) == 0) {
      named = a.substr(7);
      if (named.empty()) return usage = "option '--data' requires an argument", 2;
    } else {
      return usage = "check: unknown option or argument '" + a + "'", 2;
    }
    if (!folder.empty()) return usage = "check takes one data folder", 2;
    folder = named;
  }
  char buf[4096];
  std::string origin = getcwd(buf, sizeof buf) ? buf : "";
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "quillon: cannot use the data folder %s: %s\n", folder.c_str(),
                 std::strerror(errno));
    return 1;
  }
  std::vector<std::string> lines = CheckDataFolder();
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  std::printf("%zu disagreement%s found\n", lines.size(), lines.size() == 1 ? "" : "s");
  if (!folder.empty() && !origin.empty()) (void)!chdir(origin.c_str());
  return lines.empty() ? 0 : 1;
}
