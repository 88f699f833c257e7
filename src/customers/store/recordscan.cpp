#include "customers/store/recordscan.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// Reads exactly n bytes at the offset from an open file. False with the reason otherwise.
bool ReadExactlyFrom(int fd, const std::string& path, int64_t offset, size_t n,
                     std::string& out, std::string& error) {
  out.resize(n);
  size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd, out.data() + done, n - done, static_cast<off_t>(offset + done));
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

// The same with its own open and close.
bool ReadExactly(const std::string& path, int64_t offset, size_t n, std::string& out,
                 std::string& error) {
  int fd = OpenForReading(path, error);
  if (fd < 0) return false;
  bool ok = ReadExactlyFrom(fd, path, offset, n, out, error);
  ::close(fd);
  return ok;
}

// ---- A mapped file cut short --------------------------------------------------------------
// Looking at a mapped page that the file no longer holds (it was cut short while a walk ran),
// or that the disk cannot give, raises SIGBUS. While walks have the file mapped, a handler of
// ours puts a page of zeros in place of such a page and notes it, and the walk ends with an
// error at its next record; faults anywhere else go on to the handler there was before.
constexpr int kGuards = 8;
// Memory lines on their way ahead of the walk: enough to keep the memory busy, few enough
// that those needed first are not held up behind the others.
constexpr int kLinesAhead = 48;
constexpr int kMostAhead = 16;  // records
struct MapGuard {
  std::atomic<uintptr_t> from{0}, to{0};
  volatile sig_atomic_t cut = 0;
};
MapGuard g_guards[kGuards];
struct sigaction g_previousBus;
int g_guarding = 0;  // guards in use
uintptr_t g_pageSize = 4096;

void OnBusError(int, siginfo_t* info, void*) {
  uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (MapGuard& g : g_guards) {
    if (at >= g.from.load() && at < g.to.load()) {
      void* page = reinterpret_cast<void*>(at & ~(g_pageSize - 1));
      if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
          MAP_FAILED) {
        g.cut = 1;
        return;
      }
    }
  }
  // Not a page of a walk: on return the same fault comes again, to the handler of before.
  ::sigaction(SIGBUS, &g_previousBus, nullptr);
}

// A guard over a mapping; -1 when none is free.
int StartGuard(const void* base, size_t length) {
  for (int k = 0; k < kGuards; ++k) {
    MapGuard& g = g_guards[k];
    if (g.to.load() != 0) continue;
    g.cut = 0;
    g.from.store(reinterpret_cast<uintptr_t>(base));
    g.to.store(reinterpret_cast<uintptr_t>(base) + length);
    if (g_guarding++ == 0) {
      struct sigaction sa{};
      sa.sa_sigaction = OnBusError;
      sa.sa_flags = SA_SIGINFO;
      sigemptyset(&sa.sa_mask);
      ::sigaction(SIGBUS, &sa, &g_previousBus);
    }
    return k;
  }
  return -1;
}

void EndGuard(int k) {
  g_guards[k].to.store(0);
  g_guards[k].from.store(0);
  if (--g_guarding == 0) ::sigaction(SIGBUS, &g_previousBus, nullptr);
}

// Maps records first..last of the file for the walk. False (and the walk reads in blocks)
// when the file cannot be mapped.
bool MapRecords(RecordScan& scan, int first, int last) {
  std::string error;
  int fd = OpenForReading(scan.path, error);
  if (fd < 0) return false;  // the reading in blocks tells why, when a record is wanted
  long page = ::sysconf(_SC_PAGESIZE);
  if (page > 0) g_pageSize = static_cast<uintptr_t>(page);
  size_t from = static_cast<size_t>(first - 1) * kRecordBytes;
  size_t to = static_cast<size_t>(last) * kRecordBytes;
  size_t start = from & ~static_cast<size_t>(g_pageSize - 1);
  void* map = ::mmap(nullptr, to - start, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(start));
  if (map == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  int slot = StartGuard(map, to - start);
  if (slot < 0) {
    ::munmap(map, to - start);
    ::close(fd);
    return false;
  }
  scan.fd = fd;
  scan.map = static_cast<const char*>(map);
  scan.mapLength = to - start;
  scan.mapSkip = from - start;
  scan.mapFirst = first;
  scan.mapLast = last;
  scan.mapSlot = slot;
  scan.checkedUpTo = first - 1;
  return true;
}

void Unmap(RecordScan& scan) {
  if (!scan.map) return;
  ::munmap(const_cast<char*>(scan.map), scan.mapLength);
  EndGuard(scan.mapSlot);
  scan.map = nullptr;
  scan.mapLength = scan.mapSkip = 0;
  scan.mapFirst = scan.mapLast = scan.checkedUpTo = 0;
  scan.mapSlot = -1;
}

std::string CutShort(const std::string& path, int n) {
  return path + ": the file became shorter while it was being read (at record " +
         std::to_string(n) + ")";
}

// False, with scan.error, when the mapped file has lost records: a page was found missing, or
// (looked at once a block of records) the file now ends before record n.
bool StillWhole(RecordScan& scan, int n) {
  if (g_guards[scan.mapSlot].cut) {
    // A page could not be had: the file was cut short, or the disk could not give it.
    struct stat st{};
    if (::fstat(scan.fd, &st) == 0 && st.st_size / kRecordBytes < scan.mapLast)
      scan.error = CutShort(scan.path, std::min(n, scan.mapLast));
    else
      scan.error = Reason(scan.path, EIO);
    return false;
  }
  if (n <= scan.checkedUpTo || n > scan.mapLast) return true;
  struct stat st{};
  if (::fstat(scan.fd, &st) != 0) {
    scan.error = Reason(scan.path, errno);
    return false;
  }
  int whole = static_cast<int>(std::min<off_t>(st.st_size / kRecordBytes, 0x7fffffff));
  if (whole < n) {
    scan.error = CutShort(scan.path, whole + 1);
    return false;
  }
  scan.checkedUpTo = std::min(whole, n + kScanBlockRecords - 1);
  return true;
}

bool ReadBlock(RecordScan& scan, int first) {
  int count = std::min({kScanBlockRecords, scan.wholeInFile - first + 1, scan.last - first + 1});
  if (scan.fd < 0) scan.fd = OpenForReading(scan.path, scan.error);
  if (scan.fd < 0 || !ReadExactlyFrom(scan.fd, scan.path,
                                      static_cast<int64_t>(first - 1) * kRecordBytes,
                                      static_cast<size_t>(count) * kRecordBytes, scan.block,
                                      scan.error)) {
    CloseRecordScan(scan);
    scan.blockFirst = 0;
    scan.blockCount = 0;
    return false;
  }
  scan.blockFirst = first;
  scan.blockCount = count;
  // Nothing after this block is in the file, or wanted: the file is done with.
  if (first + count > std::min(scan.wholeInFile, scan.last)) CloseRecordScan(scan);
  return true;
}
}  // namespace

RecordScan::~RecordScan() {
  CloseRecordScan(*this);
  std::vector<std::string>& spare = SpareBlocks();
  if (block.capacity() > 0 && spare.size() < kSpareBlocks) spare.push_back(std::move(block));
}

void CloseRecordScan(RecordScan& scan) {
  Unmap(scan);
  if (scan.fd >= 0) ::close(scan.fd);
  scan.fd = -1;
}

bool OpenRecordScan(RecordScan& scan, int first, int last, std::function<bool(int)> wanted,
                    const std::string& path, RecordSpan look) {
  CloseRecordScan(scan);
  look.from = std::clamp(look.from, 0, kRecordBytes - 1);
  look.to = std::clamp(look.to, look.from + 1, kRecordBytes);
  scan.lookFrom = static_cast<size_t>(look.from) & ~size_t{63};
  scan.lookTo = static_cast<size_t>(look.to);
  int lines = static_cast<int>((scan.lookTo - scan.lookFrom + 63) / 64);
  scan.ahead = std::clamp(kLinesAhead / lines, 1, kMostAhead);
  // The block's bytes are left as they are (no block is read yet, so none are handed out):
  // a buffer of full size is read into again without being cleared first.
  std::vector<std::string>& spare = SpareBlocks();
  if (scan.block.capacity() == 0 && !spare.empty()) {
    scan.block = std::move(spare.back());
    spare.pop_back();
  }
  scan.blockFirst = scan.blockCount = 0;
  scan.error.clear();
  scan.wholeInFile = 0;
  scan.path = path;
  scan.next = std::max(first, 1);
  scan.last = last;
  scan.wanted = std::move(wanted);
  if (scan.last < scan.next) return true;
  scan.wholeInFile = WholeRecords(path, scan.error);
  if (scan.wholeInFile < 0) {
    scan.wholeInFile = 0;
    scan.last = 0;
    return false;
  }
  int end = std::min(scan.last, scan.wholeInFile);
  if (end >= scan.next) (void)MapRecords(scan, scan.next, end);
  return true;
}

bool NextRecord(RecordScan& scan, ScannedRecord& out) {
  if (!scan.error.empty()) return false;
  // A page lost under the record handed out last ends the walk here, even after the last one.
  if (scan.map && g_guards[scan.mapSlot].cut && !StillWhole(scan, scan.next)) {
    CloseRecordScan(scan);
    return false;
  }
  while (scan.next <= scan.last) {
    int n = scan.next++;
    if (scan.wanted && !scan.wanted(n)) continue;
    out.number = n;
    if (n > scan.wholeInFile) {
      out.bytes = BlankRecordBytes();
      out.inFile = false;
      return true;
    }
    if (scan.map && n >= scan.mapFirst && n <= scan.mapLast) {
      if (!StillWhole(scan, n)) {
        CloseRecordScan(scan);
        return false;
      }
      const char* at =
          scan.map + scan.mapSkip + static_cast<size_t>(n - scan.mapFirst) * kRecordBytes;
      // The memory a few records on is asked for now, so that it is at hand when its turn
      // comes (the processor does not look ahead across the pages of a mapping by itself).
      AskAhead(scan, n);
      out.bytes = std::string_view(at, kRecordBytes);
      out.inFile = true;
      return true;
    }
    if (scan.blockFirst == 0 || n < scan.blockFirst || n >= scan.blockFirst + scan.blockCount) {
      if (!ReadBlock(scan, n)) return false;
    }
    out.bytes = std::string_view(scan.block).substr(
        static_cast<size_t>(n - scan.blockFirst) * kRecordBytes, kRecordBytes);
    out.inFile = true;
    return true;
  }
  return false;
}

bool NextRecordRun(RecordScan& scan, ScannedRun& out) {
  if (!scan.error.empty()) return false;
  // A page lost under the records handed out last ends the walk here, even after the last one.
  if (scan.map && g_guards[scan.mapSlot].cut && !StillWhole(scan, scan.next)) {
    CloseRecordScan(scan);
    return false;
  }
  while (scan.next <= scan.last && scan.wanted && !scan.wanted(scan.next)) ++scan.next;
  if (scan.next > scan.last) return false;
  int n = scan.next;
  if (n > scan.wholeInFile) {
    out = ScannedRun{n, n, BlankRecordBytes().data(), false};
    ++scan.next;
    return true;
  }
  if (scan.map && n >= scan.mapFirst && n <= scan.mapLast) {
    if (!StillWhole(scan, n)) {
      CloseRecordScan(scan);
      return false;
    }
    // Up to the records last known to be in the file.
    int end = std::min({scan.last, scan.mapLast, scan.checkedUpTo});
    out = ScannedRun{
        n, end, scan.map + scan.mapSkip + static_cast<size_t>(n - scan.mapFirst) * kRecordBytes,
        true};
    scan.next = end + 1;
    return true;
  }
  if (scan.blockFirst == 0 || n < scan.blockFirst || n >= scan.blockFirst + scan.blockCount) {
    if (!ReadBlock(scan, n)) return false;
  }
  int end = std::min(scan.last, scan.blockFirst + scan.blockCount - 1);
  out = ScannedRun{
      n, end, scan.block.data() + static_cast<size_t>(n - scan.blockFirst) * kRecordBytes, true};
  scan.next = end + 1;
  return true;
}

ScanResult WalkRecords(int first, int last, const std::function<bool(const ScannedRecord&)>& visit,
                       std::function<bool(int)> wanted, const std::string& path,
                       RecordSpan look) {
  ScanResult result;
  RecordScan scan;
  if (OpenRecordScan(scan, first, last, std::move(wanted), path, look)) {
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
