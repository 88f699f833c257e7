#include "stock/screens/inventoryreport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "kernels/prefetch.h"
#include "print/companyheader.h"
#include "print/printjob.h"
#include "print/printline.h"
#include "print/printnotice.h"
#include "print/printready.h"
#include "stock/screens/listlines.h"

namespace {
enum class Report { Reorder, All, Cost, Numbers, Escape };

// Gives a line with no text, used to space out the parts of a report.
void CarriageReturnLine(PrintJob& job) { PrintJobLine(job, "\r"); }

// The lines a list shows on the screen as it prints them, when nothing looks at the screen (or
// the keyboard) until the list is done: only the lines the scroll band still holds at the end
// are ever seen, the others scroll away unseen. The last band's worth and one more (each line
// takes one row at least) are kept as they come and printed when the list ends, which leaves
// the band, and the cursor, as printing every line does. A line is kept where it stands in
// the printer's block, and copied only when that block is about to be filled again.
class ShownAtTheEnd {
 public:
  explicit ShownAtTheEnd(const Console& c) {
    const ScrollBand band = CurrentScrollBand(c);
    kept_.resize(static_cast<size_t>(std::max(band.bottom - band.top + 1, 1) + 1));
  }
  void Add(std::string_view line) {
    kept_[next_].line = line;
    next_ = next_ + 1 == kept_.size() ? 0 : next_ + 1;
    ++count_;
  }
  // The lines kept are copied out of the block they stand in.
  void CopyKept() {
    for (Kept& k : kept_)
      if (k.line.data() != k.copy.data()) {
        k.copy.assign(k.line);
        k.line = k.copy;
      }
  }
  // The lines kept, oldest first, each as PrintLine prints it.
  void PrintKept(Console& c) const {
    const size_t n = std::min(count_, kept_.size());
    const size_t first = count_ > kept_.size() ? next_ : 0;
    for (size_t k = 0; k < n; ++k) PrintLine(c, kept_[(first + k) % kept_.size()].line);
  }

 private:
  struct Kept {
    std::string_view line;  // in the block, or in copy
    std::string copy;
  };
  std::vector<Kept> kept_;
  size_t next_ = 0, count_ = 0;
};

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
    // For a click only the row counts: the cases are the rows on which the menu lines were drawn
    // above.
    if (k >= Key::MouseLeft) {
      switch (row) {
        case 10: return Report::Reorder;
        case 12: return Report::All;
        case 14: return Report::Cost;
        case 16: return Report::Numbers;
        case 18: return Report::Escape;
        // This continue belongs to the outer loop: a click between the lines waits again, whereas
        // a key without a meaning of its own picks the item numbers.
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

// Each item of the index, in index order, seen in its own record. STOCK.DAT is read once,
// front to back, and the records are picked from its bytes. Records that are not whole (or a
// file that cannot be read) are passed over.
template <typename Each>
void ForEachItem(StockDesk& d, Deleted deleted, Each each) {
  const StockState& s = d.stock;
  // The file in room that the read alone fills (it is not cleared first); sized by the file.
  FileBytes file;
  if (!ReadWholeFile(StockFilePath(d.folder), file,
                     static_cast<size_t>(kStockCapacity) * kStockRecordBytes))
    file.clear();
  const size_t records = file.size() / kStockRecordBytes;
  // Taken in index order the records lie all over the file: the one a few places ahead is
  // asked for while the one in hand is listed, so that it is not waited for.
  auto recordAt = [&](int i) -> const char* {
    const int16_t r = s.index[static_cast<size_t>(i)].record;
    if (r < 1 || static_cast<size_t>(r) > records) return nullptr;
    return file.data() + static_cast<size_t>(r - 1) * kStockRecordBytes;
  };
  constexpr int kAhead = 8;
  for (int i = 1; i <= s.count; ++i) {
    if (i + kAhead <= s.count)
      if (const char* ahead = recordAt(i + kAhead))
        for (int at : {0, kStockRecordBytes / 2, kStockRecordBytes - 1}) Prefetch(ahead + at);
    const char* at = recordAt(i);
    if (at == nullptr) continue;
    const StockIndexEntry& e = s.index[static_cast<size_t>(i)];
    if (deleted == Deleted::Left &&
        IsDeletedItemNumber(std::string_view(e.itemNumber.data(), e.itemNumber.size())))
      continue;
    const StockRecordView item = ViewStockRecord(at);
    if (deleted == Deleted::Left && item.deleted) continue;
    each(item);
  }
}

// The two lines of an item.
void StockLine(ListLines& lines, const StockRecordView& item) {
  static const NumberTemplate kPrice(" $#####.##");
  lines.Begin();
  lines.Put("Item Number>>>  ");
  lines.Put(item.itemNumber);
  lines.End();
  lines.Begin();
  lines.Put(item.description);
  lines.PadToColumn(38);
  lines.Put(item.location);
  lines.PadToColumn(50);
  lines.PutItem(item.reorderPoint);
  lines.PadToColumn(63);
  lines.PutFigure(kPrice, item.unitPrice);
  lines.PadToColumn(74);
  lines.PutItem(item.onHand);
  lines.End();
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
  ListLines lines(job, d.stock.count, 2 * 82);
  ForEachItem(d, Deleted::Left, [&](const StockRecordView& item) {
    if (item.onHand <= item.reorderPoint && !item.service) StockLine(lines, item);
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
  ListLines lines(job, d.stock.count, 2 * 82);
  ForEachItem(d, Deleted::Shown, [&](const StockRecordView& item) { StockLine(lines, item); });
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
  const NumberTemplate cost(" $#####.##"), extension("$#######.##");
  ListLines lines(job, d.stock.count, 64);
  ShownAtTheEnd shown(c);  // the list looks at neither screen nor keyboard
  ForEachItem(d, Deleted::Shown, [&](const StockRecordView& item) {
    if (item.service) return;
    const double value = static_cast<double>(item.unitCost) * item.onHand;
    if (lines.Full()) shown.CopyKept();  // the block is handed over and filled again
    lines.Begin();
    lines.Put(item.itemNumber);
    lines.PadToColumn(20);
    lines.PutFigure(cost, item.unitCost);
    lines.PadToColumn(40);
    lines.PutItem(item.onHand);
    lines.PadToColumn(50);
    lines.PutFigure(extension, value);
    shown.Add(lines.End());
    total += value;
  });
  shown.PrintKept(c);
  lines.HandOver();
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
