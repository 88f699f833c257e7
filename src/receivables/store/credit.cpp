#include "receivables/store/credit.h"

#include "console/files.h"
#include "console/format.h"

const char* const kCreditFile = "Credit.act";

namespace {
// A typed text holds no line ends, but a line of the record must never become two.
std::string OneLine(const std::string& s) {
  std::string out = s;
  for (char& ch : out)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return out + "\r\r\n";
}
}  // namespace

std::string OverpaymentText(const Overpayment& o) {
  return OneLine("") + OneLine(o.date) + OneLine(o.accountField) + OneLine(o.nameField) +
         OneLine(o.typedAccount) + OneLine(NumberTextTrimmed(o.remaining));
}

bool AppendOverpayment(const Overpayment& o, std::string* reason) {
  return AppendToFile(kCreditFile, OverpaymentText(o), reason);
}
