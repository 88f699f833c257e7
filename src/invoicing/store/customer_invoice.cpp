#include "invoicing/store/customer_invoice.h"

#include <algorithm>
#include <cctype>

#include "console/format.h"
#include "invoicing/store/invoice_report.h"
#include "invoicing/store/totals.h"
#include "print/printline.h"

namespace {
constexpr size_t kWidth = 80;
// The columns of the lines: quantity, item number, description, unit price and amount.
constexpr int kItemColumn = 7, kDescriptionColumn = 22, kPriceColumn = 59, kAmountColumn = 71;
constexpr const char* kMoney = "$######.##";

std::string Clean(const std::string& s) { return Trim(s); }

// A line with an amount in the amount column after text that ends before it.
std::string WithAmount(std::string line, double amount) {
  line = PadRight(line, kAmountColumn - 1);
  return line + FormatNumber(kMoney, amount);
}

// "Label: " ending just before the amount column's two blanks, then the amount.
std::string SumLine(const std::string& label, double amount) {
  const int end = kAmountColumn - 3;  // the label's last column
  return WithAmount(Spaces(end - static_cast<int>(label.size())) + label, amount);
}

// A transaction's date as the date field delivers it (six digits, mmddyy) with its dashes;
// any other text as it stands.
std::string TransactionDate(const std::string& stored) {
  const std::string d = Clean(stored);
  if (d.size() == 6 && std::all_of(d.begin(), d.end(), ::isdigit))
    return d.substr(0, 2) + "-" + d.substr(2, 2) + "-" + d.substr(4, 2);
  return d;
}

// Two texts on one line, the second ending at the last column.
std::string LeftAndRight(const std::string& left, const std::string& right) {
  if (left.size() + 1 + right.size() > kWidth) return left + " " + right;
  return left + Spaces(static_cast<int>(kWidth - left.size() - right.size())) + right;
}

std::string Cut(std::string line) {
  if (line.size() > kWidth) line.resize(kWidth);
  return TrimRight(line);
}

// The rate as a percentage: .06 gives "6%", .0725 "7.25%".
std::string PercentText(double rate) {
  return NumberTextTrimmed(RoundToPlaces(rate * 100, 4)) + "%";
}
}  // namespace

int NetTermsDays(const std::string& terms) {
  std::string t = Trim(terms);
  if (t.size() < 4) return -1;
  std::string word = UpperCase(t.substr(0, 3));
  if (word != "NET") return -1;
  std::string n = Trim(t.substr(3));
  if (n.empty() || n.size() > 4 || !std::all_of(n.begin(), n.end(), ::isdigit)) return -1;
  return std::stoi(n);
}

CustomerInvoiceFigures CustomerInvoiceFiguresOf(const Invoice& inv, const CustomerRecord& rec) {
  Invoice copy = inv;
  ComputeInvoiceTotals(copy, Field(rec, 20));
  CustomerInvoiceFigures f;
  f.subtotal = copy.sums.subtotal;
  f.salesTax = copy.sums.salesTax;
  // The total as stored and as the statements show it: rounded to cents.
  f.total = RoundToPlaces(copy.sums.total, 2);
  f.balanceDue = copy.sums.balanceDue;
  f.taxRate = NumberValue(Field(rec, 20));
  int count = std::clamp<int>(copy.transactionCount, 0, kMaxTransactions);
  for (int t = 0; t < count; ++t)
    f.effects.push_back(-RoundToPlaces(NumberValue(copy.transactions[t].amount), 2));
  return f;
}

namespace {
// The invoice's lines as they are made, each cut to the page.
struct InvoicePage {
  std::vector<std::string> lines;
  void Add(const std::string& line) { lines.push_back(Cut(line)); }
};

// The title, the company, the number, date and terms, and whom it is billed to.
void AddInvoiceHead(InvoicePage& page, const Invoice& inv, const CustomerRecord& rec,
                    const CustomerInvoiceParts& parts) {
  page.Add(CentredOnPaper("INVOICE"));
  page.Add("");
  for (const std::string& line : parts.companyHeader)
    if (!Trim(line).empty()) page.Add(CentredOnPaper(line));
  page.Add("");
  page.Add(LeftAndRight("Invoice number: " + Clean(inv.numberText),
                        "Invoice date: " + Clean(inv.header[0])));
  if (!Trim(parts.terms).empty())
    page.Add(LeftAndRight("Terms: " + Trim(parts.terms),
                          parts.dueDate.empty() ? "" : "Due date: " + parts.dueDate));
  page.Add("");
  page.Add("Bill to:");
  page.Add("    " + NameInReadingOrder(Field(rec, 3)));
  for (int f : {4, 5, 6})
    if (!Trim(Field(rec, f)).empty()) page.Add("    " + Clean(Field(rec, f)));
  page.Add("");
}

// The column heading, a line per code item, and the charges.
void AddInvoiceItems(InvoicePage& page, const Invoice& inv) {
  std::string heading = "Qty";
  PutAtColumn(heading, kItemColumn, "Item");
  PutAtColumn(heading, kDescriptionColumn, "Description");
  heading = PadRight(heading, kPriceColumn - 1) + "Unit price";
  heading = PadRight(heading, kWidth - 6) + "Amount";
  page.Add(heading);
  page.Add(std::string(kWidth, '-'));
  const int lines = LinesInUse(inv);
  for (int i = 0; i < lines; ++i) {
    const CodeItem& ci = inv.items[static_cast<size_t>(i)];
    const double price = NumberValue(ci.unitPrice);
    std::string line = PadRight(Clean(ci.quantity), kItemColumn - 1) +
                       PadRight(Clean(ci.itemNumber), kDescriptionColumn - kItemColumn) +
                       PadRight(Clean(ci.description), kPriceColumn - kDescriptionColumn - 1) +
                       " " + FormatNumber(kMoney, price);
    page.Add(WithAmount(line, LineExtension(ci, price)));
  }
  const std::string description = Spaces(kDescriptionColumn - 1);
  for (int k = 8; k <= 16; k += 2) {
    const std::string& text = inv.header[static_cast<size_t>(k - 2)];
    const std::string& amount = inv.header[static_cast<size_t>(k - 1)];
    // A charge counts in the sums whatever its description; one without a description is
    // still shown, so that the lines add up to the sub-total.
    if (Trim(text).empty() && NumberValue(amount) == 0) continue;
    page.Add(WithAmount(description + (Trim(text).empty() ? "Charge" : Clean(text)),
                        NumberValue(amount)));
  }
  if (NumberValue(inv.header[5]) != 0)
    page.Add(WithAmount(description + "Other charges", NumberValue(inv.header[5])));
}

// The payments and debits posted on the invoice, each with its effect on the balance.
void AddInvoiceTransactions(InvoicePage& page, const Invoice& inv,
                            const CustomerInvoiceFigures& fig) {
  const int count = std::clamp<int>(inv.transactionCount, 0, kMaxTransactions);
  if (count == 0) return;
  page.Add("");
  page.Add("Payments and debits:");
  for (int t = 0; t < count; ++t) {
    const Transaction& tr = inv.transactions[static_cast<size_t>(t)];
    const std::string type = Clean(tr.type);
    std::string line = PadRight(TransactionDate(tr.date), 10) +
                       PadRight(type == "P" ? "Payment" : type == "D" ? "Debit" : type, 9) +
                       Clean(tr.method);
    if (line.size() > static_cast<size_t>(kAmountColumn - 3))
      line.resize(static_cast<size_t>(kAmountColumn - 3));
    page.Add(WithAmount(line, fig.effects[static_cast<size_t>(t)]));
  }
}
}  // namespace

// 1. the head; 2. the items and charges; 3. the sums; 4. the payments and debits; 5. the
// balance due and the closing remark.
std::vector<std::string> CustomerInvoiceLines(const Invoice& inv, const CustomerRecord& rec,
                                              const CustomerInvoiceParts& parts) {
  const CustomerInvoiceFigures fig = CustomerInvoiceFiguresOf(inv, rec);
  InvoicePage page;
  AddInvoiceHead(page, inv, rec, parts);
  AddInvoiceItems(page, inv);
  page.Add(std::string(kWidth, '-'));
  page.Add(SumLine("Sub-total:", fig.subtotal));
  page.Add(SumLine("Sales tax " + PercentText(fig.taxRate) + ":", fig.salesTax));
  page.Add(SumLine("Total:", fig.total));
  AddInvoiceTransactions(page, inv, fig);
  page.Add(SumLine("Balance due:", fig.balanceDue));
  page.Add("");
  page.Add(CentredOnPaper(Trim(parts.closingRemark).empty() ? kBuiltInClosing
                                                            : Trim(parts.closingRemark)));
  return page.lines;
}
