// `quillon demo DIR`: a made-up electrical repair and supply shop, written through the
// program's own stores (settings files, customer records, the stock file, invoices in their
// group files and slots, payments and debits with their month-file entries), with invoice
// dates spread over the last five months so that a statement shows every ageing column.
#include "app/demo.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/backtofolder.h"
#include "app/settingsfiles.h"
#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/securitycode.h"
#include "console/settings.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "receivables/store/monthfile.h"
#include "receivables/store/shares.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"

namespace {
// The date `daysAgo` days before today, as the program's dates are written: mm-dd-yy.
std::string DateDaysAgo(int daysAgo) {
  // Counts back from the present moment in steps of 86400 seconds and takes the local calendar
  // date, so the ages of the demonstration data hold on whatever day it is made.
  std::time_t t = std::time(nullptr) - static_cast<std::time_t>(daysAgo) * 86400;
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m-%d-%y", &tm);
  return buf;
}

// One row of the stock list below. onHand and reorder are narrowed to int16_t when a StockItem is
// filled, so they must stay within that range.
struct DemoStock {
  const char* number;
  const char* description;
  const char* notes;
  int onHand, reorder;
  float price, cost;
};
// The order matters: the row at index 0 becomes stock record 1, and the invoice lines pick their
// items by index modulo the list's length. Adding, removing or moving a row therefore changes the
// invoices that are made. The SVC rows hold 0 on hand, as the picking loop asks for stock only
// where IsServiceCode is false.
const DemoStock kStock[] = {
    {"B12", "BREAKER 20A SINGLE POLE", "", 40, 10, 10.00f, 5.40f},
    {"B15", "BREAKER 15A SINGLE POLE", "", 35, 10, 9.25f, 4.90f},
    {"B30", "BREAKER 30A DOUBLE POLE", "", 8, 6, 24.50f, 13.10f},
    {"C7", "CONDUIT 3/4 IN. 10 FT", "", 60, 20, 6.75f, 3.20f},
    {"C9", "CONDUIT ELBOW 3/4 IN.", "", 4, 12, 1.95f, 0.80f},
    {"D2", "DIMMER SWITCH 600W", "", 18, 5, 18.90f, 9.75f},
    {"F1", "FUSE 30A CARTRIDGE", "", 90, 25, 2.40f, 0.95f},
    {"G5", "GFCI OUTLET 20A", "", 22, 8, 21.50f, 11.20f},
    {"J3", "JUNCTION BOX 4 IN.", "", 45, 15, 3.10f, 1.35f},
    {"L14", "LED FLOODLIGHT 50W", "", 6, 4, 39.95f, 22.00f},
    {"L20", "LED PANEL 2X4 FT", "", 12, 4, 64.00f, 38.50f},
    {"M1", "METER BASE 200A", "", 2, 2, 139.00f, 88.00f},
    {"P8", "PANEL 24 SPACE 200A", "", 3, 2, 189.00f, 121.00f},
    {"R2", "RECEPTACLE DUPLEX 15A", "", 150, 40, 1.20f, 0.45f},
    {"S6", "SMOKE DETECTOR HARDWIRED", "", 14, 6, 27.50f, 14.75f},
    {"T4", "TIMER SWITCH DIGITAL", "", 9, 3, 32.00f, 17.40f},
    {"W12", "WIRE 12/2 NM 250 FT", "", 10, 4, 98.00f, 71.00f},
    {"W14", "WIRE 14/2 NM 250 FT", "", 7, 4, 76.00f, 54.50f},
    {"WN", "WIRE NUTS BOX OF 100", "", 30, 10, 8.50f, 3.90f},
    {"X1", "EXHAUST FAN 80 CFM", "", 5, 2, 54.00f, 31.00f},
    {"SVC-HR", "LABOUR PER HOUR", "SVC LABOUR, BILLED BY THE HOUR", 0, 0, 65.00f, 0.00f},
    {"SVC-CALL", "SERVICE CALL", "SVC FLAT CALL-OUT CHARGE", 0, 0, 45.00f, 0.00f},
    {"SVC-INSP", "SAFETY INSPECTION", "SVC WRITTEN REPORT INCLUDED", 0, 0, 120.00f, 0.00f},
    {"SVC-EMRG", "EMERGENCY CALL-OUT", "SVC NIGHTS AND WEEKENDS", 0, 0, 95.00f, 0.00f},
    {"SVC-PERM", "PERMIT FILING", "SVC CITY PERMIT PAPERWORK", 0, 0, 35.00f, 0.00f},
};
constexpr int kStockCount = sizeof kStock / sizeof kStock[0];

// The lengths of this list and the five after it are written as plain numbers in DemoCustomer: 20
// here, then 14, 12, 8, 5 and 8. A list made shorter needs its modulus lowered too, or the index
// runs past the end.
const char* const kLast[] = {"SMITH",   "OKAFOR",  "NGUYEN",  "GARCIA",   "MURPHY",
                             "KOWALSKI", "BROWN",  "PATEL",   "JOHANSEN", "RIVERA",
                             "DUBOIS",  "TANAKA",  "OBRIEN",  "SCHMIDT",  "ROSSI",
                             "WILLIAMS", "CHEN",   "MARTIN",  "HUGHES",   "ADEYEMI"};
const char* const kFirst[] = {"JOHN", "MARIA", "DAVID", "ANNE", "LUIS",  "GRACE", "PETER",
                              "RUTH", "SAM",   "NORA",  "IVAN", "CLARE", "OMAR",  "JUNE"};
const char* const kCompanies[] = {"",
                                  "HARBOUR CAFE",
                                  "NORTHSIDE DENTAL",
                                  "",
                                  "GREENLEAF FLORIST",
                                  "ST. MARK'S PARISH HALL",
                                  "",
                                  "RIVERSIDE MOTEL",
                                  "BLUE DOOR BAKERY",
                                  "",
                                  "MAPLE COURT APARTMENTS",
                                  "QUICK LUBE & TIRE"};
const char* const kStreets[] = {"OAK ST",  "MAIN ST",   "HARBOUR RD", "ELM AVE",
                                "MILL LN", "CHURCH ST", "PARK AVE",   "LAKE DR"};
const char* const kTowns[] = {"SPRINGFIELD,IL 62701", "SPRINGFIELD,IL 62704",
                              "CHATHAM,IL 62629", "ROCHESTER,IL 62563", "SHERMAN,IL 62684"};
const char* const kProblems[] = {"FLICKERING LIGHTS",   "BREAKER TRIPS",   "NEW CIRCUIT",
                                 "PANEL UPGRADE",       "OUTLETS DEAD",    "INSPECTION",
                                 "OUTDOOR LIGHTING",    "FAN INSTALL"};

// Derives the whole record from n, so two runs differ only in their dates. n starts at 1, since
// the surname index is n - 1. For n = 5 the record is dated 145 days ago, has account 32005 and
// the address 45 CHURCH ST.
CustomerRecord DemoCustomer(int n) {
  CustomerRecord rec = BlankRecord();
  Field(rec, 1) = DateDaysAgo(160 - n * 3);
  Field(rec, 2) = std::to_string(32000 + n);
  Field(rec, 3) = std::string(kLast[(n - 1) % 20]) + "," + kFirst[(n * 5) % 14];
  Field(rec, 4) = kCompanies[n % 12];
  Field(rec, 5) = std::to_string(10 + n * 7) + " " + kStreets[n % 8];
  Field(rec, 6) = kTowns[n % 5];
  // With n from 1 to 40 this gives 0101 to 0140, inside the block 555-0100 to 555-0199 that is set
  // aside for made-up numbers.
  Field(rec, 7) = "217-555-0" + std::to_string(100 + n);
  Field(rec, 8) = n % 3 == 0 ? "COMMERCIAL" : "RESIDENTIAL";
  Field(rec, 9) = n % 3 == 0 ? "C" : "R";
  Field(rec, 12) = kProblems[n % 8];
  // Runs from 100.00 to 499.00: n = 5 gives 100 + 185, or 285.00.
  Field(rec, 13) = std::to_string(100 + (n * 37) % 400) + ".00";
  Field(rec, 18) = n % 7 == 0 ? "CALL BEFORE VISITING" : "";
  bool exempt = n == 5 || n == 25;  // the parish hall and one more are exempt
  Field(rec, 19) = exempt ? "EX-" + std::to_string(4400 + n) : "";
  // Has to agree with the exemption number above, because Post reads this rate back for the ledger
  // shares.
  Field(rec, 20) = exempt ? "0" : ".06";
  return rec;
}

// One payment or debit posted as the posting screen does: the transaction on the invoice, the
// invoice stored again, the month-file entry with its shares.
bool Post(InvoiceState& st, CustomerRecord& rec, int recno, int32_t& counter, bool debit,
          double amount, const std::string& date, const std::string& method, std::string& error) {
  Invoice& inv = st.invoice;
  // A full transaction list counts as success and leaves invoice and ledger as they are. The
  // demonstration posts at most twice to one invoice.
  if (inv.transactionCount >= kMaxTransactions) return true;
  Transaction& t = inv.transactions[inv.transactionCount];
  t.type = debit ? "D" : "P";
  t.amount = TypedAmountText(PlainDecimalText(amount), debit);
  t.date = date;
  t.method = method;
  ++inv.transactionCount;
  // The caller has already stored the invoice as a new one, so the flags must say that this store
  // concerns an existing invoice.
  st.flags.newInvoice = false;
  st.flags.existingInvoice = true;
  // The invoice is stored before the ledger entry is added. If this fails, no ledger entry is
  // made; if the later append fails, the transaction is already on the stored invoice.
  InvoiceStoreResult r = StoreInvoice(st, rec, recno, counter);
  if (!r.stored()) return error = r.path + ": " + r.reason, false;
  // The sums are not worked out here or in the caller; both read them only after StoreInvoice has
  // run.
  const InvoiceSums& s = inv.sums;
  // Read back from the text just put on the invoice, so that the shares are worked out from the
  // same figure that the month file gets.
  double posted = NumberValue(t.amount);
  LedgerShares sh = ComputeLedgerShares(posted, RoundToPlaces(s.total, 2), s.nonTaxable, s.salesTax,
                                        NumberValue(Field(rec, 20)));
  // Filled by position: date, account, amount, method, invoice, record, then the non-taxable,
  // taxable and tax shares. The order has to follow the members of LedgerEntry.
  LedgerEntry e{date, Trim(Field(rec, 2)), t.amount, method, inv.numberText, std::to_string(recno),
                ShareText(sh.nonTaxable), ShareText(sh.taxable), ShareText(sh.tax)};
  LedgerWrite w = AppendLedgerEntry(e);
  if (!w.ok) return error = w.path + ": " + w.reason, false;
  return true;
}

}  // namespace

bool WriteDemoSettings(std::string& error) {
  Settings s;
  s.labels = BuiltInFieldLabels();
  s.companyHeader = {"HARBOUR LIGHT ELECTRICAL", "412 MILL LANE", "SPRINGFIELD, IL 62701",
                     "TEL 217-555-0188"};
  s.closingRemark = "Thank you for choosing Harbour Light - we guarantee our work for one year.";
  s.defaultTaxRate = ".06";
  s.securityCode = DigestOfCode(DefaultSecurityCode());
  bool ok = SaveCompanyHeaderFile(s) && SaveClosingRemarkFile(s) && SaveTaxRateFile(s) &&
            SavePageSizeFile(s) && SaveColourFile(s) &&
            (s.securityCode.empty() || SaveSecurityCodeFile(s));
  if (!ok) error = "a settings file cannot be written";
  return ok;
}

namespace {
constexpr int kDemoCustomers = 40;

// What the demonstration wrote, for the closing line.
struct DemoCounts {
  int invoices = 0, postings = 0;
};

// A new or empty folder made and entered. False, with the message, when it cannot be.
bool EnterNewFolder(const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(dir, ec) && (!fs::is_directory(dir, ec) || !fs::is_empty(dir, ec))) {
    error = dir + " already holds files; the demonstration needs a new folder";
    return false;
  }
  fs::create_directories(dir, ec);
  if (ec || chdir(dir.c_str()) != 0) {
    error = "cannot make the folder " + dir + ": " + (ec ? ec.message() : "cannot enter it");
    return false;
  }
  return true;
}

// The stock list as the shop holds it before any invoice.
std::vector<StockItem> DemoStockItems() {
  std::vector<StockItem> stock;
  for (const DemoStock& d : kStock) {
    StockItem item;
    item.itemNumber = d.number;
    item.description = d.description;
    item.location = std::string("AISLE ") + static_cast<char>('1' + (stock.size() % 6));
    item.usageDate = DateDaysAgo(180);
    item.notes = d.notes;
    item.reorderPoint = static_cast<int16_t>(d.reorder);
    item.unitPrice = d.price;
    item.unitCost = d.cost;
    item.onHand = static_cast<int16_t>(d.onHand);
    stock.push_back(item);
  }
  return stock;
}

// The lines, extra charges and delivery of invoice k of customer n, taken from the stock.
void FillDemoInvoice(Invoice& inv, int n, int k, std::vector<StockItem>& stock) {
  int lines = 1 + (n + k) % 4;
  for (int i = 0; i < lines; ++i) {
    // Goods that have run out give way to the next item of the list.
    int pick = (n * 11 + k * 7 + i * 5) % kStockCount;
    int qty = 0;
    for (int tries = 0; tries < kStockCount; ++tries, pick = (pick + 1) % kStockCount) {
      qty = IsServiceCode(stock[pick]) ? 1 + (n + i) % 3 : 1 + (n * i + k) % 5;
      if (IsServiceCode(stock[pick]) || stock[pick].onHand >= qty) break;
    }
    StockItem& item = stock[pick];
    CodeItem& line = inv.items[i];
    line.quantity = std::to_string(qty);
    line.itemNumber = TrimRight(item.itemNumber);
    line.description = TrimRight(item.description);
    line.unitPrice = TrimLeft(SingleNumberText(item.unitPrice));
    item.onHand = static_cast<int16_t>(item.onHand - qty);
    item.usageQty += static_cast<float>(qty);
  }
  inv.itemCount = static_cast<int16_t>(lines);
  if ((n + k) % 5 == 0) {
    inv.header[6] = "DISPOSAL OF OLD FIXTURES";
    inv.header[7] = "15.00";
  }
  if ((n + k) % 6 == 0) inv.header[5] = "12.50*";  // delivery, not taxed
}

// Older invoices are mostly paid, some in part; a few are left open to age.
bool PayDemoInvoice(InvoiceState& st, CustomerRecord& rec, int n, int k, int age,
                    int32_t& counter, DemoCounts& counts, std::string& error) {
  double total = RoundToPlaces(st.invoice.sums.total, 2);
  int paidAfter = age > 10 ? age - 7 - (n % 5) : -1;
  if (paidAfter <= 0 || (n + k) % 4 == 0) return true;
  double amount = (n + k) % 3 == 0 ? RoundToPlaces(total / 2, 2) : total;
  bool ok = Post(st, rec, n, counter, false, amount, DateDaysAgo(paidAfter),
                 (n % 2 ? "CHECK " + std::to_string(1000 + n * 10 + k) : std::string("CASH")),
                 error);
  ++counts.postings;
  // Now and then the cheque of a paid invoice comes back and the bank charges a fee.
  if (ok && amount == total && (n + k) % 7 == 0 && paidAfter > 3) {
    ok = Post(st, rec, n, counter, true, 25.00, DateDaysAgo(paidAfter - 2), "RETURNED CHECK FEE",
              error);
    ++counts.postings;
  }
  return ok;
}

// Customer n with none to four invoices, their payments and debits, and the record written.
bool WriteDemoCustomer(int n, CustomerDb& db, std::vector<StockItem>& stock, DemoCounts& counts,
                       std::string& error) {
  // The ages of invoices, from this week back to five months.
  static const int kAges[] = {4, 12, 26, 41, 55, 68, 84, 97, 115, 138, 150};
  CustomerRecord rec = DemoCustomer(n);
  int count = n % 10 == 0 ? 0 : 1 + (n * 7) % 3 + (n % 9 == 0 ? 1 : 0);  // 0 to 4 invoices
  for (int k = 0; k < count; ++k) {
    InvoiceState st;
    if (NewInvoiceNumber(db.lastInvoice, st.invoice) == 0) break;
    st.flags.newInvoice = true;
    Invoice& inv = st.invoice;
    inv.slot = static_cast<int16_t>(FindFreeInvoiceSlot(rec));
    if (inv.slot == 0) break;
    int age = kAges[(n * 3 + k * 5) % 11];
    inv.header[0] = DateDaysAgo(age);
    for (int f = 2; f <= 5; ++f) inv.header[f - 1] = "*";
    FillDemoInvoice(inv, n, k, stock);
    InvoiceStoreResult r = StoreInvoice(st, rec, n, db.lastInvoice);
    if (!r.stored()) return error = r.path + ": " + r.reason, false;
    ++counts.invoices;
    if (!PayDemoInvoice(st, rec, n, k, age, db.lastInvoice, counts, error)) return false;
  }
  if (!WriteAt(kRecordFile, static_cast<int64_t>(n - 1) * kRecordBytes, PackRecord(rec)))
    return error = std::string(kRecordFile) + " cannot be written", false;
  return true;
}

// The stock file as one unit of the journal: one flush for all its records.
bool WriteDemoStock(const std::vector<StockItem>& stock, std::string& error) {
  JournalUnit stockUnit("demonstration stock");
  for (int i = 0; i < kStockCount; ++i) {
    StockFileResult w = WriteStockRecord("", i + 1, stock[i]);
    if (!w) return error = w.path + ": " + w.reason, false;
  }
  if (JournalResult done = stockUnit.Commit(); !done)
    return error = done.path + ": " + done.reason +
                   (done.atNextStart ? "; the stock will be completed at the next start" : ""),
           false;
  return true;
}

// 1. the settings files; 2. the customers with their invoices and postings, taking goods
// from the stock list; 3. the top record; 4. the stock file.
bool WriteDemoBusiness(DemoCounts& counts, std::string& error) {
  if (!WriteDemoSettings(error)) return false;
  std::vector<StockItem> stock = DemoStockItems();
  CustomerDb db;
  for (int n = 1; n <= kDemoCustomers; ++n)
    if (!WriteDemoCustomer(n, db, stock, counts, error)) return false;
  db.top = kDemoCustomers;
  if (!SaveTopRecord(db)) return error = std::string(kTopRecordFile) + " cannot be written", false;
  return WriteDemoStock(stock, error);
}
}  // namespace

int RunDemoCommand(const std::string& dir) {
  // The folder the command was given in is the one it returns to.
  const BackToFolder back;
  std::string error;
  DemoCounts counts;
  if (!EnterNewFolder(dir, error) || !WriteDemoBusiness(counts, error)) {
    std::fprintf(stderr, "quillon: %s\n", error.c_str());
    return 1;
  }
  std::printf("Made a demonstration business in %s: %d customers, %d invoices, %d payments and "
              "debits, %d stock items.\nStart it with: quillon --data %s\n(the editing security "
              "code is the default one until it is changed in the Utils menu)\n",
              dir.c_str(), kDemoCustomers, counts.invoices, counts.postings, kStockCount,
              dir.c_str());
  return 0;
}
