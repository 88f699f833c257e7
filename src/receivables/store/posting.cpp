/*
 * Records payments and debits on an invoice, derives their ledger entries and spreads a batch
 * credit over open balances. LedgerEntryFor reads the transaction back from the invoice, so
 * AddTransaction must come first, and the invoice's total and sums must already be the ones the
 * shares are to be taken from.
 */
#include "receivables/store/posting.h"

#include <algorithm>

#include "console/format.h"
#include "receivables/store/shares.h"

bool HasRoomForTransaction(const Invoice& inv) {
  return inv.transactionCount >= 0 && inv.transactionCount < kMaxTransactions;
}

bool AddTransaction(Invoice& inv, const Transaction& t) {
  if (!HasRoomForTransaction(inv)) return false;
  inv.transactions[static_cast<size_t>(inv.transactionCount)] = t;
  ++inv.transactionCount;
  inv.transactionCountText = std::to_string(inv.transactionCount);
  return true;
}

LedgerEntry LedgerEntryFor(const Invoice& inv, int k, const CustomerRecord& rec, int record) {
  // k counts from 1; the clamp keeps the index inside the list even for 0 or a number past the
  // maximum.
  const Transaction& t = inv.transactions[static_cast<size_t>(std::clamp(k, 1, kMaxTransactions) - 1)];
  LedgerShares sh = ComputeLedgerShares(NumberValue(t.amount), NumberValue(inv.totalText),
                                        inv.sums.nonTaxable, inv.sums.salesTax,
                                        NumberValue(Field(rec, 20)));
  LedgerEntry e;
  e.date = t.date;
  e.account = Field(rec, 2);
  e.amount = t.amount;
  e.method = t.method;
  e.invoice = inv.numberText;
  e.record = std::to_string(record);
  e.nonTaxable = ShareText(sh.nonTaxable);
  e.taxable = ShareText(sh.taxable);
  e.tax = ShareText(sh.tax);
  return e;
}

// 0.05f is slightly above 0.05 as a double, so a balance of exactly 0.05 is not open.
bool IsOpenForBatch(double balance) { return balance > static_cast<double>(0.05f); }

bool CreditRemains(double remaining) { return static_cast<float>(remaining) > 0.01f; }

double BatchPaymentFor(double balance, double& remaining) {
  if (!IsOpenForBatch(balance)) return 0;
  // A credit of 100.00 against balances of 40.00 and 80.00 pays 40.00, then the remaining 60.00,
  // and leaves 0.
  double p = balance >= remaining ? remaining : balance;
  p = RoundToPlaces(p, 2);
  remaining = RoundToPlaces(remaining - p, 2);
  return p;
}

Transaction BatchTransaction(double payment, const std::string& date, const std::string& method) {
  return Transaction{"P", NumberTextTrimmed(payment), date, method + "/batch pymt."};
}
