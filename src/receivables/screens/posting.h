// Posting a payment or a debit against the invoice in hand, and the batch payment that
// spreads one cheque over the open invoices of an account number.
#pragma once
#include "invoicing/screens/desk.h"

// The posting screen of the Invoice and Accts menus: the type, amount, date and method or
// reason of one transaction, the confirmation, then the invoice and its customer record
// stored and the ledger entry appended. Returns to the menu in every case.
void PostPayment(InvoiceDesk d);

// "Credit by Customer Acct#": one payment for an account number posted over its open
// invoices, slot A first within each record in the order of the sorted index; a credit left
// over is printed and kept in Credit.act. Several accounts can be credited in turn.
void CreditByAccount(InvoiceDesk d);
