// record.dta held whole in memory, for a walk that takes the records out of their order (the
// sorted listings, the invoices' export): one sequential read of the file, then each record
// from memory instead of one open, read and close of the file per record.
#pragma once
#include <string>
#include <string_view>

#include "customers/store/record.h"

struct RecordFileImage {
  std::string bytes;  // the whole records of the file as it was read
  int records = 0;    // whole records held
};

// Reads the file; false, with "path: reason" in error, when it cannot be read. A missing file
// is an empty one.
[[nodiscard]] bool ReadRecordFileImage(RecordFileImage& image, std::string& error,
                                       const std::string& path = kRecordFile);
// Record n's 768 bytes as ReadRecordBytes gives them: blanks, and inFile false, for a record
// the file did not hold whole.
std::string_view RecordBytesOfImage(const RecordFileImage& image, int n, bool& inFile);
