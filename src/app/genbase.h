// A made-up base of any size, for measuring the whole-file jobs on (`quillon_genbase`, and the
// benchmarks): customer records with their name index and counters, invoices in their group
// files with their summaries in the records' slots, one account whose records hold a given
// number of open invoices (for the batch payment), the stock file, and payments with their
// entries in three month files. Everything is written with the stores' own record, block and
// entry writers, with the demonstration business's settings files; the data files depend only on
// the options, never on the day they are made.
#pragma once
#include <string>

struct GenBaseOptions {
  int records = 1000;          // customer records, 1..32 767
  int stockItems = -1;         // items of STOCK.DAT; -1: as many as records
  int batchInvoices = 1000;    // open invoices on the batch account (four to a record)
  std::string batchAccount = "77777";  // the account number of those records
};

// What was made, for the caller to drive its jobs with.
struct GenBaseSummary {
  bool ok = false;
  std::string error;          // the file and why, when not ok
  int records = 0;
  int invoices = 0;           // invoices filed, the batch account's included
  int groupFiles = 0;
  int stockItems = 0;
  int openInvoices = 0;       // open invoices of every record
  int batchRecords = 0;       // records of the batch account
  double batchBalance = 0;    // the sum of their open balances, to the cent
  std::string month;          // the busiest month file, as typed into the ledger ("01/95")
  std::string monthFile;      // its name ("0195.dat")
  int monthEntries = 0;       // entries in it
  int ledgerEntries = 0;      // entries in all month files
};

// Fills the folder (made when missing; it must hold no record.dta yet) with the base.
GenBaseSummary MakeGeneratedBase(const std::string& folder, const GenBaseOptions& options);
