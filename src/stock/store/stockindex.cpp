#include "stock/store/stockindex.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/sort.h"

const char* const kStockFile = "STOCK.DAT";

namespace {
constexpr int kEntryBytes = static_cast<int>(sizeof(StockIndexEntry));
constexpr int kKeyOffset = 2;

StockFileResult Failure(const std::string& path, int err, const std::string& otherwise) {
  return StockFileResult{false, path, err != 0 ? std::strerror(err) : otherwise};
}

// An open that failed: a link in the file's place (refused, never followed) is not a file.
StockFileResult OpenFailure(const std::string& path, int err) {
  return err == ELOOP ? Failure(path, 0, "is not a file") : Failure(path, err, "cannot be opened");
}
}  // namespace

std::string StockFilePath(const std::string& folder) {
  if (folder.empty()) return kStockFile;
  return folder.back() == '/' ? folder + kStockFile : folder + "/" + kStockFile;
}

int StockRecordsInFile(const std::string& folder, int capacity) {
  int64_t size = FileSize(StockFilePath(folder));
  if (size <= 0) return 0;
  int64_t n = size / kStockRecordBytes;
  return static_cast<int>(n < capacity ? n : capacity);
}

std::string EntryItemNumber(const StockIndexEntry& e) {
  return TrimRight(std::string(e.itemNumber.begin(), e.itemNumber.end()));
}

void SetEntryItemNumber(StockIndexEntry& e, const std::string& itemNumber) {
  std::string t = PadRight(itemNumber, kItemNumberWidth);
  std::memcpy(e.itemNumber.data(), t.data(), kItemNumberWidth);
}

StockBuildResult BuildStockIndex(StockState& s, const std::string& folder) {
  StockBuildResult r;
  const std::string path = StockFilePath(folder);
  s.index.assign(1, StockIndexEntry{});
  s.count = 0;
  ForgetCurrentItem(s);
  if (s.capacity > kStockCapacity) s.capacity = kStockCapacity;
  if (s.capacity < 0) s.capacity = 0;

  // A FIFO here must not hold start-up, and a link here is not followed out of the folder.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
                0644);
    r.created = fd >= 0;
  }
  if (fd < 0) {
    r.file = OpenFailure(path, errno);
    return r;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    r.file = Failure(path, err, "cannot be read");
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    r.file = Failure(path, 0, "is not a file");
    return r;
  }
  int64_t whole = static_cast<int64_t>(st.st_size) / kStockRecordBytes;
  r.beyondCapacity = whole > s.capacity;
  int n = static_cast<int>(r.beyondCapacity ? s.capacity : whole);

  std::string bytes(static_cast<size_t>(n) * kStockRecordBytes, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t k = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      int err = errno;
      ::close(fd);
      r.file = Failure(path, err, "cannot be read");
      return r;
    }
    if (k == 0) break;  // the file shrank while it was read: take what is whole
    got += static_cast<size_t>(k);
  }
  ::close(fd);
  n = static_cast<int>(got / kStockRecordBytes);

  s.index.resize(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    StockIndexEntry& e = s.index[static_cast<size_t>(i)];
    e.record = static_cast<int16_t>(i);
    std::memcpy(e.itemNumber.data(), bytes.data() + static_cast<size_t>(i - 1) * kStockRecordBytes,
                kItemNumberWidth);
  }
  s.count = n;
  r.count = n;
  SortStockIndex(s);
  return r;
}

void SortStockIndex(StockState& s) {
  if (s.count < 2) return;
  SortEntries(&s.index[1], s.count, SortOrder::kAscending, kEntryBytes, kKeyOffset, kItemNumberWidth);
}

StockFind FindStockItem(StockState& s, const std::string& folder, const std::string& text) {
  StockFind r;
  const std::string wanted = UpperCase(text);
  int low = 1, high = s.count, middle = 0;
  bool equal = false;
  while (high >= low) {
    middle = (low + high) / 2;
    int cmp = wanted.compare(EntryItemNumber(s.index[static_cast<size_t>(middle)]));
    if (cmp == 0) {
      equal = true;
      break;
    }
    if (cmp < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  if (!equal) return r;
  const StockIndexEntry& e = s.index[static_cast<size_t>(middle)];
  StockItem item;
  r.file = ReadStockRecord(folder, e.record, item);
  if (!r.file) return r;
  s.current = item;
  s.currentRecord = e.record;
  s.currentPosition = middle;
  r.found = true;
  return r;
}

StockFileResult WriteStockRecord(const std::string& folder, int record, const StockItem& item) {
  const std::string path = StockFilePath(folder);
  if (record < 1 || record > kStockCapacity)
    return StockFileResult{false, path, "record " + std::to_string(record) + " is not in the file"};
  const int64_t offset = static_cast<int64_t>(record - 1) * kStockRecordBytes;
  // One unit of the journal of its own (flushed when it is done), or part of the invoice
  // whose line moves the stock.
  JournalUnit unit("change of stock item " + TrimRight(item.itemNumber));
  std::string reason;
  if (!WriteAt(path, offset, PackStockItem(item), &reason))
    return StockFileResult{false, path, reason.empty() ? "the disk took only part of the record" : reason};
  JournalResult done = unit.Commit();
  if (!done) return StockFileResult{false, done.path, done.reason, done.atNextStart};
  return {};
}

StockFileResult WriteStockItem(const StockState& s, const std::string& folder) {
  return WriteStockRecord(folder, s.currentRecord, s.current);
}

StockFileResult ReadStockRecord(const std::string& folder, int record, StockItem& item) {
  const std::string path = StockFilePath(folder);
  if (record < 1)
    return StockFileResult{false, path, "record " + std::to_string(record) + " is not in the file"};
  std::string bytes, reason;
  if (!ReadAt(path, static_cast<int64_t>(record - 1) * kStockRecordBytes, kStockRecordBytes,
              bytes, &reason))
    return StockFileResult{false, path, reason.empty() ? "cannot be read" : reason};
  if (bytes.size() != static_cast<size_t>(kStockRecordBytes))
    return StockFileResult{false, path, "record " + std::to_string(record) + " is not whole"};
  item = UnpackStockItem(bytes);
  return {};
}

StockFileResult ReadStockFile(const std::string& folder, std::string& bytes) {
  const std::string path = StockFilePath(folder);
  std::string reason;
  bytes.clear();
  if (!ReadWholeFile(path, bytes, static_cast<size_t>(kStockCapacity) * kStockRecordBytes,
                     &reason))
    return StockFileResult{false, path, "cannot be read: " + reason};
  return {};
}

bool StockRecordOfBytes(const std::string& bytes, int record, StockItem& item) {
  if (record < 1) return false;
  const size_t offset = static_cast<size_t>(record - 1) * kStockRecordBytes;
  if (offset + kStockRecordBytes > bytes.size()) return false;
  UnpackStockItemInto(std::string_view(bytes).substr(offset, kStockRecordBytes), item);
  return true;
}

int IndexPositionOfRecord(const StockState& s, int record) {
  for (int i = 1; i <= s.count; ++i)
    if (s.index[static_cast<size_t>(i)].record == record) return i;
  return 0;
}

int FirstDeletedEntry(const StockState& s) {
  for (int i = 1; i <= s.count; ++i)
    if (IsDeletedItemNumber(EntryItemNumber(s.index[static_cast<size_t>(i)]))) return i;
  return 0;
}

void ForgetCurrentItem(StockState& s) {
  s.current = StockItem{};
  s.currentRecord = 0;
  s.currentPosition = 0;
}
