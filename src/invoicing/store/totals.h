// The sums of an invoice and its sales tax.
#pragma once
#include <string>

#include "invoicing/store/invoice.h"

// The non-code part of the sums (other charges, non-code total, non-taxable sum of the
// marked amounts), each from 0; the taxable amount is 0 until the whole sums are computed.
void ComputeNonCodeSums(Invoice& inv);

// Computes every sum of inv.sums from the invoice and the customer's TAX RATE text, and sets
// the unit prices of the lines in use from their texts. Each extension (quantity x unit
// price) is held in single precision; marked amounts and marked lines are non-taxable; the
// sales tax and total are not rounded, the balance due is rounded to cents.
void ComputeInvoiceTotals(Invoice& inv, const std::string& taxRate);

// A line's quantity x unit price, in 8-byte floating point: the figure the code-item listing
// after adding shows.
double LineProduct(const CodeItem& item, double unitPrice);
// The extension of a line as the totals, the invoice summary and the printed invoice hold it:
// LineProduct in single precision. (For a half-cent price the two can differ by a cent on
// screen: 3 x 9.005 lists as 27.02 and sums as 27.01.)
float LineExtension(const CodeItem& item, double unitPrice);

// The number of lines counted by the totals and the listings: lines 1..count up to the first
// empty one.
int LinesInUse(const Invoice& inv);
