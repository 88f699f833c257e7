// The customer store as the screens use it: each operation with the notices it shows while it
// works, and its failures shown as messages (the file and the system's reason included) that
// wait for a key.
#pragma once
#include <functional>

#include "console/datafolder.h"
#include "console/screen.h"
#include "customers/store/custdb.h"
#include "customers/store/dbstartup.h"

// " Error - ... " centred on row 14 in black on white, the file and the reason on row 16, the
// error sound, then the press-any-key wait.
void ShowStoreFailure(Console& c, const std::string& message, const StoreResult& failure);

// When a read of record.dta failed (db.readFault): " Error - record.dta cannot be read. " with
// the reason, the error sound and the press-any-key wait; the fault is then cleared. True when
// there was one to show.
bool ShowReadFault(Console& c, CustomerDb& db);

// Clears the screen, shows " Writing record to disk " and writes the current record. A record
// that cannot be written shows " Error - the record could not be written to disk. "; counters
// that cannot be saved after it show their own error. True when the record is on disk.
bool WriteRecordOnScreen(Console& c, CustomerDb& db);
// Shows "Searching for free space... Please Wait...", finds the record a new customer goes
// into (db.current) and clears the screen; when the data base is full shows
// "ALL " capacity " RECORDS ARE FULL" and waits for a key, and when a record could not be
// read to make sure it is free, shows that failure. Returns db.current (0: none chosen).
int ChooseFreeRecord(Console& c, CustomerDb& db);
// Deletes the current record: "INDEX # " position " ~  Deleted.", the writing notice, then
// "RECORD " n " DELETED" for a second. False (nothing shown) for a record number outside
// 1..top, and false after a record write that failed.
bool DeleteRecordOnScreen(Console& c, CustomerDb& db);

// ---- Start-up and exit --------------------------------------------------------------------
// Shows " Now Reading Customer Index From Disk... Please Wait. " and loads nameindx.dat.
void LoadIndex(Console& c, CustomerDb& db);
// Shows " Now Storing Customer Index to Disk... Please Wait. " and saves the index, then
// "Done" or "Not saved - it will be rebuilt at the next start."
bool SaveIndex(Console& c, CustomerDb& db);
// Shows the record count and recomputes the index from record.dta.
void RebuildIndex(Console& c, CustomerDb& db);
// Reads toprec.dta and puts it right from the data files when it lags behind them; a
// recovery shows " Record and invoice counters recovered from the data files. " for 3 s.
void LoadTopRecord(Console& c, CustomerDb& db, const FolderListing* invoiceFolder = nullptr,
                   InvoiceLook look = InvoiceLook::kWholeFolder);
// Start-up of the name index: marks the entries vacant; an empty data base shows
// " NO RECORDS CURRENTLY INDEXED... " for 1 s; otherwise runs beforeLoad (may be empty), then
// loads and deletes nameindx.dat, or, when it is missing, shows " Customer Index Does Not
// Exist. " and rebuilds the index. The top record number ends within the capacity.
void StartNameIndex(Console& c, CustomerDb& db, const std::function<void()>& beforeLoad);
// Exit and hand-over to the companion program: saves toprec.dta, shows " Saving Customer
// Index to Disk...Please Wait. " and saves the name index.
void SaveCustomerBase(Console& c, CustomerDb& db);
