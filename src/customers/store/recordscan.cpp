#include "customers/store/recordscan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console/format.h"

namespace {
const std::string& BlankRecordBytes() {
  static const std::string blanks(kRecordBytes, ' ');
  return blanks;
}

// The block buffers of walks that have ended, kept for the next walks: a walk then reads into
// memory the program already holds (and the cache likely too) rather than into fresh pages.
constexpr size_t kSpareBlocks = 2;
std::vector<std::string>& SpareBlocks() {
  thread_local std::vector<std::string> spare;
  return spare;
}

std::string Reason(const std::string& path, int err) { return path + ": " + std::strerror(err); }

// Whole records the file holds; -1 with the reason when it cannot be looked at.
int WholeRecords(const std::string& path, std::string& error) {
  struct stat st{};
  // A link in the file's place is not followed (it could lead out of the data folder).
  if (::lstat(path.c_str(), &st) != 0) {
    error = Reason(path, errno);
    return -1;
  }
  if (S_ISDIR(st.st_mode)) {
    error = Reason(path, EISDIR);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return -1;
  }
  return static_cast<int>(std::min<off_t>(st.st_size / kRecordBytes, 0x7fffffff));
}

int OpenForReading(const std::string& path, std::string& error) {
  // Without waiting: a record.dta that is not a plain file never holds the program up; and
  // never through a link in its place.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = errno == ELOOP ? path + ": not a regular file" : Reason(path, errno);
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? Reason(path, EISDIR) : path + ": not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads exactly n bytes at the offset from an open file into the room at `into`. False with
// the reason otherwise.
bool ReadExactlyInto(int fd, const std::string& path, int64_t offset, size_t n, char* into,
                     std::string& error) {
  size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd, into + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Reason(path, errno);
      return false;
    }
    if (got == 0) {
      error = path + ": the file became shorter while it was being read (at record " +
              std::to_string((offset + done) / kRecordBytes + 1) + ")";
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool ReadExactlyFrom(int fd, const std::string& path, int64_t offset, size_t n,
                     std::string& out, std::string& error) {
  out.resize(n);
  return ReadExactlyInto(fd, path, offset, n, out.data(), error);
}

// Where in a block buffer of a page more than the block a read from the offset goes: as far
// into a page of memory as the offset is into a page of the file. The system copies a read
// from the file's pages in the cache, and into a place a few bytes further into its page than
// the bytes come from (as a fresh buffer's first byte is, 16 bytes in) that copy runs several
// times slower on some processors.
constexpr size_t kPageBytes = 4096;
size_t PageOffsetIn(const std::string& buffer, int64_t offset) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(buffer.data());
  return (static_cast<uintptr_t>(offset) - at) & (kPageBytes - 1);
}

// The same with its own open and close.
bool ReadExactly(const std::string& path, int64_t offset, size_t n, std::string& out,
                 std::string& error) {
  int fd = OpenForReading(path, error);
  if (fd < 0) return false;
  bool ok = ReadExactlyFrom(fd, path, offset, n, out, error);
  ::close(fd);
  return ok;
}

}  // namespace

// The state of one walk. The file stays open from the first block read until the walk ends,
// fails, or is closed.
struct RecordScanState {
  std::string path;        // the record file
  int fd = -1;             // open while blocks are being read
  int next = 1;            // next record to hand out
  int last = 0;            // last record wanted
  int wholeInFile = 0;     // whole records the file held when the walk began
  std::function<bool(int)> wanted;  // when set, blocks holding no wanted record are not read
  std::string block;       // the records of the block read last, from blockStart on
  size_t blockStart = 0;
  int blockFirst = 0;      // record number of the block's first record (0: none read)
  int blockCount = 0;      // whole records in the block
  std::string error;       // "path: reason" once a read has failed
};

RecordScanState& StateOf(const RecordScan& scan) { return *scan.state_; }

namespace {
void CloseFile(RecordScanState& s) {
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
}

// Reads the block of records from `first` on: as many as a block holds, the file held when
// the walk began and the walk wants.
bool ReadBlock(RecordScanState& s, int first) {
  int count = std::min({kScanBlockRecords, s.wholeInFile - first + 1, s.last - first + 1});
  if (s.fd < 0) s.fd = OpenForReading(s.path, s.error);
  const int64_t offset = static_cast<int64_t>(first - 1) * kRecordBytes;
  const size_t bytes = static_cast<size_t>(count) * kRecordBytes;
  // (grown, never cut: the room kept from the last block is neither cleared nor copied again)
  if (s.block.size() < bytes + kPageBytes) s.block.resize(bytes + kPageBytes);
  s.blockStart = PageOffsetIn(s.block, offset);
  if (s.fd < 0 ||
      !ReadExactlyInto(s.fd, s.path, offset, bytes, s.block.data() + s.blockStart, s.error)) {
    CloseFile(s);
    s.blockFirst = 0;
    s.blockCount = 0;
    return false;
  }
  s.blockFirst = first;
  s.blockCount = count;
  // Nothing after this block is in the file, or wanted: the file is done with.
  if (first + count > std::min(s.wholeInFile, s.last)) CloseFile(s);
  return true;
}

// Record n in the block read last, reading its block first when it is not.
bool InBlock(RecordScanState& s, int n) {
  if (s.blockFirst != 0 && n >= s.blockFirst && n < s.blockFirst + s.blockCount) return true;
  return ReadBlock(s, n);
}
}  // namespace

RecordScan::RecordScan() : state_(std::make_unique<RecordScanState>()) {}

RecordScan::~RecordScan() {
  CloseRecordScan(*this);
  std::vector<std::string>& spare = SpareBlocks();
  if (state_->block.capacity() > 0 && spare.size() < kSpareBlocks)
    spare.push_back(std::move(state_->block));
}

void CloseRecordScan(RecordScan& scan) { CloseFile(StateOf(scan)); }

const std::string& RecordScanError(const RecordScan& scan) { return StateOf(scan).error; }

bool OpenRecordScan(RecordScan& scan, int first, int last, std::function<bool(int)> wanted,
                    const std::string& path) {
  RecordScanState& s = StateOf(scan);
  CloseFile(s);
  // The block's bytes are left as they are (no block is read yet, so none are handed out):
  // a buffer of full size is read into again without being cleared first.
  std::vector<std::string>& spare = SpareBlocks();
  if (s.block.capacity() == 0 && !spare.empty()) {
    s.block = std::move(spare.back());
    spare.pop_back();
  }
  s.blockFirst = s.blockCount = 0;
  s.error.clear();
  s.wholeInFile = 0;
  s.path = path;
  s.next = std::max(first, 1);
  s.last = last;
  s.wanted = std::move(wanted);
  if (s.last < s.next) return true;
  s.wholeInFile = WholeRecords(path, s.error);
  if (s.wholeInFile < 0) {
    s.wholeInFile = 0;
    s.last = 0;
    return false;
  }
  return true;
}

bool NextRecord(RecordScan& scan, ScannedRecord& out) {
  RecordScanState& s = StateOf(scan);
  if (!s.error.empty()) return false;
  while (s.next <= s.last) {
    int n = s.next++;
    if (s.wanted && !s.wanted(n)) continue;
    out.number = n;
    if (n > s.wholeInFile) {
      out.bytes = BlankRecordBytes();
      out.inFile = false;
      return true;
    }
    if (!InBlock(s, n)) return false;
    out.bytes = std::string_view(s.block).substr(
        s.blockStart + static_cast<size_t>(n - s.blockFirst) * kRecordBytes, kRecordBytes);
    out.inFile = true;
    return true;
  }
  return false;
}

bool NextRecordRun(RecordScan& scan, ScannedRun& out) {
  RecordScanState& s = StateOf(scan);
  if (!s.error.empty()) return false;
  while (s.next <= s.last && s.wanted && !s.wanted(s.next)) ++s.next;
  if (s.next > s.last) return false;
  int n = s.next;
  if (n > s.wholeInFile) {
    out = ScannedRun{n, n, BlankRecordBytes().data(), false};
    ++s.next;
    return true;
  }
  if (!InBlock(s, n)) return false;
  int end = std::min(s.last, s.blockFirst + s.blockCount - 1);
  out = ScannedRun{n, end,
                   s.block.data() + s.blockStart + static_cast<size_t>(n - s.blockFirst) * kRecordBytes,
                   true};
  s.next = end + 1;
  return true;
}

ScanResult WalkRecords(int first, int last, const std::function<bool(const ScannedRecord&)>& visit,
                       std::function<bool(int)> wanted, const std::string& path) {
  ScanResult result;
  RecordScan scan;
  if (OpenRecordScan(scan, first, last, std::move(wanted), path)) {
    ScannedRecord rec;
    while (NextRecord(scan, rec)) {
      ++result.visited;
      if (!visit(rec)) {
        result.stopped = true;
        return result;
      }
    }
  }
  return WalkEnded(scan, result);
}

std::string_view RawField(std::string_view bytes, int n) {
  return bytes.substr(static_cast<size_t>(FieldOffset(n)), static_cast<size_t>(FieldWidth(n)));
}

std::string FieldText(std::string_view bytes, int n) {
  std::string text(RawField(bytes, n));
  return n <= 20 ? UpperCase(std::move(text)) : text;
}

CustomerRecord UnpackScanned(const ScannedRecord& rec) {
  return UnpackRecord(std::string(rec.bytes));
}

bool ReadRecordBytes(int n, std::string& bytes, bool& inFile, std::string& error,
                     const std::string& path) {
  error.clear();
  inFile = false;
  bytes = BlankRecordBytes();
  if (n < 1) return true;
  int whole = WholeRecords(path, error);
  if (whole < 0) return false;
  if (n > whole) return true;
  if (!ReadExactly(path, static_cast<int64_t>(n - 1) * kRecordBytes, kRecordBytes, bytes, error)) {
    bytes = BlankRecordBytes();
    return false;
  }
  inFile = true;
  return true;
}
