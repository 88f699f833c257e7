/*
 * Puts the customer store's operations on the screen: each step draws its notice, calls the store
 * function that does the disk work, and turns the returned StoreResult or RecordWrite into a
 * message. Failures pass through ShowStoreFailure, which waits for a key, so control returns only
 * after the user has answered. The CustomerDb handed in carries the shared state: the top record
 * number, the current record, the index and a pending read fault. At start-up the counters have to
 * be settled before the name index, because StartNameIndex decides by db.top whether there is
 * anything to load.
 */
#include "customers/screens/dbscreens.h"

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "customers/store/dbstartup.h"

namespace {
void ShowRecordFailure(Console& c, const StoreResult& failure) {
  // Writes that could not be put back leave the change in the journal: the next start makes it.
  ShowStoreFailure(c, failure.atNextStart ? " The record will be completed at the next start. "
                                          : " Error - the record could not be written to disk. ",
                   failure);
}

void ShowCountersFailure(Console& c, const StoreResult& failure) {
  ShowStoreFailure(c, " Error - the record counters could not be saved. ", failure);
}

// Ends with a flush so that the notice is visible before the caller starts the disk work.
void ShowWritingNotice(Console& c) {
  SetColour(c, kBlack, kBrightBlue);
  ClearScreen(c);
  SetColour(c, kBlack, kWhite);
  PrintAt(c, 12, 27, " Writing record to disk ");
  Flush(c);
}

void ShowCountersRecovered(Console& c, const CustomerDb& db) {
  ClearScreen(c);
  ShowCentred(c, " Record and invoice counters recovered from the data files. ", PrintAttribute(c),
              11);
  ShowCentred(c,
              " Top record # " + NumberItem(db.top) + " -  Last invoice # " +
                  NumberItem(db.lastInvoice),
              PrintAttribute(c), 13);
  Pause(c, 3);
}

// The index file is removed once loaded; one left behind would be loaded again after a run
// that ended without saving it.
void RemoveLoadedIndex(Console& c) {
  StoreResult removed = RemoveIndexFile();
  if (!removed) ShowStoreFailure(c, " Error - nameindx.dat could not be removed. ", removed);
}
}  // namespace

// The second line, with path and reason, appears only when the store gave a reason.
void ShowStoreFailure(Console& c, const std::string& message, const StoreResult& failure) {
  PlayEffect(c, 1);
  ShowCentred(c, message, kBlackOnWhite, 14);
  if (!failure.reason.empty())
    ShowCentred(c, " " + failure.path + ": " + failure.reason + " ", kBlackOnWhite, 16);
  PressAnyKey(c);
}

// Reports a pending read fault once: the fault is copied into a StoreResult and cleared before the
// message, so a second call returns false until another read fails.
bool ShowReadFault(Console& c, CustomerDb& db) {
  if (!db.readFault) return false;
  StoreResult failure;
  failure.ok = false;
  failure.path = db.readFault.path;
  failure.reason = db.readFault.reason;
  db.readFault = {};
  ShowStoreFailure(c, " Error - " + failure.path + " cannot be read. ", failure);
  return true;
}

// True means the record itself reached the disk. A failure to save the counters is shown but still
// returns true, so callers must not take true as proof that both were written.
bool WriteRecordOnScreen(Console& c, CustomerDb& db) {
  ShowWritingNotice(c);
  RecordWrite w = WriteRecord(db);
  if (!w.RecordOnDisk()) {
    ShowRecordFailure(c, w.record);
    return false;
  }
  if (!w.counters) ShowCountersFailure(c, w.counters);
  return true;
}

int ChooseFreeRecord(Console& c, CustomerDb& db) {
  PrintAt(c, 20, 11, "Searching for free space... Please Wait...");
  Flush(c);
  int n = FindFreeRecord(db);
  ClearScreen(c);
  // FindFreeRecord gives 0 both for a failed read and for a full data base. The read fault is
  // tested first, otherwise a disk error would be announced as "RECORDS ARE FULL".
  if (n == 0 && ShowReadFault(c, db)) return 0;
  if (n == 0) {
    SetForeground(c, kBlinking + kGreen);
    Locate(c, 20, 28);
    PlayEffect(c, 1);
    Print(c, "ALL " + NumberItem(db.capacity) + " RECORDS ARE FULL");
    Pause(c, 2);
    PressAnyKey(c);
    SetForeground(c, kBrightGreen);
  }
  return n;
}

bool DeleteRecordOnScreen(Console& c, CustomerDb& db) {
  if (!CanDeleteRecord(db)) return false;
  // The number and the index position are taken before the delete, since DeleteRecord changes the
  // index entry and the closing message still needs the number.
  const int n = db.current;
  ClearScreen(c);
  int pos = FindIndexPosition(db, n);
  if (pos > 0) PrintLine(c, "INDEX # " + NumberItem(pos) + "~  Deleted.");
  ShowWritingNotice(c);
  RecordWrite w = DeleteRecord(db);
  if (!w.RecordOnDisk()) {
    ShowRecordFailure(c, w.record);
    return false;
  }
  PrintAt(c, 20, 30, "RECORD " + NumberItem(n) + " DELETED");
  Pause(c, 1);
  if (!w.counters) ShowCountersFailure(c, w.counters);
  return true;
}

void LoadIndex(Console& c, CustomerDb& db) {
  PrintAt(c, 20, 13, " Now Reading Customer Index From Disk... Please Wait. ");
  Flush(c);
  LoadIndexFile(db);
}

bool SaveIndex(Console& c, CustomerDb& db) {
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  PrintAt(c, 16, 23, " Now Storing Customer Index to Disk... Please Wait. ");
  Flush(c);
  bool ok = static_cast<bool>(SaveIndexFile(db));
  Print(c, ok ? "Done" : "Not saved - it will be rebuilt at the next start.");
  Flush(c);
  return ok;
}

void RebuildIndex(Console& c, CustomerDb& db) {
  // Clamping comes first so that the count shown is the number of records the rebuild covers.
  ClampTopToCapacity(db);
  SetColour(c, kBlack, kWhite);
  PrintAt(c, 18, 21, "  Number of records in database:  " + NumberItem(db.top));
  SetColour(c, kWhite, kBlack);
  Flush(c);  // the count stays in view while the records are read
  RebuildIndexFromRecords(db);
}

void LoadTopRecord(Console& c, CustomerDb& db, const FolderListing* invoiceFolder,
                   InvoiceLook look) {
  // CheckCounters does the reading and correcting; the screen stays untouched when nothing was
  // recovered. A failed save is shown after the recovered values, which remain in db for this run.
  CounterCheck check = CheckCounters(db, invoiceFolder, look);
  if (!check.recovered) return;
  ShowCountersRecovered(c, db);
  if (!check.saved) ShowCountersFailure(c, check.saved);
}

void StartNameIndex(Console& c, CustomerDb& db, const std::function<void()>& beforeLoad) {
  MarkIndexVacant(db);
  if (db.top <= 0) {
    db.top = 0;
    ClearScreen(c);
    ShowCentred(c, " NO RECORDS CURRENTLY INDEXED... ", PrintAttribute(c), 12);
    Pause(c, 1);
    // An index saved from an empty base describes nothing; left behind it would be loaded
    // in place of a rebuild after records were added and the run then broken off.
    RemoveLoadedIndex(c);
    return;
  }
  // Calling an empty std::function throws, so the hook is tested first.
  if (beforeLoad) beforeLoad();
  if (IndexFilePresent()) {
    LoadIndex(c, db);
    // Removal follows the load, never precedes it, as the entries must be in memory before their
    // only saved copy goes.
    RemoveLoadedIndex(c);
  } else {
    ClearScreen(c);
    DrawStandardFrame(c);
    PrintAt(c, 12, 24, " Customer Index Does Not Exist. ");
    Pause(c, 1);
    RebuildIndex(c, db);
    ClearScreen(c);
    PrintAt(c, 12, 20, " Rebuilding Customer Index - Please Wait... ");
    Flush(c);
  }
  ClampTopToCapacity(db);
}

// The counters and the index are saved independently: a counters failure is shown and waits for a
// key, then the index is still written. Nothing is returned, so the caller learns of neither
// failure.
void SaveCustomerBase(Console& c, CustomerDb& db) {
  StoreResult counters = SaveTopRecord(db);
  if (!counters) ShowCountersFailure(c, counters);
  SetColour(c, kWhite, kBlack);
  PrintAt(c, 20, 10, " Saving Customer Index to Disk...Please Wait. ");
  Flush(c);
  (void)SaveIndex(c, db);  // SaveIndex says on the screen whether the index was saved
}
