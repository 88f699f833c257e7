#include "app/settingsfiles.h"

#include <sys/stat.h>

#include <cerrno>

#include "console/palette.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/quoted.h"
#include "console/securitycode.h"
#include "app/utils.h"

namespace {
// A settings file holds a few short lines: anything past this is not read.
constexpr size_t kSettingsFileLimit = 8192;

bool ReadValues(const std::string& file, std::vector<std::string>& values,
                std::string* reason = nullptr) {
  if (!ReadQuotedFile(file, values, kSettingsFileLimit, reason)) return false;
  for (std::string& v : values) v = DelToQuotes(v);
  return true;
}

std::string FirstValue(const std::vector<std::string>& values) {
  return values.empty() ? "" : values.front();
}

bool WriteValues(const std::string& file, std::vector<std::string> values) {
  for (std::string& v : values) v = QuotesToDel(v);
  return WriteQuotedFile(file, values);
}

// A start-up notice: printed at the top left of a cleared screen, then a pause.
void Notice(Program& prog, const std::string& text, double seconds) {
  Console& c = prog.con;
  ClearScreen(c);
  Print(c, text);
  Pause(c, seconds);
}
}  // namespace

bool ReadSettingsValues(const std::string& file, std::vector<std::string>& values) {
  return ReadValues(file, values);
}

void LoadSecurityCodeFile(Program& prog) {
  std::vector<std::string> values;
  prog.settings.securityCodeFault.clear();
  struct stat st{};
  if (::lstat("dontread.dta", &st) != 0 && errno == ENOENT) {
    Notice(prog, "NO SECURITY CODE FOUND...Use default value `736' for editing...", 5);
    prog.settings.securityCode.clear();
    return;
  }
  // The default code is for a folder that has never had one. A code file that is there but
  // cannot be read (no permission, a folder, a device or a broken link in its place) must not
  // open editing to anyone who knows the default.
  std::string why;
  if (!ReadValues("dontread.dta", values, &why)) {
    prog.settings.securityCode.clear();
    prog.settings.securityCodeFault = why.empty() ? "unreadable" : why;
    Notice(prog, SecurityCodeFaultText(prog.settings), 5);
    return;
  }
  // A value that is neither a digest of the program's own forms nor a plain code is a damaged
  // code file: editing stays closed, as for one that cannot be read.
  std::string code = FirstValue(values);
  std::string problem = StoredCodeProblem(code);
  if (!problem.empty()) {
    prog.settings.securityCode.clear();
    prog.settings.securityCodeFault = problem;
    Notice(prog, SecurityCodeFaultText(prog.settings), 5);
    return;
  }
  // An empty code means the default, without a message.
  prog.settings.securityCode = code;
}

void LoadPageSizeFile(Program& prog) {
  std::vector<std::string> values;
  if (!ReadValues("pagesize.dat", values)) return;
  Settings& s = prog.settings;
  if (!values.empty()) s.formsLength = static_cast<int>(RoundToInteger(NumberValue(values[0])));
  if (values.size() > 1) s.laserFlag = RoundToInteger(NumberValue(values[1])) != 0 ? -1 : 0;
  if (s.formsLength <= 0) s.formsLength = 66;
}

void LoadClosingRemarkFile(Program& prog) {
  std::vector<std::string> values;
  if (!ReadValues("closing.dat", values)) {
    Notice(prog, "No Invoice closing remark found - Default will be utilized...", 3);
    prog.settings.closingRemark.clear();
    return;
  }
  prog.settings.closingRemark = FirstValue(values);
}

void LoadColourFile(Program& prog) {
  Settings& s = prog.settings;
  std::vector<std::string> values;
  if (!ReadValues("colordef.dat", values)) {
    s.backgroundAttr = 9;
    Notice(prog, "No color preference - Default will be utilized...", 3);
    Pause(prog.con, 1);
  } else {
    long v = RoundToInteger(NumberValue(FirstValue(values)));
    // A value no dialog could have written falls back to the default.
    s.backgroundAttr = v >= 1 && v <= 255 ? static_cast<int>(v) : 9;
  }
  if (VideoMode(prog.con) == kMonoTextMode) s.backgroundAttr = 7;
}

void LoadCompanyHeaderFile(Program& prog) {
  std::vector<std::string> values;
  bool found = ReadValues("cohead.dta", values);
  if (found) prog.settings.companyHeader = values;
  // A header of blank lines (the dialog left with Esc the first time) is no header either:
  // the question comes back at every start until the business has a name on its invoices.
  bool blank = true;
  for (const std::string& line : values) blank = blank && Trim(line).empty();
  if (!found || blank) {
    Notice(prog, " No Company Header found ", 2);
    RunCompanyHeaderDialog(prog);
  }
}

void LoadTaxRateFile(Program& prog) {
  std::vector<std::string> values;
  if (!ReadValues("taxdef.dat", values)) {
    Notice(prog, "No Tax Rate - Default 0.00% will be utilized...", 2);
    prog.settings.defaultTaxRate = "0.00";
    return;
  }
  prog.settings.defaultTaxRate = FirstValue(values);
}

void LoadFieldLabelsFile(Program& prog) {
  std::vector<std::string> values;
  if (!ReadValues("custom.dta", values)) return;
  for (size_t i = 0; i < values.size() && i < prog.settings.labels.size(); ++i)
    prog.settings.labels[i] = values[i];
}

bool SaveCompanyHeaderFile(const Settings& s) {
  std::vector<std::string> lines = s.companyHeader;
  lines.resize(4);
  return WriteValues("cohead.dta", lines);
}

bool SaveFieldLabelsFile(const Settings& s) {
  return WriteValues("custom.dta", std::vector<std::string>(s.labels.begin(), s.labels.end()));
}

bool SaveSecurityCodeFile(const Settings& s) { return WriteValues("dontread.dta", {s.securityCode}); }

bool SavePageSizeFile(const Settings& s) {
  std::string line = QuotedLineText(
      {NumberTextTrimmed(s.formsLength), NumberTextTrimmed(s.laserFlag)});
  return WriteFileAtomic("pagesize.dat", line);
}

bool SaveClosingRemarkFile(const Settings& s) { return WriteValues("closing.dat", {s.closingRemark}); }

bool SaveColourFile(const Settings& s) {
  return WriteValues("colordef.dat", {NumberTextTrimmed(s.backgroundAttr)});
}

bool SaveTaxRateFile(const Settings& s) { return WriteValues("taxdef.dat", {s.defaultTaxRate}); }
