// toprec.dta, the counters: read alone and at start-up beside a record.dta of three records
// (the second vacant). The counters end within their ranges and survive a save and a read.
#include <climits>

#include "customers/screens/dbscreens.h"
#include "customers/store/custdb.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshDataFolder();
  PutFile(kTopRecordFile, AsBytes(data, size));
  std::string records;
  for (int n = 1; n <= 3; ++n) {
    CustomerRecord rec = n == 2 ? VacantRecord() : BlankRecord();
    if (n != 2) Field(rec, 2) = "NAME " + std::to_string(n);
    records += PackRecord(rec);
  }
  PutFile(kRecordFile, records);

  CustomerDb& db = FreshDb(8);
  ReadTopRecord(db);
  Require(db.top >= 0 && db.top <= kMaxRecords, "top record number out of range");
  Require(db.lastInvoice >= 0, "negative invoice counter");
  Console con;
  ScriptedTerminal term;
  UseScript(con, term);
  try {
    LoadTopRecord(con, db);
    Require(db.top == 3, "the counters do not match the three records of record.dta");
    const int32_t invoice = db.lastInvoice;
    Require(SaveTopRecord(db).ok, "toprec.dta could not be saved");
    CustomerDb& again = FreshDb(8, 1);
    Require(ReadTopRecord(again) && again.top == 3 && again.lastInvoice == invoice,
            "toprec.dta does not read back as saved");
  } catch (const ScriptEnded&) {
  }
  return 0;
}
