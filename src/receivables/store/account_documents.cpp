#include "receivables/store/account_documents.h"

#include <algorithm>
#include <map>

#include "console/cp437.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "print/printline.h"

namespace {
constexpr size_t kWidth = 80;
constexpr const char* kMoney = "$######.##";
constexpr const char* kAmount = "######.##";

std::string Clean(std::string_view field) { return Trim(std::string(field)); }

std::string Cut(std::string line) {
  if (line.size() > kWidth) line.resize(kWidth);
  return TrimRight(line);
}

std::string LeftAndRight(const std::string& left, const std::string& right) {
  if (left.size() + 1 + right.size() > kWidth) return left + " " + right;
  return left + Spaces(static_cast<int>(kWidth - left.size() - right.size())) + right;
}

// The title centred, an empty line, the company header centred, an empty line.
void AddHead(std::vector<std::string>& out, const std::string& title,
             const std::vector<std::string>& companyHeader) {
  out.push_back(Cut(CentredOnPaper(title)));
  out.push_back("");
  for (const std::string& line : companyHeader)
    if (!Trim(line).empty()) out.push_back(Cut(CentredOnPaper(line)));
  out.push_back("");
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : Spaces(static_cast<int>(width - text.size())) + text;
}

void SetHead(AccountAgeing& a, const StatementCustomer& cu) {
  a.account = Clean(cu.account());
  a.name = Clean(cu.name());
  a.company = Clean(cu.company());
  a.address = Clean(cu.address());
  a.city = Clean(cu.city());
}

// The name as the records file it, for the order of the summary.
std::string SortName(const AccountAgeing& a) { return UpperCase(a.name); }
}  // namespace

const char* AgeingColumnName(int column) {
  static const char* const names[kAgeingColumns] = {"Current", "Over 30", "Over 60", "Over 90",
                                                    "Over 120"};
  return column >= 0 && column < kAgeingColumns ? names[column] : "";
}

namespace {
// The index entries that name a record, in record order, so that an account's first record
// is its lowest.
std::vector<const IndexEntry*> EntriesInRecordOrder(const NameIndex& index, int top) {
  std::vector<const IndexEntry*> entries;
  for (int i = 1; i <= top; ++i) {
    const IndexEntry& e = index[static_cast<size_t>(i)];
    if (!IsVacantKey(e) && e.record >= 1 && e.record <= top) entries.push_back(&e);
  }
  std::sort(entries.begin(), entries.end(),
            [](const IndexEntry* a, const IndexEntry* b) { return a->record < b->record; });
  return entries;
}

// What one record adds to its account: its head (for the first record with something open),
// its open invoices, its balance and its ageing columns.
void AddRecordToAccount(AccountAgeing& a, int record, const StatementCustomer& cu,
                        int16_t today) {
  // The head of the first record with something open (the sources hold no other).
  if (a.invoices.empty()) SetHead(a, cu);
  // Each record adds what its statement's foot prints, as the statement runs total them (a
  // balance of half a cent, as a typed payment can leave, rounds once in the record's net,
  // not once per slot); each column what the record's balances in it print.
  StatementState foot;
  (void)StepStatement(foot, &cu, false, StatementForm::kBatch);
  a.balance += foot.total;
  std::array<double, kAgeingColumns> columns{};
  for (int s = 1; s <= 4; ++s) {
    const double balance = cu.slots[static_cast<size_t>(s - 1)].balanceValue;
    if (!IsOpenBalance(balance, StatementForm::kBatch)) continue;
    AccountInvoice inv;
    inv.record = record;
    inv.number = Clean(cu.number(s));
    inv.date = Clean(cu.date(s));
    inv.total = PrintedAmount(NumberValue(cu.total(s)), 2);
    inv.balance = PrintedAmount(balance, 2);
    inv.paid = inv.total - inv.balance;
    inv.age = InvoiceAgeOn(cu.date(s), today);
    inv.column = AgeingColumnOf(inv.age);
    columns[inv.column] += balance;
    a.invoices.push_back(inv);
  }
  for (int c = 0; c < kAgeingColumns; ++c) a.columns[c] += PrintedAmount(columns[c], 2);
}

// Each account's invoices oldest first (then by number), and the accounts by name.
void SortAccounts(std::vector<AccountAgeing>& accounts) {
  for (AccountAgeing& a : accounts) {
    std::stable_sort(a.invoices.begin(), a.invoices.end(),
                     [](const AccountInvoice& x, const AccountInvoice& y) {
                       if (x.age != y.age) return x.age > y.age;
                       return NumberValue(x.number) < NumberValue(y.number);
                     });
  }
  std::stable_sort(accounts.begin(), accounts.end(),
                   [](const AccountAgeing& x, const AccountAgeing& y) {
                     if (SortName(x) != SortName(y)) return SortName(x) < SortName(y);
                     return x.accountValue < y.accountValue;
                   });
}
}  // namespace

std::vector<AccountAgeing> CollectAccounts(const NameIndex& index, int top,
                                           const StatementSources& src, int16_t today) {
  // 1. The records in record order. 2. Each record into its account (records without an
  // account number are accounts of their own). 3. The accounts and their invoices in order.
  top = std::clamp(top, 0, static_cast<int>(index.size()) - 1);
  std::vector<AccountAgeing> accounts;
  std::map<float, size_t> byAccount;  // account number -> its place in accounts
  for (const IndexEntry* e : EntriesInRecordOrder(index, top)) {
    size_t at = accounts.size();
    if (e->account != 0) {
      auto [it, added] = byAccount.emplace(e->account, accounts.size());
      at = it->second;
      if (added) accounts.emplace_back();
    } else {
      accounts.emplace_back();
    }
    AccountAgeing& a = accounts[at];
    a.accountValue = e->account;
    a.records.push_back(e->record);
    if (const StatementCustomer* cu = src.Find(e->record))
      AddRecordToAccount(a, e->record, *cu, today);
  }
  SortAccounts(accounts);
  return accounts;
}

const AccountAgeing* FindAccount(const std::vector<AccountAgeing>& accounts, float account) {
  if (account == 0) return nullptr;
  for (const AccountAgeing& a : accounts)
    if (a.accountValue == account) return &a;
  return nullptr;
}

AgeingSummary SummariseAgeing(const std::vector<AccountAgeing>& accounts) {
  AgeingSummary s;
  for (const AccountAgeing& a : accounts) {
    if (a.invoices.empty()) continue;
    s.accounts.push_back(&a);
    for (int c = 0; c < kAgeingColumns; ++c) s.totals[c] += a.columns[c];
    s.receivable += a.balance;
  }
  return s;
}

std::vector<std::string> AccountStatementLines(const AccountAgeing& account,
                                               const std::vector<std::string>& companyHeader,
                                               const std::string& todayText) {
  std::vector<std::string> out;
  AddHead(out, "STATEMENT", companyHeader);
  out.push_back(Cut(LeftAndRight("Account: " + account.account, "Date: " + todayText)));
  out.push_back("");
  out.push_back(Cut("    " + NameInReadingOrder(account.name)));
  for (const std::string* f : {&account.company, &account.address, &account.city})
    if (!f->empty()) out.push_back(Cut("    " + *f));
  out.push_back("");
  // Invoice (1-8), date (11-18), total (21-30), paid (33-42), balance (45-54), age (57-).
  out.push_back("Invoice   Date           Total        Paid     Balance  Age");
  out.push_back(std::string(kWidth, '-'));
  if (account.invoices.empty()) out.push_back("No open invoices.");
  for (const AccountInvoice& inv : account.invoices) {
    std::string line = PadRight(inv.number, 10) + PadRight(inv.date, 10) +
                       FormatNumber(kMoney, inv.total) + "  " + FormatNumber(kMoney, inv.paid) +
                       "  " + FormatNumber(kMoney, inv.balance) + "  " +
                       AgeingColumnName(inv.column);
    out.push_back(Cut(line));
  }
  out.push_back(std::string(kWidth, '-'));
  std::string names, amounts;
  for (int c = 0; c < kAgeingColumns; ++c) {
    names += (c ? "  " : "") + RightAligned(AgeingColumnName(c), 10);
    amounts += (c ? "  " : "") + FormatNumber(kMoney, account.columns[static_cast<size_t>(c)]);
  }
  out.push_back(Cut(names));
  out.push_back(Cut(amounts));
  out.push_back("");
  out.push_back(Cut(Spaces(56) + "Amount due:  " + FormatNumber(kMoney, account.balance)));
  return out;
}

std::vector<std::string> AgeingSummaryLines(const AgeingSummary& summary,
                                            const std::vector<std::string>& companyHeader,
                                            const std::string& todayText) {
  std::vector<std::string> out;
  AddHead(out, "AGEING OF ACCOUNTS RECEIVABLE", companyHeader);
  out.push_back("As of " + todayText);
  out.push_back("");
  // Name (1-19), account (21-30), then five columns of 10 ending at 40, 50, ... 80.
  std::string heading = PadRight("Name", 20) + PadRight("Account", 10);
  for (int c = 0; c < kAgeingColumns; ++c) heading += RightAligned(AgeingColumnName(c), 10);
  out.push_back(Cut(heading));
  out.push_back(std::string(kWidth, '-'));
  auto amounts = [](const std::array<double, kAgeingColumns>& columns) {
    std::string s;
    for (double v : columns) s += " " + FormatNumber(kAmount, v);
    return s;
  };
  for (const AccountAgeing* a : summary.accounts)
    out.push_back(Cut(PadRight(a->name, 20) + PadRight(a->account, 10) + amounts(a->columns)));
  out.push_back(std::string(kWidth, '-'));
  out.push_back(Cut(PadRight("Totals", 30) + amounts(summary.totals)));
  out.push_back("");
  out.push_back(Cut(Spaces(50) + "Total receivable: " + FormatNumber(kAmount, summary.receivable)));
  return out;
}

std::vector<CsvRow> AgeingSummaryCsv(const AgeingSummary& summary) {
  std::vector<CsvRow> rows;
  CsvRow head = {"NAME", "ACCOUNT #"};
  for (int c = 0; c < kAgeingColumns; ++c) head.push_back(UpperCase(AgeingColumnName(c)));
  head.push_back("BALANCE");
  rows.push_back(head);
  auto row = [](const std::string& name, const std::string& account,
                const std::array<double, kAgeingColumns>& columns, double balance) {
    CsvRow r = {Utf8FromCp437(name), Utf8FromCp437(account)};
    for (double v : columns) r.push_back(PlainDecimalText(v));
    r.push_back(PlainDecimalText(balance));
    return r;
  };
  for (const AccountAgeing* a : summary.accounts)
    rows.push_back(row(a->name, a->account, a->columns, a->balance));
  rows.push_back(row("TOTAL", "", summary.totals, summary.receivable));
  return rows;
}

bool ReadAccountHead(AccountAgeing& account, std::string& error) {
  if (!account.invoices.empty() || account.records.empty()) return true;
  CustomerRecord rec;
  if (!ReadRecordInto(account.records.front(), rec, &error)) return false;
  // The head fields as a statement customer holds them.
  StatementCustomer cu;
  const std::string bytes = PackRecord(rec);
  std::copy_n(bytes.begin() + FieldOffset(2), cu.head.size(), cu.head.begin());
  SetHead(account, cu);
  return true;
}
