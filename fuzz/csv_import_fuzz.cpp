// CSV import: any bytes as the file to import. The reader never fails loudly, every row it
// gives back is written and read again unchanged, and an import either takes every row (each
// one a whole 768-byte record after the top record) or writes nothing at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/csvio.h"
#include "console/csv.h"
#include "console/files.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = AsBytes(data, size);
  CsvParse p = ParseCsv(text);
  if (p.ok) {
    for (const CsvRecord& row : p.rows) {
      if (row.values.size() == 1 && row.values[0].empty()) continue;  // an empty line
      CsvParse back = ParseCsv(CsvRowText(row.values));
      Require(back.ok && back.rows.size() == 1 && back.rows[0].values == row.values,
              "a row does not read back as written");
    }
  }

  FreshDataFolder();
  CustomerRecord one = BlankRecord();
  Field(one, 3) = "FIRST,CUSTOMER";
  const std::string before = PackRecord(one);
  PutFile(kRecordFile, before);
  PutFile(kTopRecordFile, "\"1\"\"100000\"\r\n");
  ImportReport r = ImportCustomersCsv(text, false);
  std::string after;
  Require(ReadWholeFile(kRecordFile, after), "record.dta cannot be read back");
  if (!r.ok) {
    Require(after == before, "a refused import changed record.dta");
  } else {
    Require(after.size() == before.size() + static_cast<size_t>(r.imported) * kRecordBytes,
            "the import did not append whole records");
    Require(after.compare(0, before.size(), before) == 0, "the import changed the records in use");
  }
  return 0;
}
