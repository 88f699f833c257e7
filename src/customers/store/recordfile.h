// record.dta held whole in memory, for a walk that takes the records out of their order (the
// sorted listings): the file's pages are mapped once, as the page cache holds them, and each
// record is taken from there instead of one open, read and close of the file per record. Where
// the file cannot be mapped (not a plain file, empty, or with writes still held by an open unit
// of the journal) it is read once, front to back. Nothing is written through the mapping. The
// folder's lock keeps every other Quillon from changing the file while it is mapped, and the
// program itself never shortens record.dta during a walk; a program outside that shortened it
// under a running listing would stop this one (SIGBUS), with nothing written.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "customers/store/record.h"

struct RecordFileImage {
  RecordFileImage() = default;
  ~RecordFileImage();  // the mapping given back
  RecordFileImage(const RecordFileImage&) = delete;
  RecordFileImage& operator=(const RecordFileImage&) = delete;

  std::string_view bytes;  // the whole records of the file as it was read
  int records = 0;         // whole records held
  // Where the bytes are: the file's pages mapped, or a copy read into `read`.
  void* mapped = nullptr;
  size_t mappedBytes = 0;
  std::string read;
};

// Reads the file; false, with "path: reason" in error, when it cannot be read. A missing file
// is an empty one.
[[nodiscard]] bool ReadRecordFileImage(RecordFileImage& image, std::string& error,
                                       const std::string& path = kRecordFile);
// Record n's 768 bytes as ReadRecordBytes gives them: blanks, and inFile false, for a record
// the file did not hold whole.
std::string_view RecordBytesOfImage(const RecordFileImage& image, int n, bool& inFile);
