// The seven settings files as start-up loads them. Input: byte 0 chooses the file, the rest
// is its contents. After the load the settings are used as the screens use them, and a file
// saved from what was loaded loads again to the same settings.
#include <functional>

#include "console/files.h"
#include "fuzz_support.h"
#include "app/mainmenu.h"
#include "app/program.h"
#include "console/securitycode.h"
#include "app/settingsfiles.h"

namespace {
struct SettingsFile {
  const char* name;
  void (*load)(Program&);
  bool (*save)(const Settings&);
};

const SettingsFile kFiles[] = {
    {"cohead.dta", LoadCompanyHeaderFile, SaveCompanyHeaderFile},
    {"custom.dta", LoadFieldLabelsFile, SaveFieldLabelsFile},
    {"dontread.dta", LoadSecurityCodeFile, SaveSecurityCodeFile},
    {"pagesize.dat", LoadPageSizeFile, SavePageSizeFile},
    {"colordef.dat", LoadColourFile, SaveColourFile},
    {"taxdef.dat", LoadTaxRateFile, SaveTaxRateFile},
    {"closing.dat", LoadClosingRemarkFile, SaveClosingRemarkFile},
};

void Load(Program& prog, const SettingsFile& f, ScriptedTerminal& term) {
  UseScript(prog.con, term);
  prog.settings = Settings{};
  prog.settings.labels = BuiltInFieldLabels();
  try {
    f.load(prog);
  } catch (const ScriptEnded&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FreshDataFolder();
  const SettingsFile& f = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
  PutFile(f.name, AsBytes(data + 1, size - 1));

  ScriptedTerminal term;
  static Program prog;
  Load(prog, f, term);
  const Settings& s = prog.settings;
  Require(s.formsLength > 0, "forms length not positive");
  Require(s.backgroundAttr >= 1 && s.backgroundAttr <= 255, "background colour out of range");
  Require(s.laserFlag == 0 || s.laserFlag == -1, "laser-printer flag neither 0 nor -1");
  SecurityCodeMatches(prog.settings, "736");
  MainMenuTable(prog);
  PutTextAt(prog.con, s.closingRemark, 1, 1, 7);

  const Settings loaded = s;
  if (!f.save(loaded)) return 0;
  static Program again;
  Load(again, f, term);
  std::string first;
  Require(ReadWholeFile(f.name, first), "a saved settings file cannot be read");
  Require(f.save(again.settings), "a settings file could not be saved twice");
  std::string second;
  Require(ReadWholeFile(f.name, second), "a saved settings file cannot be read");
  Require(first == second, "a saved settings file does not load back to the same settings");
  return 0;
}
