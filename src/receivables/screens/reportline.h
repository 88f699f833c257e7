// Lines of printed reports built as the screens print them: text at the cursor, a column to
// move to, and the 14-column print zones.
#pragma once
#include <string>
#include <vector>

#include "console/screen.h"
#include "print/printjob.h"

struct ReportLine {
  std::vector<std::string> done;  // lines already ended by a zone that did not fit
  std::string text;               // the line being built

  ReportLine& Add(const std::string& s);
  // Moves with blanks to column col (from 1); a line already past it goes on at that column
  // of the next line.
  ReportLine& At(int col);
  // Moves to the next print zone (columns 1, 15, 29, 43, 57); when the move would leave less
  // than a whole zone on the line, output goes on at column 1 of the next line.
  ReportLine& Zone();
};
// Prints the line's text lines on the job, each ended by CR LF.
void PrintReportLine(PrintJob& job, const ReportLine& line);

// What the screens say when a print job fails: at opening, the destination that cannot take
// output and why; at closing, that the printer did not take all of it. Both wait for a key.
// True when the job went out whole.
bool OpenReportJob(Console& c, PrintJob& job, const std::string& what, int formsLength,
                   int laserFlag);
// noticeShown, when given, tells whether a notice about the job waited for a key.
bool CloseReportJob(Console& c, PrintJob& job, bool* noticeShown = nullptr);
