// record.dta as start-up meets it: the counters put right from the file, the name index
// rebuilt from the records, the free record chosen, every record read back.
// Input: byte 0 chooses whether toprec.dta exists (bit 7) and the capacity (bits 0-3), bytes
// 1-2 its top record number; the rest is record.dta.
#include <cstring>

#include "console/files.h"
#include "customers/screens/dbscreens.h"
#include "customers/store/custdb.h"
#include "fuzz_support.h"

namespace {
void CheckIndexRange(const CustomerDb& db) {
  std::vector<char> seen(static_cast<size_t>(db.top) + 1, 0);
  for (int p = 1; p <= db.top; ++p) {
    int r = db.index[static_cast<size_t>(p)].record;
    Require(r >= 1 && r <= db.top, "an index entry names a record outside 1..top");
    Require(!seen[static_cast<size_t>(r)], "two index entries name the same record");
    seen[static_cast<size_t>(r)] = 1;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  FreshDataFolder();
  const bool counters = (data[0] & 0x80) != 0;
  const int capacity = 1 + (data[0] & 0x0F);
  int16_t top;
  std::memcpy(&top, data + 1, 2);
  if (counters) PutFile(kTopRecordFile, "\"" + std::to_string(top) + "\"\"0\"\r\n");
  PutFile(kRecordFile, AsBytes(data + 3, size - 3));

  CustomerDb& db = FreshDb(capacity);
  Console con;
  ScriptedTerminal term;
  UseScript(con, term);
  try {
    LoadTopRecord(con, db);
    Require(db.top >= 0 && db.top <= WholeRecordsInFile(), "top beyond the records in the file");
    StartNameIndex(con, db, nullptr);
    Require(db.top >= 0 && db.top <= db.capacity, "top beyond the capacity");
    CheckIndexRange(db);
    for (int n = 1; n <= db.top; ++n) {
      db.current = static_cast<int16_t>(n);
      ReadRecord(db);
      Require(PackRecord(db.record).size() == static_cast<size_t>(kRecordBytes),
              "a record read back does not pack to 768 bytes");
    }
    int free = ChooseFreeRecord(con, db);
    Require(free >= 0 && free <= db.top + 1 && free <= db.capacity, "free record out of range");
    if (free >= 1 && free <= db.top) {
      std::string bytes;
      Require(ReadAt(kRecordFile, static_cast<int64_t>(free - 1) * kRecordBytes, kRecordBytes,
                     bytes),
              "the free record cannot be read");
      Require(IsVacantRecordBytes(bytes), "the free record holds a customer");
    }
  } catch (const ScriptEnded&) {
  }
  return 0;
}
