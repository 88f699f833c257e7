/*
 * Carries out the Utils column of the main menu: RunUtils picks a dialog by row number and sets
 * the colour back to white on black afterwards. The dialogs share prog.settings: they change it in
 * memory first and then write the settings file that belongs to it. When that write fails,
 * ReportUnsaved tells the user and the new value stays in force for the run, but the security code
 * goes back to the old one. The field headings and the security code can be changed only after the
 * current code has been entered. The companion program is different in kind, as it takes the place
 * of this process.
 */
#include "app/utils.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/settingsfiles.h"
#include "app/startup.h"
#include "console/devices.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/securitycode.h"
#include "console/terminal.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "customers/screens/dbscreens.h"

namespace {
// A typed line with nothing printed before it.
std::string TypedLine(Console& c) { return LineEntry(c, ""); }

// A security code typed where it cannot be seen, at the given cell.
std::string HiddenLine(Console& c, int row, int col) {
  Locate(c, row, col);
  // Black on black hides whatever the entry may echo, beside the hidden option. White is set again
  // before returning so that the caller's next text can be seen.
  SetColour(c, kBlack, kBlack);
  EntryOptions opts;
  opts.hidden = true;
  std::string typed = LineEntry(c, "", opts);
  SetColour(c, kWhite, kBlack);
  return typed;
}

// The typed code is wiped as soon as it has been compared, whatever the result. The callers must
// leave on false before they change anything.
bool AskCurrentCode(Program& prog, const std::string& prompt, int row, int col) {
  Console& c = prog.con;
  ShowCentred(c, prompt, kBrightWhiteOnBlack, 12);
  std::string typed = HiddenLine(c, row, col);
  bool ok = SecurityCodeMatches(prog.settings, typed);
  WipeText(typed);
  ShowSecurityCodeFault(c, prog.settings);
  return ok;
}

// Nothing is rolled back here. The wait for a key keeps the message on the screen before the menu
// is drawn over it.
void ReportUnsaved(Program& prog, const std::string& file) {
  Console& c = prog.con;
  PlayEffect(c, 1);
  ShowCentred(c, " " + file + " could not be written - the change holds for this run only. ",
              kBrightWhiteOnRed, 20);
  PressAnyKey(c);
}

// Lines count from 1. A line not stored yet reads as empty: with two lines held, n = 3 gives "".
std::string HeaderLine(const Settings& s, int n) {
  return n >= 1 && n <= static_cast<int>(s.companyHeader.size()) ? s.companyHeader[n - 1] : "";
}

void SetHeaderLine(Settings& s, int n, const std::string& text) {
  if (static_cast<int>(s.companyHeader.size()) < 4) s.companyHeader.resize(4);
  s.companyHeader[n - 1] = text;
}

// Field headings: the label layouts leave room for 12 characters; a longer heading is refused
// and asked for again, so that nothing typed is cut off unseen.
std::string AskHeading(Console& c, int width) {
  for (;;) {
    std::string heading;
    LinePrompt(c, 24, 33, width, {}, heading);
    // Trailing blanks go before the length is measured, so LABOR followed by ten blanks counts as
    // 5 characters and is accepted.
    heading = TrimRight(heading);
    if (heading.size() <= 12) return heading;
    PlayEffect(c, 1);
    // The 63 blanks cover columns 5 to 67, which takes in both the entry at column 33 and the
    // message, so neither leaves remains under the other.
    PutTextAt(c, Spaces(63), 24, 5, PrintAttribute(c));
    PutTextAt(c, "HEADING TOO LONG - 12 CHARACTERS AT MOST. PLEASE RETYPE.", 24, 5,
              PrintAttribute(c));
    Pause(c, 2);
    PutTextAt(c, Spaces(63), 24, 5, PrintAttribute(c));
  }
}

// Needs at most 12 characters, which AskHeading sees to. LABOR, with 5, gets 7 blanks in front.
std::string RightIn12(const std::string& s) { return Spaces(12 - static_cast<int>(s.size())) + s; }

void FieldHeadingsDialog(Program& prog) {
  Console& c = prog.con;
  Settings& s = prog.settings;
  ClearScreen(c);
  bool ok = AskCurrentCode(prog, "Enter security code...then press <Enter>", 13, 35);
  ClearScreen(c);
  SetColour(c, kWhite, kBlack);
  // Leaving here skips the save at the end, so custom.dta is not touched without the right code.
  if (!ok) return;
  for (;;) {
    // The list is drawn anew on each pass, so a heading just changed shows before the next choice.
    ClearScreen(c);
    for (int n = 8; n <= 19; ++n)
      PrintLine(c, "Field #" + NumberItem(n) + " -----" + FieldLabel(s, n));
    for (int n : {28, 42, 43})
      PrintLine(c, "Field #" + NumberItem(n) + "On invoices---" + FieldLabel(s, n));
    PrintLine(c, "");
    PrintLine(c, "");
    EntryOptions stay;
    stay.staysOnLine = true;
    std::string typed =
        LineEntry(c, " Which field # to change?   (Type <Enter> for Main Menu.)>> ", stay);
    long field = RoundToInteger(NumberValue(typed));
    NewLine(c);
    if (field == 28) {
      PrintLine(c, "This Field stores money data; change to SHPG/HNDG, SERVICE CHG., etc.; ");
      PrintLine(c, "Enter new field heading.");
      // Field numbers count from 1 and labels from 0, so field 28 is labels[27].
      s.labels[27] = RightIn12(AskHeading(c, 12));
    } else if (field == 42 || field == 43) {
      PrintLine(c, field == 42
                       ? "This Field heading is on the invoice for total non-code items."
                       : "This Field heading is on the invoice for total code items.");
      PrintLine(c, field == 42 ? "Change to Labor, regular chgs, etc.; "
                               : "Change to Materials, Parts, etc.; ");
      PrintLine(c, "Enter new field heading.");
      s.labels[field - 1] = RightIn12(AskHeading(c, 15));
    } else if (field >= 8 && field <= 19) {
      PrintLine(c, FieldLabel(s, static_cast<int>(field)));
      PrintLine(c, "Enter new field heading.");
      // Fields 8 to 19 are stored with their punctuation, 15 characters in all: CITY becomes nine
      // blanks, CITY, a colon and a blank.
      s.labels[field - 1] = " " + RightIn12(AskHeading(c, 15)) + ": ";
    }
    if (field == 28 || field == 42 || field == 43) {
      NewLine(c);
      Print(c, FieldLabel(s, static_cast<int>(field)));
    }
    ClearScreen(c);
    Print(c, "Another? ");
    if (YesNoPrompt(c) != kYes) break;
  }
  // One write after the loop covers all the headings changed in this visit.
  if (!SaveFieldLabelsFile(s)) ReportUnsaved(prog, "custom.dta");
}

void SecurityCodeDialog(Program& prog) {
  Console& c = prog.con;
  ClearScreen(c);
  bool ok = AskCurrentCode(prog, " Please enter current security code? ", 13, 37);
  if (!ok) return;
  ClearScreen(c);
  ShowCentred(c, " Enter New Code ( 15 characters maximum) ", kBrightWhiteOnBlack, 12);
  std::string code = HiddenLine(c, 16, 36);
  // The length is checked on the typed text, before the digest is made, and the text is wiped on
  // this path as well as on the normal one.
  if (code.size() > kSecurityCodeMax) {
    WipeText(code);
    PlayEffect(c, 1);
    ShowCentred(c, " The code is longer than 15 characters - the old code stays. ", kBrightWhiteOnBlack, 18);
    PressAnyKey(c);
    return;
  }
  std::string digest = DigestOfCode(code);
  WipeText(code);
  // An empty digest means that none could be made. The settings have not been touched yet, so the
  // old code simply stays.
  if (digest.empty()) {
    PlayEffect(c, 1);
    ShowCentred(c, " The code could not be stored - the old code stays. ", kBrightWhiteOnBlack, 18);
    PressAnyKey(c);
    return;
  }
  // SaveSecurityCodeFile writes what the settings hold, so the new digest must be put there first
  // and the old one kept aside for a failed write.
  std::string old = prog.settings.securityCode;
  prog.settings.securityCode = digest;
  if (!SaveSecurityCodeFile(prog.settings)) {
    // The file and the code in force must not disagree: keep the old one.
    prog.settings.securityCode = old;
    PlayEffect(c, 1);
    ShowCentred(c, " dontread.dta could not be written - the old code stays. ", kBrightWhiteOnBlack, 18);
    PressAnyKey(c);
  }
}

void FormsLengthDialog(Program& prog) {
  Console& c = prog.con;
  Settings& s = prog.settings;
  ClearScreen(c);
  ShowCentred(c, " How many inches long? - Standard is 11", kBrightWhiteOnBlack, 12);
  Locate(c, 13, 1);
  // The length is kept in lines, six to the inch: 11 inches give 66. Rounding comes before the
  // multiplication, so a fraction of an inch is not kept.
  s.formsLength = static_cast<int>(RoundToInteger(NumberValue(TypedLine(c)))) * 6;
  // Zero or a negative length falls back to the standard 66 lines.
  if (s.formsLength <= 0) s.formsLength = 66;
  ClearScreen(c);
  ShowCentred(c, " Are you using a Hewlett Packard laser printer? ", kBrightWhiteOnBlack, 12);
  Locate(c, 18, 34);
  int answer = YesNoPrompt(c);
  // An answer that is neither yes nor no leaves the flag as it was.
  if (answer == kYes) s.laserFlag = -1;
  if (answer == kNo) s.laserFlag = 0;
  if (!SavePageSizeFile(s)) ReportUnsaved(prog, "pagesize.dat");
}

void ClosingRemarkDialog(Program& prog) {
  Console& c = prog.con;
  Settings& s = prog.settings;
  // The old remark is dropped before the entry starts, so it is not offered for editing.
  s.closingRemark.clear();
  ClearScreen(c);
  PrintAt(c, 12, 20, "Type in new invoice closing remark...");
  SetColour(c, kBlack, kWhite);
  LinePrompt(c, 14, 5, 75, {}, s.closingRemark);
  PressAnyKey(c);
  SetColour(c, kWhite, kBlack);
  if (!SaveClosingRemarkFile(s)) ReportUnsaved(prog, "closing.dat");
}

void BackgroundColourDialog(Program& prog) {
  Console& c = prog.con;
  Settings& s = prog.settings;
  long value = 0;
  do {
    ClearScreen(c);
    PrintAt(c, 12, 15,
            "Type a number from 1 to 255 or 'd' for default colors. Then Press <Enter>.");
    NewLine(c);
    std::string text = NumberTextTrimmed(s.backgroundAttr);
    int exitCode = 0;
    TextField(c, text, 3, {.upperCase = true}, exitCode, 23);
    // The test for a capital D relies on the upperCase option of the field above, which lets a
    // typed d match too.
    value = !text.empty() && text[0] == 'D' ? 9 : RoundToInteger(NumberValue(text));
  } while (value < 1 || value > 255);
  // The loop lets 251 to 255 through, and they become the default here: 253 is stored as 9.
  if (value > 250) value = 9;
  // In the mono text mode 7 replaces any number typed, the same value start-up gives that mode.
  if (VideoMode(c) == kMonoTextMode) value = 7;
  s.backgroundAttr = static_cast<int>(value);
  if (!SaveColourFile(s)) ReportUnsaved(prog, "colordef.dat");
}

void TaxRateDialog(Program& prog) {
  Console& c = prog.con;
  Settings& s = prog.settings;
  ClearScreen(c);
  PrintAt(c, 11, 17, "Current default sales tax rate is " + s.defaultTaxRate);
  PrintAt(c, 13, 10, "Enter default tax rate. (eg. 6% would be entered as 0.06) ");
  // The rate is edited in a copy and stays text; only leading blanks are trimmed before it is
  // stored.
  std::string rate = s.defaultTaxRate;
  int exitCode = 0;
  TextField(c, rate, 6, {.upperCase = true}, exitCode, 23);
  s.defaultTaxRate = TrimLeft(rate);
  if (!SaveTaxRateFile(s)) ReportUnsaved(prog, "taxdef.dat");
}

void CompanionProgram(Program& prog) {
  if (!FileExists("galvanx.exe")) return;
  Console& c = prog.con;
  // This must come before execv, because nothing here runs once that succeeds. The name index file
  // it leaves also tells the next start-up that this run ended in order.
  SaveCustomerBaseAtExit(prog);
  if (TerminalOf(c)) TerminalOf(c)->Release();
  char name[] = "galvanx.exe";
  char* argv[] = {name, nullptr};
  execv("./galvanx.exe", argv);
  // Still here: the program could not be started. The index saved for it must not outlive
  // this run, or a later crash would leave a stale index to be loaded.
  int err = errno;
  if (TerminalOf(c)) TerminalOf(c)->Resume();
  StoreResult removed = RemoveIndexFile();
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  PlayEffect(c, 1);
  ShowCentred(c, " galvanx.exe could not be started: " + std::string(std::strerror(err)) + " ",
              kBrightWhiteOnBlack, 12);
  PressAnyKey(c);
  if (!removed) ShowStoreFailure(c, " Error - nameindx.dat could not be removed. ", removed);
}
}  // namespace

void RunCompanyHeaderDialog(Program& prog) {
  Console& c = prog.con;
  Settings& s = prog.settings;
  ClearScreen(c);
  for (int n = 1; n <= 4; ++n) PrintLine(c, HeaderLine(s, n));
  ShowCentred(c, " (E)dit or (N)ew Co. header?  (Press 'E' or 'N') ", kBrightWhiteOnBlack, 12);
  ShowCentred(c, " Press <Esc> for main menu. ", kBrightWhiteOnBlack, 14);
  std::string key = UpperCase(WaitKeyText(c));
  if (key == "N") {
    ClearScreen(c);
    PrintLine(c, "Company Name             - Line 1");
    PrintLine(c, "Company Street Address   - Line 2");
    PrintLine(c, "Company City, State, Zip - Line 3");
    PrintLine(c, "Company Telephone Number - Line 4");
    for (int n = 1; n <= 4; ++n) {
      PrintLine(c, "");
      PrintLine(c, "Enter Your Company Header Line " + NumberItem(n));
      SetHeaderLine(s, n, TypedLine(c));
    }
  } else if (key == "E") {
    ClearScreen(c);
    for (int n = 1; n <= 4; ++n)
      PrintLine(c, "LINE " + NumberItem(n) + ":" + HeaderLine(s, n));
    for (;;) {
      PrintLine(c, "");
      PrintLine(c, "Which line to edit?  (1 to 4) or Press <Enter> for main menu");
      std::string k = WaitKeyText(c);
      // Only a single character from 1 to 4 gives a line number, so '3' gives 3. Anything else
      // gives 0 and ends the loop, which keeps n in the range SetHeaderLine needs.
      int n = k.size() == 1 && k[0] >= '1' && k[0] <= '4' ? k[0] - '0' : 0;
      if (n == 0) break;
      PrintLine(c, "CURRENT LINE# " + NumberItem(n) + HeaderLine(s, n));
      PrintLine(c, "");
      PrintLine(c, "Ok... Type in new line and press <Enter>");
      SetHeaderLine(s, n, TypedLine(c));
      PrintLine(c, "");
      Print(c, " Change Another? ");
      if (YesNoPrompt(c) != kYes) break;
      NewLine(c);
      NewLine(c);
    }
  }
  // Reached whichever key was pressed, so the file is written even when no line was changed.
  if (!SaveCompanyHeaderFile(s)) ReportUnsaved(prog, "cohead.dta");
}

void RunUtils(Program& prog, int row) {
  Console& c = prog.con;
  switch (row) {
    case 1: RunCompanyHeaderDialog(prog); break;
    case 3: FieldHeadingsDialog(prog); break;
    case 4: SecurityCodeDialog(prog); break;
    case 5: FormsLengthDialog(prog); break;
    // Only switched in memory; no settings file is written here.
    case 6: prog.settings.menuSound = !prog.settings.menuSound; break;
    case 8: ClosingRemarkDialog(prog); break;
    case 9: BackgroundColourDialog(prog); break;
    case 10: TaxRateDialog(prog); break;
    case 11: CompanionProgram(prog); break;
    default: break;
  }
  SetColour(c, kWhite, kBlack);
}
