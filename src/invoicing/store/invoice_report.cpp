/*
 * Builds the paper form of one invoice as a run of text lines in a print job. PrintInvoice bundles
 * the caller's data into an InvoicePrinter and calls its blocks in the order they stand on paper,
 * since text can only be appended. A block pads a string to fixed columns and sends it through
 * Line. The code-item block may open a second page by calling the page header again, and it hands
 * back its total, which the totals block needs.
 */
#include "invoicing/store/invoice_report.h"

#include <algorithm>

#include "console/format.h"
#include "invoicing/store/totals.h"
#include "print/printline.h"

namespace {
const std::string kAmount = "$######.##";
const std::string kRule(80, '-');

// Customer record fields printed on the invoice.
constexpr int kAccount = 2, kName = 3, kCompany = 4, kAddress = 5, kCity = 6;
// Invoice labels: the other-charges field, the non-code and code-item captions.
constexpr int kOtherChargesLabel = 28, kNonCodeLabel = 42, kCodeItemLabel = 43;

// Holds references, so the arguments of PrintInvoice must outlive it. PrintInvoice fills the
// members by position: a new one has to go in the same place in both, and page is left to its
// default.
struct InvoicePrinter {
  PrintJob& job;
  const Invoice& inv;
  const CustomerRecord& rec;
  int recordNumber;
  const Settings& settings;
  const std::string& timeText;
  int page = 1;

  void Line(const std::string& text) { PrintJobLine(job, text); }
  // A carriage return of its own, then the line end.
  void ReturnAndLineEnd() {
    PrintJobText(job, "\r");
    Line("");
  }
  // k counts from 1 and the array from 0, so Header(7) reads header[6]; k is not checked and must
  // be at least 1.
  const std::string& Header(int k) const { return inv.header[static_cast<size_t>(k - 1)]; }
  std::string Label(int n) const { return FieldLabel(settings, n); }

  void PageHeader() {
    // The printer is told one line less than the form holds.
    SendPageLengthCommand(job, settings.formsLength - 1);
    // Four lines are printed whatever the settings hold, missing ones blank, so everything below
    // keeps its height on the form.
    for (size_t i = 0; i < 4; ++i) {
      const std::string& text = i < settings.companyHeader.size() ? settings.companyHeader[i] : "";
      Line(CentredOnPaper(text));
    }
    Line("");
    Line(kRule);
    Line("     Invoice # " + inv.numberText + Spaces(36) + "Page " + " " + std::to_string(page) +
         " " + "   " + timeText);
    Line("     Record # " + (" " + std::to_string(recordNumber) + " ") + Spaces(40) + "Date: " +
         Header(1));
    Line("");
    std::string billing;
    PutAtColumn(billing, 15, "Billing:");
    PutAtColumn(billing, 50, "Shpg./Other:");
    Line(billing);
    Line("");
    // The invoice fields are not taken in order: field 3 stands beside the company and field 2
    // beside the customer's name.
    AddressLine(Trim(Field(rec, kCompany)), TrimRight(Header(3)));
    AddressLine(Trim(Field(rec, kName)) + " " + TrimRight(Field(rec, kAccount)), Header(2));
    AddressLine(Field(rec, kAddress), Header(4));
    AddressLine(Field(rec, kCity), Header(5));
  }

  void AddressLine(const std::string& customer, const std::string& invoice) {
    std::string line;
    PutAtColumn(line, 5, UpperCase(customer));
    PutAtColumn(line, 45, UpperCase(invoice));
    Line(line);
  }

  void ConditionsBlock() {
    Line(kRule);
    // a is the left column and b the right, giving the pairs 8/9, 10/11 and 12/13; the same number
    // picks both the label and the record field.
    for (int a : {8, 10, 12}) {
      int b = a + 1;
      std::string line;
      PutAtColumn(line, 2, UpperCase(Trim(Label(a))) + "-" + UpperCase(TrimRight(Field(rec, a))));
      std::string valueB = UpperCase(TrimRight(Field(rec, b)));
      // A long value takes the room of its label.
      if (Trim(Field(rec, b)).size() < 20) {
        PutAtColumn(line, 45, UpperCase(Trim(Label(b))) + "-" + valueB);
      } else {
        PutAtColumn(line, 45, valueB);
      }
      Line(line);
    }
    Line(kRule);
  }

  void ChargesBlock() {
    Line(Spaces(29) + "DESCRIPTION / CHARGES:");
    // k is a description and k + 1 its amount, from 7 with 8 up to 15 with 16. Field 6, the other
    // charges, appears only among the totals.
    for (int k : {7, 9, 11, 13, 15}) {
      const std::string& description = Header(k);
      if (Trim(description).empty()) continue;
      std::string line = description;
      if (line.size() < 67) line.resize(67, ' ');
      double amount = NumberValue(Header(k + 1));
      if (amount != 0) PutAtColumn(line, 68, FormatNumber(kAmount, amount));
      Line(line);
    }
    ReturnAndLineEnd();
    Line("             Comments:");
    for (int k : {17, 18, 19}) Line(Header(k));
    ReturnAndLineEnd();
  }

  void CodeItemHeading() {
    std::string line = "Qty.";
    PutAtColumn(line, 10, TrimLeft(Label(kCodeItemLabel)));
    PutAtColumn(line, 28, "Description");
    PutAtColumn(line, 55, "Unit price");
    PutAtColumn(line, 69, "Extension");
    Line(line);
    Line(kRule);
  }

  // Returns the code-item total.
  double CodeItemBlock() {
    CodeItemHeading();
    double total = 0;
    int counter = 0;
    // The clamp bounds the index whatever the stored count says. The loop also ends at the first
    // empty line, the same rule as LinesInUse, so the items added up here are those
    // ComputeInvoiceTotals counts.
    int count = std::clamp<int>(inv.itemCount, 0, kMaxCodeItems);
    for (int i = 0; i < count; ++i) {
      const CodeItem& item = inv.items[static_cast<size_t>(i)];
      if (IsEmptyLine(item)) break;
      double unitPrice = NumberValue(item.unitPrice);
      float extension = LineExtension(item, unitPrice);
      // Raised before the test, so the item that meets it is printed first on the new page. A form
      // length of 60 would break at the fifth item.
      ++counter;
      // The eleventh line of a 66-line form; the counter goes on, so this happens once.
      if (settings.formsLength - counter == 55) {
        Line(kRule);
        ReturnAndLineEnd();
        Line(Spaces(34) + "SEE PAGE 2");
        PrintJobFormFeed(job);
        Line("");
        // Must be set before PageHeader, which prints it.
        page = 2;
        PageHeader();
        ReturnAndLineEnd();
        Line(kRule);
        CodeItemHeading();
      }
      std::string line = UpperCase(item.quantity);
      PutAtColumn(line, 10, UpperCase(item.itemNumber));
      PutAtColumn(line, 28, UpperCase(item.description));
      PutAtColumn(line, 55, FormatNumber(kAmount, unitPrice));
      PutAtColumn(line, 68, FormatNumber(kAmount, extension));
      Line(line);
      total += extension;
    }
    return total;
  }

  void TotalLine(const std::string& caption, double amount) {
    // Right-aligns the caption: padding and caption fill 65 columns and \": \" two more, so the
    // amount starts at column 68. A 5-letter caption gets 60 blanks; one over 65 would make the
    // count negative.
    Line(Spaces(65 - static_cast<int>(caption.size())) + caption + ": " + FormatNumber(kAmount, amount));
  }

  void TotalsBlock(double codeItemTotal) {
    Line(kRule);
    TotalLine(Label(kCodeItemLabel), codeItemTotal);
    TotalLine(Label(kNonCodeLabel), inv.sums.nonCodeTotal);
    TotalLine(Label(kOtherChargesLabel), inv.sums.otherCharges);
    // The subtotal uses the total just added up, while the tax is the stored sum, so the two agree
    // only if ComputeInvoiceTotals has run since the invoice last changed.
    double subtotal = codeItemTotal + inv.sums.nonCodeTotal + inv.sums.otherCharges;
    Line(Spaces(50) + "      Sub-Total: " + FormatNumber(kAmount, subtotal));
    Line(Spaces(50) + "      Sales Tax: " + FormatNumber(kAmount, inv.sums.salesTax));
    Line(Spaces(49) + std::string(28, '_'));
    Line("");
    Line(Spaces(50) + "          TOTAL: " + FormatNumber(kAmount, subtotal + inv.sums.salesTax));
  }

  void Closing() {
    const std::string& remark = settings.closingRemark.empty() ? kBuiltInClosing : settings.closingRemark;
    ReturnAndLineEnd();
    Line(CentredOnPaper(remark));
    PrintJobFormFeed(job);
    Line("");
  }
};
}  // namespace

void PrintInvoice(PrintJob& job, const Invoice& inv, const CustomerRecord& rec, int recordNumber,
                  const Settings& settings, const std::string& timeText) {
  InvoicePrinter p{job, inv, rec, recordNumber, settings, timeText};
  p.PageHeader();
  p.ConditionsBlock();
  p.ChargesBlock();
  double codeItemTotal = p.CodeItemBlock();
  p.TotalsBlock(codeItemTotal);
  p.Closing();
}
