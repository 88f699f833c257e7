// nameindx.dat as start-up loads it over a sound record.dta: whatever the saved index holds,
// positions 1..top end naming each record once, and a new customer never goes into a record
// in use. Input: byte 0 the top record number (1-16), byte 1 which of those records are
// vacant (bit n: record n + 1); the rest is nameindx.dat.
#include "console/files.h"
#include "customers/screens/dbscreens.h"
#include "customers/store/custdb.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  FreshDataFolder();
  const int top = 1 + data[0] % 16;
  std::string records;
  for (int n = 1; n <= top; ++n) {
    CustomerRecord rec = n <= 8 && (data[1] >> (n - 1)) & 1 ? VacantRecord() : BlankRecord();
    if (Field(rec, 2) != "~") {
      Field(rec, 1) = std::to_string(100 + n);
      Field(rec, 2) = std::string(1, static_cast<char>('A' + n)) + "CUSTOMER";
    }
    records += PackRecord(rec);
  }
  PutFile(kRecordFile, records);
  PutFile(kTopRecordFile, "\"" + std::to_string(top) + "\"\"0\"\r\n");
  PutFile(kIndexFile, AsBytes(data + 2, size - 2));

  CustomerDb& db = FreshDb(32);
  Console con;
  ScriptedTerminal term;
  UseScript(con, term);
  try {
    LoadTopRecord(con, db);
    StartNameIndex(con, db, nullptr);
    Require(!FileExists(kIndexFile), "nameindx.dat left behind after loading");
    std::vector<char> seen(static_cast<size_t>(db.top) + 1, 0);
    for (int p = 1; p <= db.top; ++p) {
      int r = db.index[static_cast<size_t>(p)].record;
      Require(r >= 1 && r <= db.top && !seen[static_cast<size_t>(r)],
              "positions 1..top do not name each record once");
      seen[static_cast<size_t>(r)] = 1;
    }
    int free = ChooseFreeRecord(con, db);
    if (free >= 1 && free <= db.top) {
      std::string bytes;
      Require(ReadAt(kRecordFile, static_cast<int64_t>(free - 1) * kRecordBytes, kRecordBytes,
                     bytes),
              "the free record cannot be read");
      Require(IsVacantRecordBytes(bytes), "a new customer would overwrite a record in use");
    }
    Require(SaveIndex(con, db), "the index could not be saved");
    std::string saved;
    Require(ReadWholeFile(kIndexFile, saved) &&
                saved.size() == static_cast<size_t>(db.top) * kIndexEntryBytes,
            "the saved index is not top entries long");
  } catch (const ScriptEnded&) {
  }
  return 0;
}
