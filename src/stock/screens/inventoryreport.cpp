#include "stock/screens/inventoryreport.h"

#include <functional>

#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "print/companyheader.h"
#include "print/printjob.h"
#include "print/printline.h"
#include "print/printnotice.h"
#include "print/printready.h"

namespace {
enum class Report { Reorder, All, Cost, Numbers, Escape };

// A number as a printed item (its number text and a blank after it) put on the line from
// column col, as PutAtColumn puts text.
void PutItemAt(std::string& line, int col, int16_t n) {
  PadToColumn(line, col);
  line += NumberText(n);
  line += ' ';
}

// A figure in its template put on the line from column col.
void PutFigureAt(std::string& line, int col, std::string_view tmpl, double value) {
  PadToColumn(line, col);
  AppendFormatNumber(line, tmpl, value);
}

// A text at its full width (cut or filled with blanks), appended.
void AppendPadded(std::string& line, const std::string& text, size_t width) {
  if (text.size() >= width) {
    line.append(text, 0, width);
  } else {
    line += text;
    line.append(width - text.size(), ' ');
  }
}

void CarriageReturnLine(PrintJob& job) { PrintJobLine(job, "\r"); }

Report ChooseReport(Console& c) {
  ClearScreen(c);
  ShowCentred(c, "Press 'R' for reorder report.", kBrightWhiteOnBlack, 10);
  ShowCentred(c, "Press 'A' for all records w/ qty,s, descr. etc...", kBrightWhiteOnBlack, 12);
  ShowCentred(c, "Press 'C' for cost analysis", kBrightWhiteOnBlack, 14);
  ShowCentred(c, "Any other key for` All partnumbers only`.", kBrightWhiteOnBlack, 16);
  ShowCentred(c, " PRESS <ESC> to go back to menu. ", kBrightWhiteOnBlack, 18);
  for (;;) {
    int row = 0, col = 0;
    int k = WaitKeyOrClick(c, row, col);
    if (k >= Key::MouseLeft) {
      switch (row) {
        case 10: return Report::Reorder;
        case 12: return Report::All;
        case 14: return Report::Cost;
        case 16: return Report::Numbers;
        case 18: return Report::Escape;
        default: continue;
      }
    }
    switch (k) {
      case Key::Esc: return Report::Escape;
      case 'R': case 'r': return Report::Reorder;
      case 'A': case 'a': return Report::All;
      case 'C': case 'c': return Report::Cost;
      default: return Report::Numbers;
    }
  }
}

// Whether a list shows the deleted items (item number "Z~", numbers 0) that keep their
// records until Add reuses them: the all-items list and the cost analysis do, as the stock
// file holds them; the reorder list leaves them out.
enum class Deleted { Shown, Left };

// Each item of the index, in index order, taken from its own record. STOCK.DAT is read once,
// front to back, and the records are picked from its bytes. Records that are not whole (or a
// file that cannot be read) are passed over.
void ForEachItem(StockDesk& d, Deleted deleted,
                 const std::function<void(const StockItem&)>& each) {
  const StockState& s = d.stock;
  std::string file;
  if (!ReadStockFile(d.folder, file)) file.clear();
  StockItem item;  // its texts reused from item to item
  for (int i = 1; i <= s.count; ++i) {
    const StockIndexEntry& e = s.index[static_cast<size_t>(i)];
    if (deleted == Deleted::Left && IsDeletedItemNumber(EntryItemNumber(e))) continue;
    if (!StockRecordOfBytes(file, e.record, item)) continue;
    if (deleted == Deleted::Left && IsDeletedItemNumber(item.itemNumber)) continue;
    each(item);
  }
}

// The line is the caller's, reused from item to item.
void StockLine(PrintJob& job, const StockItem& item, std::string& line) {
  line.assign("Item Number>>>  ");
  AppendPadded(line, item.itemNumber, kItemNumberWidth);
  PrintJobLine(job, line);
  line.clear();
  AppendPadded(line, item.description, kDescriptionWidth);
  PadToColumn(line, 38);
  AppendPadded(line, item.location, kLocationWidth);
  PutItemAt(line, 50, item.reorderPoint);
  PutFigureAt(line, 63, " $#####.##", item.unitPrice);
  PutItemAt(line, 74, item.onHand);
  PrintJobLine(job, line);
}

void StockHeading(PrintJob& job, const std::string& qty) {
  std::string line;
  PutAtColumn(line, 5, "Description");
  PutAtColumn(line, 38, "Location");
  PutAtColumn(line, 50, "Reorder-Pt.");
  PutAtColumn(line, 64, "Unit Price");
  PutAtColumn(line, 76, qty);
  PrintJobLine(job, line);
  PrintJobLine(job, std::string(80, '-'));
  CarriageReturnLine(job);
}

void ReorderReport(StockDesk& d, PrintJob& job) {
  PrintCompanyHeader(job, d.settings.companyHeader);
  CarriageReturnLine(job);
  std::string title;
  PutAtColumn(title, 17, "Re-order the following stock items:");
  PrintJobLine(job, title);
  CarriageReturnLine(job);
  CarriageReturnLine(job);
  StockHeading(job, "Qty.");
  std::string line;
  ForEachItem(d, Deleted::Left, [&](const StockItem& item) {
    if (item.onHand <= item.reorderPoint && !IsServiceCode(item)) StockLine(job, item, line);
  });
}

void AllItemsReport(StockDesk& d, PrintJob& job) {
  PrintCompanyHeader(job, d.settings.companyHeader);
  CarriageReturnLine(job);
  std::string title;
  PutAtColumn(title, 18, "Current Stock Items On-Hand:  " + DateText(d.c.clock));
  PrintJobLine(job, title);
  CarriageReturnLine(job);
  StockHeading(job, "Qty");
  std::string line;
  ForEachItem(d, Deleted::Shown, [&](const StockItem& item) { StockLine(job, item, line); });
}

void CostAnalysis(StockDesk& d, PrintJob& job) {
  Console& c = d.c;
  const std::string date = DateText(c.clock);
  PrintCompanyHeader(job, d.settings.companyHeader);
  ClearScreen(c);
  PrintLine(c, " Cost analysis of stock items.:    " + date);
  CarriageReturnLine(job);
  std::string title;
  PutAtColumn(title, 15, "Cost analysis of stock items.:    " + date);
  PrintJobLine(job, title);
  CarriageReturnLine(job);
  CarriageReturnLine(job);
  std::string heading;
  PutAtColumn(heading, 3, "Description");
  PutAtColumn(heading, 20, "Unit cost");
  PutAtColumn(heading, 40, "Qty.");
  PutAtColumn(heading, 52, "Unit cost extension");
  PrintJobLine(job, heading);
  PrintJobLine(job, std::string(80, '-'));
  CarriageReturnLine(job);
  double total = 0;
  std::string line;  // reused from item to item
  ForEachItem(d, Deleted::Shown, [&](const StockItem& item) {
    if (IsServiceCode(item)) return;
    const double value = static_cast<double>(item.unitCost) * item.onHand;
    line.clear();
    AppendPadded(line, item.itemNumber, kItemNumberWidth);
    PutFigureAt(line, 20, " $#####.##", item.unitCost);
    PutItemAt(line, 40, item.onHand);
    PutFigureAt(line, 50, "$#######.##", value);
    PrintJobLine(job, line);
    PrintLine(c, line);
    total += value;
  });
  CarriageReturnLine(job);
  const std::string last = "The total value of inventory is " + FormatNumber("$#######.##", total);
  PrintJobLine(job, last);
  NewLine(c);
  PrintLine(c, last);
}

void ItemNumbersReport(StockDesk& d, PrintJob& job) {
  CarriageReturnLine(job);
  PrintJobLine(job, "Current Stock Items:  " + DateText(d.c.clock));
  const StockState& s = d.stock;
  std::string line;
  int onLine = 0;
  for (int i = 1; i <= s.count; ++i) {
    const StockIndexEntry& e = s.index[static_cast<size_t>(i)];
    line += "  " + std::string(e.itemNumber.begin(), e.itemNumber.end());
    if (++onLine == 5) {
      PrintJobLine(job, line);
      line.clear();
      onLine = 0;
    }
  }
  if (onLine > 0) PrintJobLine(job, line);
}
}  // namespace

void PrintInventory(StockDesk& d) {
  Console& c = d.c;
  SortStockIndex(d.stock);
  ClearScreen(c);
  DrawStandardFrame(c);
  ShowCentred(c, "Be sure printer is on-line...", kBrightWhiteOnBlack, 12);
  PressAnyKey(c);
  const Report report = ChooseReport(c);
  if (report == Report::Escape) return;
  if (PrinterReady(c) != kPrinterReady) return;
  PrintJob job;
  if (!OpenPrintJob(job, "inventory", d.settings.formsLength, d.settings.laserFlag, c.clock)) {
    ShowPrintResult(c, PrintResult{false, job.destination, false, job.error});
    return;
  }
  SendPageLengthCommand(job);
  switch (report) {
    case Report::Reorder: ReorderReport(d, job); break;
    case Report::All: AllItemsReport(d, job); break;
    case Report::Cost: CostAnalysis(d, job); break;
    default: ItemNumbersReport(d, job); break;
  }
  PrintJobFormFeed(job);
  PrintJobText(job, "\r\n");
  // A notice about the job (the PDF file it became) is the one wait; otherwise the report's own.
  if (!ShowPrintResult(c, ClosePrintJob(job))) PressAnyKey(c);
  ClearScreen(c);
}
