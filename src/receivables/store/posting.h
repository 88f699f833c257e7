// What a payment or debit does to the invoice in hand, and the ledger entry it leaves: the
// transaction list with its count, and the entry with the shares taken from the invoice as
// just stored. The batch payment's arithmetic: which slots are open to it and how the credit
// is spread.
#pragma once
#include <string>

#include "customers/store/record.h"
#include "invoicing/store/invoice.h"
#include "receivables/store/monthfile.h"

// True while the invoice has room for one more transaction (it holds at most 25).
bool HasRoomForTransaction(const Invoice& inv);
// Adds the transaction at the end of the list; the count and its text go up by one. Nothing
// happens, and false is returned, when the list is full.
bool AddTransaction(Invoice& inv, const Transaction& t);

// The ledger entry of transaction k (1..count) of the invoice as stored for the customer of
// record `record`: the shares from the invoice's stored total, non-taxable sum and sales tax
// and the customer's TAX RATE.
LedgerEntry LedgerEntryFor(const Invoice& inv, int k, const CustomerRecord& rec, int record);

// ---- Batch payment -----------------------------------------------------------------------
// A slot is open to a batch payment when its balance is above 0.05 (held in single precision).
bool IsOpenForBatch(double balance);
// The batch walk goes on while the credit left is above 0.01 (in single precision).
bool CreditRemains(double remaining);
// The payment a slot of balance b gets from the credit left (which goes down by it, kept to
// whole cents so that no amount text ever carries a binary remainder): the whole balance,
// or all that is left when that is less. 0 for a slot that is not open.
double BatchPaymentFor(double balance, double& remaining);
// The payment's transaction: type "P", the amount's number text, the date as typed, the
// method with "/batch pymt." after it.
Transaction BatchTransaction(double payment, const std::string& date, const std::string& method);
