// The seven settings files: each loaded at its place in start-up (with its notice when it is
// missing) and rewritten whole by its Utils dialog. Every file holds quoted values, one to a
// line; texts cannot hold a double quote there, so character 127 stands in for one.
#pragma once
#include <string>
#include <vector>

#include "app/program.h"

// Start-up loads.
void LoadSecurityCodeFile(Program& prog);   // dontread.dta
void LoadPageSizeFile(Program& prog);       // pagesize.dat
void LoadClosingRemarkFile(Program& prog);  // closing.dat
void LoadColourFile(Program& prog);         // colordef.dat
void LoadCompanyHeaderFile(Program& prog);  // cohead.dta (runs the header dialog when missing)
void LoadTaxRateFile(Program& prog);        // taxdef.dat
void LoadFieldLabelsFile(Program& prog);    // custom.dta

// The values of a settings file as the loads read them, without their notices (character 127
// turned back into a double quote); false when the file is missing or cannot be read.
bool ReadSettingsValues(const std::string& file, std::vector<std::string>& values);

// Writers: each replaces its file whole; false when it could not be written.
[[nodiscard]] bool SaveCompanyHeaderFile(const Settings& s);
[[nodiscard]] bool SaveFieldLabelsFile(const Settings& s);
[[nodiscard]] bool SaveSecurityCodeFile(const Settings& s);
[[nodiscard]] bool SavePageSizeFile(const Settings& s);
[[nodiscard]] bool SaveClosingRemarkFile(const Settings& s);
[[nodiscard]] bool SaveColourFile(const Settings& s);
[[nodiscard]] bool SaveTaxRateFile(const Settings& s);
