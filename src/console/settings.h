// The settings in force for the run: loaded from the seven settings files at start-up and
// changed through the Utils dialogs, which rewrite their file at once.
#pragma once
#include <array>
#include <string>
#include <vector>

constexpr int kFieldLabelCount = 43;

struct Settings {
  // The editing security code as stored: a "$id$salt$hash" digest, a plain code from an older
  // store, or empty while the default code (QUILLON_DEFAULT_CODE, "736") is in force.
  std::string securityCode;
  // Why dontread.dta, which exists, could not be read ("" when it was): no code matches then,
  // so editing stays closed rather than opening to the default code.
  std::string securityCodeFault;
  int formsLength = 66;  // printed lines per page
  int laserFlag = 0;     // -1: a laser printer, no page-length command
  bool menuSound = true;
  std::string printerDevice = "lpt1:";
  std::string closingRemark;
  int backgroundAttr = 9;
  std::vector<std::string> companyHeader;  // lines 1..n
  std::string defaultTaxRate;              // text such as "0.06"
  std::array<std::string, kFieldLabelCount> labels;  // field labels 1-43 (index 0 is label 1)
};

// The built-in field labels 1-43: customer fields 1-20, the X-SEARCH and ALL FIELDS choices,
// invoice header fields 1-19 and the two invoice total captions.
const std::array<std::string, kFieldLabelCount>& BuiltInFieldLabels();
// Label n (1-43) of the settings.
const std::string& FieldLabel(const Settings& s, int n);
