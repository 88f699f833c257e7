// The printer: every printed report, invoice, label and tape line goes out as one print job,
// written line by line here; nothing else talks to the printer destination.
//
// The destination is QUILLON_PRINTER: a file path (appended to; default lpt1.prn in the current
// folder), "|command" (the job is piped to it, so a print command receives each job whole) or
// "pdf:FOLDER" (the job is collected and rendered into FOLDER/<what>-<yyyymmdd>-<hhmmss>.pdf
// when it is closed, e.g. invoice-100003-20261220-141502.pdf).
#pragma once
#include <sys/uio.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"

// The destination named by QUILLON_PRINTER, "lpt1.prn" when it is unset.
std::string PrinterDestination();
// True when the destination can take output now: a file can be opened for appending, a print
// command can be found, a pdf: folder exists or has been made (with the folders above it).
// Otherwise false, with why in *reason: "the folder out does not exist", "Permission denied",
// "no command lpx is found".
bool ProbePrinter(int printer = 1, std::string* reason = nullptr);

enum class PrintDestinationKind { kNone, kFile, kCommand, kPdf };

struct PrintJob {
  // Destination state.
  PrintDestinationKind kind = PrintDestinationKind::kNone;
  std::string destination;  // as QUILLON_PRINTER named it
  std::FILE* f = nullptr;   // the file or the pipe
  std::string collected;    // the bytes of a pdf: job, rendered when it is closed
  std::string pending;      // bytes for the file or pipe not yet handed to it (written in blocks)
  // Lines the caller keeps in place until the next hand-over (PrintJobHeldLines), in order;
  // only one of pending and held holds bytes at a time. They are kept as the pieces of a
  // gathered write, which takes them as they stand.
  std::vector<iovec> held;
  size_t heldBytes = 0;
  bool failed = false;      // some of the job was not taken
  std::string error;        // why, for the first failure

  int formsLength = 66;  // printed lines per page
  int laserFlag = 0;     // -1: a laser printer, no page-length command
  int line = 0;          // lines printed on this page
  int page = 1;          // the page being printed, from 1
  std::string what;      // names the job: "invoice-100003", "statements"
  std::string stamp;     // when it was opened: yyyymmdd-hhmmss
};

// Opens the destination for one job; false (with job.error) when it cannot take output. The
// clock dates the job (the system clock unless one is given).
[[nodiscard]] bool OpenPrintJob(PrintJob& job, const std::string& what, int formsLength,
                                int laserFlag, const Clock& clock = Clock{});
// The page-length command ESC "C" n, only when laserFlag is not set and
// 2 <= formsLength <= 128.
void SendPageLengthCommand(PrintJob& job);
// The same command with a page length of its own (the invoice tells the printer one line less
// than the forms length), under the same conditions; pageLines must be 1 to 255.
void SendPageLengthCommand(PrintJob& job, int pageLines);
// The text, then CR LF; counts the line.
void PrintJobLine(PrintJob& job, std::string_view text);
// Several whole lines at once, each already ended by CR LF; counts them.
void PrintJobLines(PrintJob& job, std::string_view linesWithEnds, int count);
// The job's block of bytes not yet handed over, for lines a report writes straight into it
// (each ended by CR LF) instead of into a string of its own that is then copied: null when the
// job does not take lines that way (its destination is not open). Lines held before are handed
// over first. PrintJobLinesAdded counts the lines added and hands the block over once full.
std::string* PrintJobOpenBlock(PrintJob& job);
void PrintJobLinesAdded(PrintJob& job, int count);
// Held lines are handed over when they come to a block, or to this many separate pieces (the
// most one gathered write takes).
constexpr size_t kPrintBlock = 1024 * 1024;
constexpr size_t kHeldPieces = 1024;
// The general case of PrintJobHeldLines.
void PrintJobHeldLinesGenerally(PrintJob& job, std::string_view linesWithEnds, int count);
// The same as PrintJobLines, for lines the caller keeps where they are, unchanged, until the
// next HandOverPrintJob or ClosePrintJob: they go to the destination from there in large
// gathered writes, without being copied first. While there is room, a piece is only noted.
inline void PrintJobHeldLines(PrintJob& job, std::string_view linesWithEnds, int count) {
  if (job.f == nullptr || !job.pending.empty() || linesWithEnds.empty() ||
      job.held.size() + 1 >= kHeldPieces || job.heldBytes + linesWithEnds.size() >= kPrintBlock) {
    PrintJobHeldLinesGenerally(job, linesWithEnds, count);
    return;
  }
  job.held.push_back(iovec{const_cast<char*>(linesWithEnds.data()), linesWithEnds.size()});
  job.heldBytes += linesWithEnds.size();
  job.line += count;
}
// Hands every byte printed so far to the destination (afterwards no held lines are needed).
void HandOverPrintJob(PrintJob& job);
// Raw bytes, no line end, not counted.
void PrintJobText(PrintJob& job, std::string_view bytes);
// Printed text of many lines at once, form feeds among them: counted as PrintJobLine and
// PrintJobFormFeed count (each CR LF a line, each form feed a new page).
void PrintJobBlock(PrintJob& job, std::string_view text);
// A form feed byte; the next line is the first of the next page.
void PrintJobFormFeed(PrintJob& job);
// formsLength - line.
int LinesLeftOnPage(const PrintJob& job);

struct PrintResult {
  bool ok = false;
  std::string where;  // the file (its full path), "|command" or pdf path the job went to
  bool pdf = false;   // the job became the PDF file at where
  std::string error;  // why it failed, empty when ok
};
// Closes the job: the bytes still held are written, the file is closed, the print command
// waited for, the pdf rendered. A write that failed at any point of the job is reported here.
[[nodiscard]] PrintResult ClosePrintJob(PrintJob& job);
