// Credit.act: the overpayments of batch payments, for the office to settle by hand. Nothing
// reads the file back. Each overpayment is six lines, each its text, a CR and then CR LF:
// an empty line, the payment date as typed, the ACCOUNT # and NAME fields of the last
// customer record read (as held in memory), the account number as typed, and the credit left.
#pragma once
#include <string>

extern const char* const kCreditFile;  // "Credit.act"

struct Overpayment {
  std::string date;           // the payment date as typed
  std::string accountField;   // record field 2 of the last record read ("" when none matched)
  std::string nameField;      // record field 3 of that record
  std::string typedAccount;   // the account number as typed
  double remaining = 0;       // the credit left over, already rounded to cents
};

std::string OverpaymentText(const Overpayment& o);
// Appends the record to Credit.act; false with the reason when it cannot be written whole.
[[nodiscard]] bool AppendOverpayment(const Overpayment& o, std::string* reason);
