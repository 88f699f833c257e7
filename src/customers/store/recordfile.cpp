#include "customers/store/recordfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "console/files.h"
#include "console/journal.h"
#include "customers/store/custdb.h"

namespace {
constexpr size_t kMostBytes = static_cast<size_t>(kMaxRecords) * kRecordBytes;

void Release(RecordFileImage& image) {
  if (image.mapped) ::munmap(image.mapped, image.mappedBytes);
  image.mapped = nullptr;
  image.mappedBytes = 0;
  image.read.clear();
  image.bytes = {};
  image.records = 0;
}

// The whole records of a plain file mapped straight from the page cache, all pages at once
// (no copy is made, and no fresh memory is filled). False when the file is not one to map
// (not a plain file, a link, empty, or the mapping refused): it is then read as any file is.
bool MapWholeRecords(RecordFileImage& image, const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  bool mapped = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const size_t whole =
        std::min(static_cast<size_t>(st.st_size), kMostBytes) / kRecordBytes * kRecordBytes;
    void* at = whole == 0 ? MAP_FAILED
                          : ::mmap(nullptr, whole, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (at != MAP_FAILED) {
      image.mapped = at;
      image.mappedBytes = whole;
      image.bytes = std::string_view(static_cast<const char*>(at), whole);
      image.records = static_cast<int>(whole / kRecordBytes);
      mapped = true;
    }
  }
  ::close(fd);
  return mapped;
}
}  // namespace

RecordFileImage::~RecordFileImage() { Release(*this); }

bool ReadRecordFileImage(RecordFileImage& image, std::string& error, const std::string& path) {
  Release(image);
  error.clear();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return true;
  // Writes of an open unit of the journal are not in the file yet: such a file is read.
  if (!JournalHolds(path) && MapWholeRecords(image, path)) return true;
  std::string reason;
  if (!ReadWholeFile(path, image.read, kMostBytes, &reason)) {
    error = path + ": " + (reason.empty() ? "cannot be read" : reason);
    image.read.clear();
    return false;
  }
  image.records = static_cast<int>(image.read.size() / kRecordBytes);
  image.read.resize(static_cast<size_t>(image.records) * kRecordBytes);
  image.bytes = image.read;
  return true;
}

std::string_view RecordBytesOfImage(const RecordFileImage& image, int n, bool& inFile) {
  static const std::string blanks(kRecordBytes, ' ');
  inFile = n >= 1 && n <= image.records;
  if (!inFile) return blanks;
  return image.bytes.substr(static_cast<size_t>(n - 1) * kRecordBytes, kRecordBytes);
}
