/*
 * Supplies the built-in label table and looks up labels by number in the settings passed in, not
 * in that table.
 */
#include "console/settings.h"

const std::array<std::string, kFieldLabelCount>& BuiltInFieldLabels() {
  // Position is the label's number less one: " X-SEARCH:     " stands at index 20 and is label 21,
  // so an insertion would renumber all that follow.
  static const std::array<std::string, kFieldLabelCount> labels = {
      // Customer fields 1-20.
      "         DATE: ", "   ACCOUNT # : ", "NAME/Last,1st: ", " COMPANY NAME: ",
      "      ADDRESS: ", "  CITY,ST,ZIP: ", "  TELEPHONE/s: ", "   TRANS.TYPE: ",
      "   DEPT.CODES: ", "   MANUF/TYPE: ", "    ID#/PO#/s: ", "      PROBLEM: ",
      "     EST.AMT.: ", "   EST.STATUS: ", "     PROPOSED: ", "       ACTION: ",
      " TRANS.STATUS: ", "      REMARKS: ", " TAX EXEMPT #: ", "     TAX RATE: ",
      // The two search choices.
      " X-SEARCH:     ", " ALL FIELDS:   ",
      // Invoice header fields 1-19.
      " DATE:  ", "     NAME: ", " COMPANY NAME: ", "      ADDRESS: ", " CITY,ST,ZIP: ",
      "OTHER CHGS AMT.", " DESCRIPTION: ", " AMOUNT. $", " DESCRIPTION: ", " AMOUNT. $",
      " DESCRIPTION: ", " AMOUNT. $", " DESCRIPTION: ", " AMOUNT. $", " DESCRIPTION: ",
      " AMOUNT. $", " REMARKS: ", " REMARKS: ", " REMARKS: ",
      // The captions of the non-code and code-item totals.
      "Non-code Items ", "     Code-Items "};
  return labels;
}

const std::string& FieldLabel(const Settings& s, int n) {
  // Static, so the reference returned for a number outside 1-43 stays valid after the call.
  static const std::string empty;
  if (n < 1 || n > kFieldLabelCount) return empty;
  // The reference points into s and must not outlive it.
  return s.labels[static_cast<size_t>(n - 1)];
}
