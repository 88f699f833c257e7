// The printed invoice: every line and printer command of it, written into a print job.
#pragma once
#include <string>

#include "console/settings.h"
#include "customers/store/record.h"
#include "invoicing/store/invoice.h"
#include "print/printjob.h"

// What ends an invoice when no closing remark has been set.
inline const std::string kBuiltInClosing = "THANK YOU FOR YOUR VALUED PATRONAGE!";

// Prints the invoice as it stands, with the data of the customer record (its number is
// recordNumber), the company header, field labels, closing remark, forms length and laser
// flag of the settings, and the time of day timeText on each page header. The sales tax, the
// non-code total and the other charges are the invoice's sums as last computed; the code-item
// total is added up here. A 66-line form takes ten code items on page 1: the eleventh starts
// page 2 (at most two pages); a form of 55 lines or less never breaks.
void PrintInvoice(PrintJob& job, const Invoice& inv, const CustomerRecord& rec, int recordNumber,
                  const Settings& settings, const std::string& timeText);
