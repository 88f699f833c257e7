// The notices of the invoice screens.
#pragma once
#include <string>

#include "console/screen.h"
#include "invoicing/store/groupfile.h"

// " Press Any Key To Continue... " at row 20, column 25 in blinking light green, until a key
// or a click.
void WaitAnyKeyRow20(Console& c);
// No customer record is current: the error sound, the notice at row 18 and the wait.
void ShowMustLookUp(Console& c);
// No invoice of the current record is in hand: the error sound, "Must read an invoice prior
// to editing that invoice." at row 18 and the wait.
void ShowMustReadInvoice(Console& c);
// A group file that could not be written: the error sound, the file and the reason, the wait.
void ShowInvoiceStoreFailure(Console& c, const InvoiceStoreResult& r);
// An invoice whose block holds more lines than an invoice has room for.
void ShowInvoiceDamaged(Console& c, int32_t number, const std::string& path);
// An invoice read through a slot of one record that another record owns: it is not read.
void ShowInvoiceOfAnotherRecord(Console& c, int32_t number, const std::string& ownerText,
                                int record, char slotLetter);
