/*
 * Builds report lines as text whose length gives the cursor column, sets overflowed lines aside in
 * done, and sends them to a print job whose open and close failures become on-screen notices.
 */
#include "receivables/screens/reportline.h"

#include "console/format.h"
#include "print/printnotice.h"

ReportLine& ReportLine::Add(const std::string& s) {
  text += s;
  return *this;
}

ReportLine& ReportLine::At(int col) {
  int now = static_cast<int>(text.size()) + 1;
  if (now > col) {
    done.push_back(text);
    text.clear();
    now = 1;
  }
  text += Spaces(col - now);
  return *this;
}

ReportLine& ReportLine::Zone() {
  int now = static_cast<int>(text.size()) + 1;
  // With 20 characters the cursor is at 21 and next is (20 / 14 + 1) * 14 + 1 = 29; a cursor
  // already at 15 also moves to 29.
  int next = ((now - 1) / 14 + 1) * 14 + 1;
  if (next + 14 - 1 > kScreenCols) {
    done.push_back(text);
    text.clear();
    return *this;
  }
  text += Spaces(next - now);
  return *this;
}

void PrintReportLine(PrintJob& job, const ReportLine& line) {
  for (const std::string& l : line.done) PrintJobLine(job, l);
  // Printed even when empty, so an untouched ReportLine still gives one blank line.
  PrintJobLine(job, line.text);
}

bool OpenReportJob(Console& c, PrintJob& job, const std::string& what, int formsLength,
                   int laserFlag) {
  if (OpenPrintJob(job, what, formsLength, laserFlag)) return true;
  ShowPrintNotice(c, " The printer " + job.destination + " cannot take output. ",
                  " " + job.error + " ", true);
  return false;
}

bool CloseReportJob(Console& c, PrintJob& job, bool* noticeShown) {
  PrintResult r = ClosePrintJob(job);
  // Preset for the failure path, which shows a notice; success overwrites it.
  if (noticeShown) *noticeShown = true;
  if (r.ok) {
    // Names the PDF file a pdf: job became; silent otherwise.
    bool shown = ShowPrintResult(c, r);
    if (noticeShown) *noticeShown = shown;
    return true;
  }
  ShowPrintNotice(c, " Not all of it was printed on " + r.where + ". ", " " + r.error + " ", true);
  return false;
}
