// The invoice a customer pays from, beside the printed invoice of the shop (which is a work
// order and stays as it is): the title, the company header, the invoice number and date, whom
// it is billed to, the lines and charges, the sums and the tax, every payment and debit posted
// on it and the balance due, the terms and the closing remark. No field of the job card
// (trans. type, dept. codes, manuf/type, ID#/PO#, problem, est. amount, record number) is on it.
#pragma once
#include <string>
#include <vector>

#include "customers/store/record.h"
#include "invoicing/store/invoice.h"

// What the customer's invoice takes besides the invoice and its customer record.
struct CustomerInvoiceParts {
  std::vector<std::string> companyHeader;  // the header lines of cohead.dta
  std::string closingRemark;               // closing.dat; empty: the built-in remark
  std::string terms;                       // empty: no terms line
  std::string dueDate;                     // empty: no due date
};

// The days of a terms text of the form "Net N" (any case, blanks around the words allowed):
// N, or -1 when the text has another form.
int NetTermsDays(const std::string& terms);

// The figures of the invoice as the customer's invoice prints them: each payment or debit as
// it acts on the balance (a payment lowers it, a debit raises it), rounded to cents, and the
// total and the balance due as the invoice's sums hold them. The balance due is the total plus
// the effects, to the cent.
struct CustomerInvoiceFigures {
  double subtotal = 0, salesTax = 0, total = 0, balanceDue = 0;
  double taxRate = 0;          // the customer's TAX RATE as a number (.06 for 6%)
  std::vector<double> effects;  // one for each transaction, in order
};
// The sums of the invoice with the tax rate of its customer record (field 20), as the invoice
// screens compute them when the invoice is read.
CustomerInvoiceFigures CustomerInvoiceFiguresOf(const Invoice& inv, const CustomerRecord& rec);

// The lines of the customer's invoice, in code page 437 as the data files hold it, each at
// most 80 characters, without line ends or trailing blanks. rec is the customer record the
// invoice is filed under, as ReadRecordInto gives it.
std::vector<std::string> CustomerInvoiceLines(const Invoice& inv, const CustomerRecord& rec,
                                              const CustomerInvoiceParts& parts);
