#include "receivables/screens/statements.h"

#include <cctype>
#include <string>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "print/printready.h"
#include "receivables/screens/reportline.h"
#include "receivables/store/ageing.h"
#include "receivables/store/statements.h"

namespace {
constexpr float kCent = 0.01f;

int OneKey(Console& c) {
  int k = WaitKeyOrClick(c);
  return k > 0 && k < 256 ? std::toupper(k) : k;
}

void SortNotice(Console& c, NameIndex& index, int top) {
  ShowCentred(c, " Sorting... Please Wait...", kBrightWhiteOnBlack, 9);
  Flush(c);
  SortIndexByKey(index, top);
}

// A record file that cannot be read: nothing is printed.
void ReadFailure(Console& c, const std::string& error) {
  PlayEffect(c, 1);
  ClearToStandardFrame(c);
  ShowCentred(c, " The customer file could not be read; nothing was printed. ", kBrightWhiteOnBlack,
              10);
  ShowCentred(c, " " + error + " ", kWhiteOnBlack, 12);
  PressAnyKey(c);
}

// A carriage return on a line of its own (or ending text already sent): an empty line on paper.
void CrLine(PrintJob& job) { PrintJobLine(job, "\r"); }

std::string SlotDateLine(const StatementSlot& sl) {
  return "   Date: " + sl.date + "   " + "INVOICE # " + NumberText(NumberValue(sl.number)) + " " +
         "    Invoice amt.: " + FormatNumber("$#####.##", NumberValue(sl.total)) + "   ";
}

std::string SlotBalanceLine(const StatementSlot& sl) {
  return "   Bal. due.: " + FormatNumber("$#####.##", sl.balanceValue);
}

// ---- The printed statement ----
void PrintHead(PrintJob& job, const Settings& settings, const StatementCustomer& cu,
               const std::string& datePrepared, bool individual) {
  for (int i = 0; i < 4; ++i) {
    std::string line = i < static_cast<int>(settings.companyHeader.size())
                           ? settings.companyHeader[static_cast<size_t>(i)]
                           : "";
    PrintJobLine(job, Spaces(static_cast<int>(RoundToInteger(40 - line.size() / 2.0))) + line);
  }
  PrintJobLine(job, "");
  if (individual) {
    CrLine(job);
    PrintJobLine(job, std::string(80, '_'));
    CrLine(job);
  } else {
    PrintJobLine(job, std::string(80, '_'));
    PrintJobLine(job, "");
    PrintJobLine(job, "");
  }
  PrintJobLine(job, Spaces(34) + "STATEMENT:");
  if (individual) {
    PrintJobText(job, Spaces(28) + "Date prepared: " + datePrepared);
    CrLine(job);
    PrintJobText(job, std::string(80, '.'));
    CrLine(job);
  } else {
    PrintJobLine(job, Spaces(28) + "Date prepared: " + datePrepared + "   ");
    PrintJobLine(job, "");
    PrintJobLine(job, std::string(80, '.'));
    CrLine(job);
  }
  PrintJobLine(job, Spaces(28) + UpperCase(cu.account));
  int indent = individual ? 28 : 25;
  for (const std::string* f : {&cu.name, &cu.company, &cu.address, &cu.city})
    PrintJobLine(job, Spaces(indent) + UpperCase(*f));
  PrintJobText(job, std::string(80, '.'));
  CrLine(job);
}

void PrintSlot(PrintJob& job, const StatementSlot& sl, const std::string& today, bool individual) {
  PrintJobLine(job, AgeingLabel(InvoiceAge(sl.date, today), individual));
  PrintJobLine(job, SlotDateLine(sl));
  std::string bal = SlotBalanceLine(sl);
  if (!individual && sl.balanceValue < -kCent) bal += " (CREDIT)";
  PrintJobLine(job, bal);
}

void PrintFoot(PrintJob& job, double net) {
  CrLine(job);
  PrintJobText(job, std::string(80, '.'));
  CrLine(job);
  std::string line = "PLEASE PAY >>>   Net Balance Due: " + FormatNumber("$######.##", net);
  if (net < -kCent) line += " (CREDIT)";
  PrintJobLine(job, line);
  PrintJobFormFeed(job);
}

// The walk of a printed run over the sorted index: statements for the entries `take` accepts.
// Returns false when the user aborted it.
bool PrintStatementRun(Console& c, PrintJob& job, const Settings& settings,
                       const NameIndex& index, int top, const StatementSources& src,
                       const std::function<bool(const IndexEntry&)>& take,
                       const std::string& datePrepared, StatementForm form, StatementState& st) {
  const bool individual = form == StatementForm::kIndividual;
  const std::string today = DateText(c.clock);
  bool aborted = false;
  for (int i = 1; i <= top && !aborted; ++i) {
    const IndexEntry& e = index[static_cast<size_t>(i)];
    if (!take(e)) continue;
    const StatementCustomer* cu = IsVacantKey(e) ? nullptr : src.Find(e.record);
    bool continues = i < top && ContinuesInto(e, index[static_cast<size_t>(i + 1)]);
    StatementStep step = StepStatement(st, cu, continues, form);
    if (step.head) PrintHead(job, settings, *cu, datePrepared, individual);
    for (int s : step.slots) PrintSlot(job, cu->slots[static_cast<size_t>(s - 1)], today, individual);
    if (step.foot) PrintFoot(job, step.footNet);
    int k = InkeyCode(c);
    if (k > 0 && k < 256) k = std::toupper(k);
    if (k == 'P') {
      NewLine(c);
      Print(c, " PAUSE... Press <Enter> to continue...");
      while (WaitKeyOrClick(c) != Key::Enter) {
      }
    } else if (k == 'A') {
      NewLine(c);
      Print(c, "ABORT...");
      aborted = true;
    }
  }
  // A statement aborted half-way still gets its foot.
  StatementStep last = CloseStatement(st, form);
  if (last.foot) PrintFoot(job, last.footNet);
  return !aborted;
}

bool StartPrinting(Console& c, PrintJob& job, const Settings& settings, const std::string& what,
                   const std::string& notice) {
  if (PrinterReady(c) != kPrinterReady) return false;
  if (!OpenReportJob(c, job, what, settings.formsLength, settings.laserFlag)) return false;
  ClearScreen(c);
  ShowCentred(c, " Press 'P' to pause - 'A' to abort ", c.attr, 1);
  ShowCentred(c, notice, c.attr, 12);
  Locate(c, 13, 1);
  SendPageLengthCommand(job);
  return true;
}
}  // namespace

void PrintBatchStatements(Console& c, const Settings& settings, NameIndex& index, int top) {
  SortNotice(c, index, top);
  ClearScreen(c);
  std::string datePrepared = LineEntry(c, "ENTER TODAY'S DATE (MM-DD-YY) or press F2... ");
  ClearScreen(c);
  ShowCentred(c, " SORT DONE... Be sure printer is online...", c.attr, 10);
  ShowCentred(c, "Press any key to PRINT statements...or <Esc> to escape.", c.attr, 12);
  if (WaitKeyOrClick(c) == Key::Esc) return;
  ClearScreen(c);
  StatementSources src = CollectStatementSources(
      top, StatementForm::kBatch, [&](int) { return true; });
  if (!src.ok) {
    ReadFailure(c, src.error);
    return;
  }
  PrintJob job;
  if (!StartPrinting(c, job, settings, "statements", "Now printing statements...")) return;
  StatementState st;
  PrintStatementRun(c, job, settings, index, top, src, [](const IndexEntry&) { return true; },
                    datePrepared, StatementForm::kBatch, st);
  PrintJobFormFeed(job);
  PrintJobLine(job, "Batch Total Balance Due: " + FormatNumber("$######.##", st.total));
  PrintJobLine(job, DateText(c.clock) + " Time: " + TimeText(c.clock));
  CrLine(job);
  NewLine(c);
  NewLine(c);
  NewLine(c);
  PrintLine(c, Spaces(22) + "Batch Total Balance Due: " + FormatNumber("$######.##", st.total));
  PrintJobFormFeed(job);
  CloseReportJob(c, job);
  ShowCentred(c, " Press <Esc> key for main menu...", c.attr, 24);
  while (WaitKeyOrClick(c) != Key::Esc) {
  }
}

void PrintIndividualStatement(Console& c, const Settings& settings, NameIndex& index, int top) {
  SortNotice(c, index, top);
  ClearScreen(c);
  std::string datePrepared = LineEntry(c, "ENTER TODAY'S DATE (MM-DD-YY) or press F2... ");
  for (;;) {
    ClearScreen(c);
    ShowCentred(c, " SORT DONE... Be sure printer is online...", c.attr, 10);
    ShowCentred(c, "Press any key to PRINT a statement...or <Esc> to escape.", c.attr, 12);
    if (WaitKeyOrClick(c) == Key::Esc) return;
    ClearScreen(c);
    NewLine(c);
    const float account =
        static_cast<float>(NumberValue(LineEntry(c, "Enter Customer Account Number.>>>")));
    auto take = [account](const IndexEntry& e) { return e.account == account; };
    std::vector<char> wanted(static_cast<size_t>(std::max(top, 0)) + 1, 0);
    for (int i = 1; i <= top; ++i) {
      const IndexEntry& e = index[static_cast<size_t>(i)];
      if (take(e) && !IsVacantKey(e) && e.record >= 1 && e.record <= top) wanted[e.record] = 1;
    }
    StatementSources src = CollectStatementSources(
        top, StatementForm::kIndividual, [&](int r) { return wanted[static_cast<size_t>(r)] != 0; });
    if (!src.ok) {
      ReadFailure(c, src.error);
      return;
    }
    PrintJob job;
    if (!StartPrinting(c, job, settings, "statement", "Now printing statement...")) return;
    StatementState st;
    PrintStatementRun(c, job, settings, index, top, src, take, datePrepared,
                      StatementForm::kIndividual, st);
    PrintJobFormFeed(job);
    CloseReportJob(c, job);
    NewLine(c);
    NewLine(c);
    NewLine(c);
    PrintLine(c, Spaces(22) + " Total Balance Due: " + FormatNumber("$######.##", st.total));
    ShowCentred(c, " Press (A)gain for another or <Esc> key for main menu...", kBrightWhiteOnBlack,
                24);
    int k;
    do {
      k = WaitKeyOrClick(c);
    } while (k != Key::Esc && k != 'A' && k != 'a');
    if (k == Key::Esc) return;
  }
}

void ShowStatementsReport(Console& c, const Settings& settings, NameIndex& index, int top) {
  SortNotice(c, index, top);
  ClearScreen(c);
  ShowCentred(c, " SORT DONE... Press any key or (H)ard-copy to continue with statements...",
              c.attr, 9);
  bool hardCopy = OneKey(c) == 'H';
  StatementSources src = CollectStatementSources(top, StatementForm::kReport,
                                                 [&](int) { return true; });
  if (!src.ok) {
    ReadFailure(c, src.error);
    return;
  }
  PrintJob job;
  if (hardCopy) {
    if (PrinterReady(c) != kPrinterReady) return;
    if (!OpenReportJob(c, job, "statements-report", settings.formsLength, settings.laserFlag))
      return;
    SendPageLengthCommand(job);
    PrintJobLine(job, "Customer Statements Management Report - " + DateText(c.clock) +
                          " Time: " + TimeText(c.clock));
    PrintJobLine(job, std::string(80, '-'));
    PrintJobLine(job, "");
  }
  ResetScrollBand(c);
  ClearScreen(c);
  ShowCentred(c, " Press 'P' to pause - 'A' to abort ", c.attr, 1);
  SetScrollBand(c, 3, 23);
  ClearScreen(c);
  // One line of the report, on screen and (with the hard copy) on paper.
  auto both = [&](const ReportLine& line, bool screen, bool paper) {
    if (screen) {
      for (const std::string& l : line.done) PrintLine(c, l);
      PrintLine(c, line.text);
    }
    if (paper && hardCopy) PrintReportLine(job, line);
  };
  const std::string today = DateText(c.clock);
  StatementState st;
  bool aborted = false;
  for (int i = 1; i <= top && !aborted; ++i) {
    const IndexEntry& e = index[static_cast<size_t>(i)];
    const StatementCustomer* cu = IsVacantKey(e) ? nullptr : src.Find(e.record);
    bool continues = i < top && ContinuesInto(e, index[static_cast<size_t>(i + 1)]);
    StatementStep step = StepStatement(st, cu, continues, StatementForm::kReport);
    if (step.head) {
      ReportLine head;
      head.Add("Name: " + TrimRight(cu->name) + " " + TrimRight(cu->account))
          .Zone()
          .Add(" Record# " + NumberText(static_cast<int16_t>(cu->record)) + " ");
      both(head, true, true);
      if (!Trim(cu->company).empty()) both(ReportLine().Add(TrimRight(cu->company)), true, true);
    }
    for (int s : step.slots) {
      const StatementSlot& sl = cu->slots[static_cast<size_t>(s - 1)];
      ReportLine label;
      label.Add(AgeingLabel(InvoiceAge(sl.date, today)));
      both(label, !hardCopy, hardCopy);
      both(ReportLine().Add(SlotDateLine(sl)), true, true);
      std::string bal = SlotBalanceLine(sl);
      both(ReportLine().Add(sl.balanceValue < -kCent ? bal + " (CREDIT)" : bal), true, false);
      both(ReportLine().Add(bal), false, true);
      both(ReportLine(), true, true);
    }
    if (step.foot) {
      both(ReportLine().Add("   Net Balance Due: " + FormatNumber("$######.##", step.footNet)),
           true, true);
      both(ReportLine(), true, true);
    }
    int k = InkeyCode(c);
    if (k > 0 && k < 256) k = std::toupper(k);
    if (k == 'P') {
      NewLine(c);
      Print(c, " PAUSE... Press <Enter> to continue...");
      while (WaitKeyOrClick(c) != Key::Enter) {
      }
      NewLine(c);
    } else if (k == 'A') {
      NewLine(c);
      PrintLine(c, "ABORT...");
      aborted = true;
    }
  }
  StatementStep last = CloseStatement(st, StatementForm::kReport);
  if (last.foot) {
    both(ReportLine().Add("   Net Balance Due: " + FormatNumber("$######.##", last.footNet)), true,
         true);
    both(ReportLine(), true, true);
  }
  std::string total = "Batch Total Balance Due: " + FormatNumber("$######.##", st.total);
  if (hardCopy) {
    PrintJobLine(job, total);
    PrintJobLine(job, "");
    PrintJobFormFeed(job);
  }
  PrintLine(c, total);
  NewLine(c);
  ResetScrollBand(c);
  if (hardCopy) CloseReportJob(c, job);
  ShowCentred(c, " Press <Esc> key for main menu...", c.attr, 24);
  while (WaitKeyOrClick(c) != Key::Esc) {
  }
}
