// `quillon check`: reads every data file of the folder and says where the books disagree with
// themselves. It only reads: it takes no lock, writes nothing and never waits on a file (the
// files are opened as the program opens them, without waiting, regular files only), so it may
// run beside the screens or on a copy of a folder.
//
// What it compares, each with the readers the program itself uses:
//   - each invoice slot of a customer record (date, total, balance due, sales tax) against the
//     invoice in its group file, and the record the invoice is filed under;
//   - every invoice of the group files: in exactly one slot, its lines and charges adding up
//     to its sub-total, sub-total and sales tax to its total (to the cent), its amount paid
//     to its payments and debits, and those to the entries of the month files;
//   - the month files' entries naming invoices that exist, and ending with a whole entry;
//   - record.dta and STOCK.DAT holding whole records;
//   - a journal (quillon.jnl) or a temporary of an interrupted whole-file write left behind.
// An invoice of a deleted customer (its record vacant) sits in no slot by design: that is
// not a disagreement.
#pragma once
#include <string>
#include <vector>

// One line for each disagreement among the data files of the current folder, in a fixed
// order (files that cannot be read or are torn, group files, slots, invoices, month files,
// left-overs); empty when the books agree.
std::vector<std::string> CheckDataFolder();

// `quillon check [--data DIR]`: prints the lines and a count line. Exit status 0 when the
// books agree, 1 when anything disagrees or the folder cannot be used, 2 with `usage` set for
// words it does not understand. dataDir is the folder a --data before the command named ("":
// none); the folder the program was in is the current one again afterwards.
int RunCheckCommand(const std::string& dataDir, const std::vector<std::string>& args,
                    std::string& usage);
