#include "popups/screens/calculator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/terminal.h"
#include "popups/screens/givenback.h"
#include "print/printjob.h"

namespace {
constexpr int kWindowRows = 18, kWindowCols = 22;
constexpr int kFieldCells = 13;
constexpr int kFieldAttr = kBlackOnWhite;  // while a number is typed
// The largest total the result row can show: the 4-byte float nearest to 99 900 000 000.
constexpr double kLargestShown = 99899998208.0;
constexpr double kLargestEntry = 10000000000.0;

const char kValueTemplate[] = "##########.##";
const char kTotalTemplate[] = "###########.##";
const char kTapeTotalTemplate[] = "###########.## *";
const std::string kOverflowText(14, '%');
const std::string kDivisionErrorText = std::string(13, ' ') + '\xEC';  // the infinity sign

// The printer labels of the bottom border.
const char kLabelOff[] = "\xB5 F7 for Printer \xC6";
const char kLabelWaiting[] = "\xB5 Turn printer on \xC6";
const char kLabelOn[] = "\xCD\xCD\xCD\xCD\xCD\xB5 Print \xC6\xCD\xCD\xCD\xCD\xCD";
const char kFinishPrompt[] = "\xB5(A)nother / (Q)uit\xC6";

// The tape as it goes to the printer: one print job while the printer is on; a line is sent
// when it ends, so an operator waits on its line for the number that follows it.
struct Tape {
  PrintJob job;
  bool open = false;
  std::string line;
};

void TapeColumn(Tape& t, int col) {
  if (static_cast<int>(t.line.size()) < col - 1) t.line.append(col - 1 - t.line.size(), ' ');
}

void TapeEndLine(Tape& t) {
  if (t.open) PrintJobLine(t.job, t.line);
  t.line.clear();
}

struct Calculator {
  Console& c;
  int T, L;
  uint8_t wa;  // the window's colours
  TapePrinter printer;
  bool printerOn = false;
  Tape tape;

  double total = 0;
  bool divisionError = false;
  char pending = 0;
  int row = 0;

  void Put(const std::string& text, int r, int col) { PutTextAt(c, text, r, col, wa); }
  void Bell() {
    if (!TerminalOf(c)) return;
    TerminalOf(c)->BellRung();
    if (SoundOn(c)) TerminalOf(c)->Beep();
  }
  // Two sixteenth notes at tempo 120: D sharp above middle C, then the B below it.
  void OverflowTune() {
    Flush(c);
    Bell();
    ClockSleep(c.clock, 0.25);
  }
  int ReadKey() {
    for (;;) {
      int k = InkeyCode(c);
      if (k != 0) return k;
      PumpInput(c, true);
    }
  }

  int NumberEntry(std::string& text);
  void ShowResult(int r, bool first);
  void Advance(char op);
  void TogglePrinter();
  void CloseTape();
  bool Finish();
  bool Calculation();
};

// The code a key ends the number field with: 1-5 for + - * / =, 13 Enter, 27 Esc, 7 F7; 0
// for a key that edits the field.
int EndingCode(int k) {
  switch (k) {
    case '+': return 1;
    case '-': return 2;
    case '*': return 3;
    case '/': return 4;
    case '=': return 5;
    case Key::Enter:
    case Key::Esc: return k;
    case Key::F7: return 7;
    default: return 0;
  }
}

// The number field being typed: its cells and the cell the cursor is on.
struct NumberField {
  std::string& text;
  int p = 0;
  bool insert = false;
};

// An editing key on the field: a digit or point typed, the cursor moved, Ins, Del or
// Backspace; other keys do nothing.
void EditNumberField(Console& c, NumberField& f, int k) {
  std::string& text = f.text;
  int& p = f.p;
  if ((k >= '0' && k <= '9') || k == '.') {
    if (f.insert) {
      text.insert(static_cast<size_t>(p), 1, static_cast<char>(k));
      text.pop_back();
    } else {
      text[static_cast<size_t>(p)] = static_cast<char>(k);
    }
    p = std::min(p + 1, kFieldCells - 1);
  } else if (k == Key::Left) {
    p = std::max(0, p - 1);
  } else if (k == Key::Right) {
    p = std::min(kFieldCells - 1, p + 1);
  } else if (k == Key::Home) {
    p = 0;
  } else if (k == Key::End) {
    size_t last = text.find_last_not_of(' ');
    p = last == std::string::npos ? 0 : std::min(kFieldCells - 1, static_cast<int>(last) + 1);
  } else if (k == Key::Ins) {
    f.insert = !f.insert;
    SetInsertCursor(c, f.insert);
  } else if (k == Key::Del) {
    text.erase(static_cast<size_t>(p), 1);
    text += ' ';
  } else if (k == Key::Backspace) {
    if (p == kFieldCells - 1) {
      if (text[static_cast<size_t>(p)] != ' ') {
        text[static_cast<size_t>(p)] = ' ';
      } else {
        text[static_cast<size_t>(--p)] = ' ';
      }
    } else if (p > 0) {
      text[static_cast<size_t>(--p)] = ' ';
    }
  }
}

// Edits the number field on the current tape row; returns the code that ended it: 1-5 for
// + - * / =, 13 Enter, 27 Esc, 7 F7.
int Calculator::NumberEntry(std::string& text) {
  int col = L + 5;
  text.assign(kFieldCells, ' ');
  NumberField field{text};
  SetInsertCursor(c, false);
  ShowCursor(c, true);
  for (;;) {
    PutTextAt(c, text, row, col, kFieldAttr);
    Locate(c, row, col + field.p);
    int k = ReadKey();
    int code = EndingCode(k);
    if (code == 0) {
      EditNumberField(c, field, k);
      continue;
    }
    if (NumberValue(text) > kLargestEntry) {
      Bell();  // too big for the machine: the field stays open for correction
      continue;
    }
    SetInsertCursor(c, false);
    ShowCursor(c, false);
    return code;
  }
}

// The result row: "=" (a blank for the first number) and the running total; on the printer
// "= " and the total, the line ended.
void Calculator::ShowResult(int r, bool first) {
  Put(first ? " " : "=", r, L + 3);
  if (CalculatorOverflow(total)) OverflowTune();
  Put(CalculatorResultText(total, divisionError), r, L + 4);
  FillAttribute(c, {r, L + 2, r, L + 19}, wa);
  if (!printerOn) return;
  TapeColumn(tape, 9);
  tape.line += first ? "  " : "= ";
  if (divisionError) {
    tape.line += kDivisionErrorText;
  } else if (!std::isfinite(total)) {
    tape.line += kOverflowText + " *";
  } else {
    tape.line += FormatNumber(kTapeTotalTemplate, total);
  }
  TapeEndLine(tape);
}

// The next number row: two rows down, the tape scrolled by two inside the window when the rows
// would run out; the operator waits on it (and on its printed line) for the next number.
void Calculator::Advance(char op) {
  row += 2;
  pending = op;
  if (row > T + 15) {
    ScrollArea(c, {T + 2, L + 1, T + 16, L + 20}, 2, kScrollUp);
    row = T + 15;
  }
  Put(std::string(1, op), row, L + 3);
  if (printerOn) {
    TapeColumn(tape, 9);
    tape.line += op;
  }
}

void Calculator::CloseTape() {
  if (!tape.open) return;
  if (!tape.line.empty()) TapeEndLine(tape);
  tape.open = false;
  PrintResult result = ClosePrintJob(tape.job);
  // The user is told inside the window where the tape went (for a printer file or command for
  // two seconds, for a PDF file until a key), or why it failed; the calculation underneath is
  // kept.
  const bool toFile = result.ok && !result.pdf;  // a printer file or command
  const bool command = toFile && !result.where.empty() && result.where[0] == '|';
  CellBuffer inside;
  SaveArea(c, {T + 1, L + 1, T + 16, L + 20}, inside);
  ClearArea(c, {T + 1, L + 1, T + 16, L + 20}, wa);
  std::vector<std::string> lines =
      WrapMessage(command   ? "The tape went to the command " + result.where.substr(1)
                  : toFile    ? "The tape is in the file " + result.where
                  : result.ok ? "The tape is in the PDF file " + result.where
                              : "The tape did not reach the printer: " + result.error,
                  18);
  if (toFile) {
    int r = T + 2;
    for (const std::string& line : lines) {
      if (r > T + 15) break;
      Put(line, r++, L + 2);
    }
    Pause(c, 2);
    RestoreArea(c, {T + 1, L + 1, T + 16, L + 20}, inside);
    return;
  }
  int r = T + 2;
  for (const std::string& line : lines) {
    if (r > T + 14) break;
    Put(line, r++, L + 2);
  }
  Put("Press a key", T + 15, L + 2);
  if (!result.ok) PlayEffect(c, 2);
  ReadKey();
  RestoreArea(c, {T + 1, L + 1, T + 16, L + 20}, inside);
}

void Calculator::TogglePrinter() {
  if (printerOn) {
    printerOn = false;
    Put(kLabelOff, T + 17, L + 2);
    CloseTape();
    return;
  }
  DiscardTypeAhead(c);
  Put(kLabelWaiting, T + 17, L + 2);
  for (;;) {
    if (ProbePrinter(1) &&
        OpenPrintJob(tape.job, "calculator-tape", printer.formsLength, printer.laserFlag,
                     c.clock)) {
      break;
    }
    if (KeyWaiting(c) != 0) {
      InkeyCode(c);  // a key ends the wait; the printer stays off
      return;
    }
    Flush(c);
    ClockSleep(c.clock, 0.25);
  }
  tape.open = true;
  tape.line.clear();
  SendPageLengthCommand(tape.job);
  printerOn = true;
  Put(kLabelOn, T + 17, L + 2);
}

// "(A)nother / (Q)uit": true for another calculation.
bool Calculator::Finish() {
  Put(kFinishPrompt, T + 17, L + 1);
  for (;;) {
    int k = ReadKey();
    int ch = k > 0 && k < 256 ? std::toupper(k) : 0;
    if (ch == 'Q' || ch == Key::Esc) return false;
    if (ch != 'A') continue;
    ClearArea(c, {T + 1, L + 1, T + 16, L + 20}, wa);
    Put(std::string("\xCD") + (printerOn ? kLabelOn : kLabelOff) + (printerOn ? "" : "\xCD"),
        T + 17, L + 1);
    return true;
  }
}

// One calculation, from the first number to the finish prompt; false when the calculator is
// to close.
bool Calculator::Calculation() {
  total = 0;
  row = T + 2;
  pending = 0;
  bool first = true;
  for (;;) {
    divisionError = false;
    std::string text;
    int code = NumberEntry(text);
    if (code == 7) {
      TogglePrinter();
      continue;
    }
    if (code == Key::Esc) return false;
    char op = code >= 1 && code <= 4 ? "+-*/"[code - 1] : '=';
    double value = NumberValue(text);
    Put(FormatNumber(kValueTemplate, value), row, L + 5);
    FillAttribute(c, {row, L + 3, row, L + 19}, wa);
    if (printerOn) {
      TapeColumn(tape, 12);
      tape.line += FormatNumber(kValueTemplate, value);
      TapeEndLine(tape);
    }
    if (first) {
      total = value;
      ShowResult(row, true);
      first = false;
      Advance(op);
      continue;
    }
    if (pending == '=') {
      ShowResult(row + 1, false);
      return Finish();
    }
    switch (pending) {
      case '+': total += value; break;
      case '-': total -= value; break;
      case '*': total *= value; break;
      case '/':
        if (value == 0) {
          total = 0;
          divisionError = true;
        } else {
          total /= value;
        }
        break;
      default: break;
    }
    ShowResult(row + 1, false);
    if (code == Key::Enter) return Finish();
    Advance(op);
  }
}
}  // namespace

bool CalculatorOverflow(double total) { return !(std::fabs(total) <= kLargestShown); }

std::string CalculatorResultText(double total, bool divisionError) {
  if (CalculatorOverflow(total)) return kOverflowText;
  if (divisionError) return kDivisionErrorText;
  return FormatNumber(kTotalTemplate, total);
}

void RunCalculator(Console& c, int top, int left, int fg, int bg, const TapePrinter& printer) {
  InterruptedScreen kept = KeepInterruptedScreen(c);
  // A window asked for partly off the screen is moved onto it whole.
  top = std::clamp(top, 1, kScreenRows - kWindowRows + 1);
  left = std::clamp(left, 1, kScreenCols - kWindowCols + 1);
  Calculator calc{c, top, left, MakeAttribute(fg, bg), printer, false, Tape{}};
  int bottom = top + kWindowRows - 1, right = left + kWindowCols - 1;
  CellBuffer under;
  SaveArea(c, {top, left, bottom, right}, under);
  SetPrintAttribute(c, calc.wa);  // what scrolling the tape uncovers takes the window's colours
  HidePointer(c);
  ClearArea(c, {top, left, bottom, right}, calc.wa);
  DrawFrame(c, {top, left, bottom, right}, 2, calc.wa);
  calc.Put("\xB5 Calculator \xC6", top, left + (22 / 2 - 14 / 2));
  calc.Put(kLabelOff, bottom, left + 2);
  while (calc.Calculation()) {
  }
  calc.CloseTape();
  RestoreArea(c, {top, left, bottom, right}, under);
  GiveBackInterruptedScreen(c, kept);
}
