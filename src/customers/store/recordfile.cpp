#include "customers/store/recordfile.h"

#include <filesystem>

#include "console/files.h"
#include "customers/store/custdb.h"

bool ReadRecordFileImage(RecordFileImage& image, std::string& error, const std::string& path) {
  image = RecordFileImage{};
  error.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return true;
  std::string reason;
  if (!ReadWholeFile(path, image.bytes, static_cast<size_t>(kMaxRecords) * kRecordBytes,
                     &reason)) {
    error = path + ": " + (reason.empty() ? "cannot be read" : reason);
    image.bytes.clear();
    return false;
  }
  image.records = static_cast<int>(image.bytes.size() / kRecordBytes);
  image.bytes.resize(static_cast<size_t>(image.records) * kRecordBytes);
  return true;
}

std::string_view RecordBytesOfImage(const RecordFileImage& image, int n, bool& inFile) {
  static const std::string blanks(kRecordBytes, ' ');
  inFile = n >= 1 && n <= image.records;
  if (!inFile) return blanks;
  return std::string_view(image.bytes).substr(static_cast<size_t>(n - 1) * kRecordBytes,
                                              kRecordBytes);
}
