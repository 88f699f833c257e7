#include "console/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <map>
#include <set>

#include "console/files.h"

const char* const kJournalFile = "quillon.jnl";

namespace {
// ---- The format ------------------------------------------------------------------------------
// header: the 16 magic bytes and the version (4 bytes).
// unit:   "UNIT", body length (4), body, "DONE", body length again (4), CRC-32 of the body (4).
// body:   label length (2), label, flags (1: undone at start), entry count (4), entries, and
//         with the flag the image count (4) and the images.
// entry:  kind (1), path length (2), path, offset (8), byte count (4), bytes.
// image:  path length (2), path, exists (1), whole (1), size (8), at (8), byte count (4), bytes.
// Numbers are little-endian.
const char kMagic[] = "Quillon journal\x1a";  // 16 bytes
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 16 + 4;
constexpr size_t kUnitFrame = 8;     // "UNIT" and the length
constexpr size_t kCommitBytes = 12;  // "DONE", the length, the CRC
constexpr int64_t kLargestOffset = int64_t{1} << 40;
constexpr size_t kLargestLabel = 200;
constexpr size_t kJournalReadLimit = size_t{1} << 30;

void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads little-endian numbers and byte runs from a range, refusing to run past its end.
struct Cursor {
  const std::string& bytes;
  size_t at, end;
  bool ok = true;
  uint64_t Number(int width) {
    if (!ok || end - at < static_cast<size_t>(width)) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += static_cast<size_t>(width);
    return v;
  }
  std::string Run(uint64_t n) {
    if (!ok || end - at < n) {
      ok = false;
      return "";
    }
    std::string s = bytes.substr(at, static_cast<size_t>(n));
    at += static_cast<size_t>(n);
    return s;
  }
};

std::string HeaderBytes() {
  std::string h(kMagic, 16);
  PutU32(h, kVersion);
  return h;
}

// A label as the notice may show it: printable characters only, not too long.
std::string ShownLabel(const std::string& label) {
  std::string s = label.substr(0, std::min(label.size(), kLargestLabel));
  for (char& ch : s)
    if (static_cast<unsigned char>(ch) < 32 || ch == 0x7F) ch = '?';
  return s;
}

std::string Normal(const std::string& path) {
  std::string p = path;
  while (p.size() > 2 && p[0] == '.' && p[1] == '/') p.erase(0, 2);
  return p;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- State of this run -----------------------------------------------------------------------
struct OpenUnit {
  int depth = 0;
  std::string label;
  std::vector<JournalEntry> entries;
  bool undoAtStart = false;
};
OpenUnit g_unit;
int g_actions = 0;
int64_t g_journalSize = -1;       // our journal's length on disk; -1: there is none
int g_journalFd = -1;             // our journal, kept open while an action commits unit after unit
std::set<std::string> g_touched;  // files the units since the last checkpoint wrote
bool g_blocked = false;           // no unit may be committed
std::string g_blockReason;
bool g_failPutBacks = false;      // for the tests
bool g_failCheckpoints = false;   // for the tests

// Files that wait for the checkpoint (see "Writes made at the checkpoint" below): a file the
// committed units wrote whole, as they left it; any other file, the committed units' entries
// for it in order.
struct WaitingImage {
  bool exists = false;
  std::string bytes;
};
std::map<std::string, WaitingImage> g_waiting;
std::map<std::string, std::vector<JournalEntry>> g_waitingEntries;
// The size a file's waiting entries leave it at, over the size it has on disk (-2: not known),
// so that asking for it again lays no entry.
struct WaitingSize {
  int64_t onDisk = -2;
  int64_t size = -1;
};
std::map<std::string, WaitingSize> g_waitingSizes;

JournalResult Failure(const std::string& path, const std::string& reason) {
  JournalResult r;
  r.ok = false;
  r.path = path;
  r.reason = reason;
  return r;
}
JournalResult Failure(const std::string& path, int err) { return Failure(path, std::strerror(err)); }

int PwriteAll(int fd, const std::string& bytes, int64_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return err;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Opens one of the books' files for writing (made when missing); never a link, a FIFO or a
// device. -1 with errno set otherwise.
int OpenForWriting(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0644);
  if (fd < 0) return -1;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// What a file is on disk, for the reads through an open unit: whether it exists, its size and
// the bytes of a range.
struct OnDisk {
  bool exists = false;
  int64_t size = -1;
  std::string bytes;  // the range asked for, as far as the file reaches
};

// Only whether the file is there and its size: one look, never through a link in its place.
bool SizeOnDisk(const std::string& path, OnDisk& d, std::string* reason) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    if (reason) *reason = "it is not a regular file";
    return false;
  }
  d.exists = true;
  d.size = st.st_size;
  return true;
}

bool ReadOnDisk(const std::string& path, int64_t offset, size_t n, OnDisk& d, std::string* reason) {
  d = OnDisk{};
  if (n == 0) return SizeOnDisk(path, d, reason);
  // Never through a link in the file's place: its bytes would be kept here from outside.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    if (reason) *reason = errno == ELOOP ? "it is not a regular file" : std::strerror(errno);
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (reason) *reason = "it is not a regular file";
    return false;
  }
  d.exists = true;
  d.size = st.st_size;
  if (n > 0 && offset < d.size) {
    size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), d.size - offset));
    d.bytes.resize(want);
    size_t got = 0;
    while (got < want) {
      ssize_t r = ::pread(fd, d.bytes.data() + got, want - got,
                          static_cast<off_t>(offset + static_cast<int64_t>(got)));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        int err = errno;
        ::close(fd);
        if (reason) *reason = std::strerror(err);
        return false;
      }
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    d.bytes.resize(got);
  }
  ::close(fd);
  return true;
}

// The file as the committed units left it when they wrote it whole (its waiting image),
// otherwise the file on disk (under the entries that wait for it); the bytes of
// [offset, offset + n) when asked (n = 0: none).
bool BaseOfVirtual(const std::string& path, int64_t offset, size_t n, OnDisk& d, std::string* reason) {
  auto w = g_waiting.find(path);
  if (w == g_waiting.end()) return ReadOnDisk(path, offset, n, d, reason);
  d.exists = w->second.exists;
  d.size = d.exists ? static_cast<int64_t>(w->second.bytes.size()) : -1;
  if (n > 0 && d.exists && offset < d.size) d.bytes = w->second.bytes.substr(static_cast<size_t>(offset), n);
  return true;
}

// A window [offset, offset + n) of a file, to lay the open unit's entries over.
struct Window {
  int64_t offset = 0;
  size_t n = 0;
  std::string* buf = nullptr;  // null: only the size is wanted

  void ZeroFrom(int64_t from) {
    if (!buf) return;
    for (int64_t i = std::max(from, offset); i < offset + static_cast<int64_t>(n); ++i)
      (*buf)[static_cast<size_t>(i - offset)] = '\0';
  }
  void CopyAt(int64_t at, const std::string& bytes) {
    if (!buf) return;
    int64_t lo = std::max(at, offset);
    int64_t hi = std::min(at + static_cast<int64_t>(bytes.size()), offset + static_cast<int64_t>(n));
    for (int64_t i = lo; i < hi; ++i)
      (*buf)[static_cast<size_t>(i - offset)] = bytes[static_cast<size_t>(i - at)];
  }
  // The entry laid over the window; size (-1: missing) follows it.
  void Lay(const JournalEntry& e, int64_t& size) {
    const int64_t len = static_cast<int64_t>(e.bytes.size());
    switch (e.kind) {
      case JournalEntryKind::kWholeFile:
        ZeroFrom(0);
        CopyAt(0, e.bytes);
        size = len;
        break;
      case JournalEntryKind::kWriteAt:
        if (size < 0) size = 0;
        CopyAt(e.offset, e.bytes);
        size = std::max(size, e.offset + len);
        break;
      case JournalEntryKind::kReplaceTail: {
        if (e.offset == 0 && e.bytes.empty()) {  // cut to nothing: the file goes
          ZeroFrom(0);
          size = -1;
          break;
        }
        if (size < 0) size = 0;
        int64_t at = std::min(e.offset, size);
        ZeroFrom(at);
        CopyAt(at, e.bytes);
        size = at + len;
        break;
      }
    }
  }
};

// The file as the open unit will leave it: its size (-1: missing) and, when asked, the bytes
// of [offset, offset + n). Bytes at and past the size are kept zero, as a gap written over
// later reads.
bool Virtual(const std::string& path, int64_t offset, size_t n, int64_t& size, std::string* out,
             std::string* reason) {
  OnDisk d;
  if (!BaseOfVirtual(path, offset, out ? n : 0, d, reason)) return false;
  size = d.exists ? d.size : -1;
  std::string buf;
  if (out) {
    buf.assign(n, '\0');
    std::copy(d.bytes.begin(), d.bytes.end(), buf.begin());
  }
  Window window{offset, n, out ? &buf : nullptr};
  if (auto w = g_waitingEntries.find(path); w != g_waitingEntries.end()) {
    WaitingSize& known = g_waitingSizes[path];
    if (!out && known.onDisk == size) {
      size = known.size;
    } else {
      known.onDisk = size;
      for (const JournalEntry& e : w->second) window.Lay(e, size);
      known.size = size;
    }
  }
  for (const JournalEntry& e : g_unit.entries)
    if (e.path == path) window.Lay(e, size);
  if (out) {
    int64_t have = size < 0 ? 0 : std::clamp<int64_t>(size - offset, 0, static_cast<int64_t>(n));
    buf.resize(static_cast<size_t>(have));
    *out = std::move(buf);
  }
  return true;
}

// ---- Applying entries -----------------------------------------------------------------------
// What an entry is about to change, so that it can be put back.
struct OldImage {
  bool exists = false;
  int64_t size = -1;
  int64_t at = 0;     // where the kept bytes begin
  std::string bytes;  // kWriteAt: the range; kReplaceTail: from the cut to the end; kWholeFile: all
  std::string keptAs;  // kWholeFile: a second name of the old file while its unit is made
};

// The range of a file an entry is about to change: [at, at + n) of a file of the size.
void RangeOfEntry(const JournalEntry& e, int64_t size, int64_t& at, size_t& n) {
  at = 0;
  n = 0;
  switch (e.kind) {
    case JournalEntryKind::kWriteAt:
      at = e.offset;
      n = e.bytes.size();
      break;
    case JournalEntryKind::kReplaceTail:
      at = std::min(e.offset, std::max<int64_t>(size, 0));
      n = size > at ? static_cast<size_t>(size - at) : 0;
      break;
    case JournalEntryKind::kWholeFile:
      n = size > 0 ? static_cast<size_t>(size) : 0;
      break;
  }
}

// Takes the old image through a file opened for the entry's write as well, so that the entry
// is made through the same open (*fd; -1 when the file is missing and the write makes it).
bool TakeOldImageOpen(const JournalEntry& e, OldImage& o, std::string& reason, int* fd) {
  *fd = ::open(e.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (*fd < 0) {
    if (errno == ENOENT) return true;  // missing: o says so
    reason = errno == ELOOP ? "it is not a regular file" : std::strerror(errno);
    return false;
  }
  struct stat st{};
  if (::fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(*fd);
    *fd = -1;
    reason = "it is not a regular file";
    return false;
  }
  int64_t at;
  size_t n;
  RangeOfEntry(e, st.st_size, at, n);
  o.exists = true;
  o.size = st.st_size;
  o.at = at;
  if (at < o.size) n = std::min<size_t>(n, static_cast<size_t>(o.size - at));
  else n = 0;
  o.bytes.resize(n);
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(*fd, o.bytes.data() + got, n - got, static_cast<off_t>(at + static_cast<int64_t>(got)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      reason = std::strerror(errno);
      ::close(*fd);
      *fd = -1;
      return false;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  o.bytes.resize(got);
  return true;
}

// What the entry is about to change. An entry that writes into the file (not a whole file, not
// a removal) opens it once for both, handing the open file on in *fd (-1 otherwise).
bool TakeOldImage(const JournalEntry& e, OldImage& o, std::string& reason, int* fd) {
  *fd = -1;
  const bool removal = e.kind == JournalEntryKind::kReplaceTail && e.offset == 0 && e.bytes.empty();
  if (e.kind != JournalEntryKind::kWholeFile && !removal) return TakeOldImageOpen(e, o, reason, fd);
  OnDisk d;
  struct stat st{};
  int64_t size = ::lstat(e.path.c_str(), &st) == 0 ? st.st_size : -1;
  int64_t at;
  size_t n;
  RangeOfEntry(e, size, at, n);
  if (!ReadOnDisk(e.path, at, n, d, &reason)) return false;
  o.exists = d.exists;
  o.size = d.size;
  o.at = at;
  o.bytes = std::move(d.bytes);
  return true;
}

int WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::string folder = FolderOf(path);
  if (folder != "." && ::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  std::string tmp = path + ".tmpXXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return errno;
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);
  int err = PwriteAll(fd, bytes, 0);
  if (::close(fd) != 0 && !err) err = errno;
  FileKillPoint();
  if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) ::unlink(tmp.c_str());
  return err;
}

// Makes the entry's write; 0 or the reason. A whole file is written beside its name and
// renamed over it, so that it is never seen half written; the flush waits for the checkpoint.
// An entry into a file (not a whole file) through an open file `held` (opened for it by
// TakeOldImage, closed here), or one opened here when it is -1.
int ApplyEntry(const JournalEntry& e, int held = -1, int64_t heldSize = -1) {
  if (e.kind == JournalEntryKind::kWholeFile) return WriteWholeFile(e.path, e.bytes);
  // A file cut to nothing is removed.
  if (e.kind == JournalEntryKind::kReplaceTail && e.offset == 0 && e.bytes.empty())
    return ::unlink(e.path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  int fd = held >= 0 ? held : OpenForWriting(e.path);
  if (fd < 0) return errno;
  int err = 0;
  if (e.kind == JournalEntryKind::kWriteAt) {
    err = PwriteAll(fd, e.bytes, e.offset);
  } else {
    struct stat st{};
    int64_t size = held >= 0 && heldSize >= 0 ? heldSize : ::fstat(fd, &st) == 0 ? st.st_size : 0;
    int64_t at = std::min(e.offset, size);
    const int64_t end = at + static_cast<int64_t>(e.bytes.size());
    err = PwriteAll(fd, e.bytes, at);
    // Written up to or past the old end, the file already ends where it should.
    if (!err && end < size && ::ftruncate(fd, static_cast<off_t>(end)) != 0) err = errno;
  }
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

// A second name for a whole file as it is (NAME.tmpXXXXXX, as a temporary is named, so that a
// run cut off leaves nothing start-up does not remove), so that putting it back is a rename
// and needs no room on a full disk. "" when the folder gives none (the bytes are kept anyway).
std::string KeepOldFile(const std::string& path) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static uint64_t seed = static_cast<uint64_t>(::getpid()) * 2654435761u + 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = path + ".tmp";
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      name += kLetters[(seed >> 33) % 62];
    }
    if (::link(path.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) return "";
  }
  return "";
}

void DropKeptFile(OldImage& o) {
  if (!o.keptAs.empty()) ::unlink(o.keptAs.c_str());
  o.keptAs.clear();
}

// Puts the file back as the image says; 0 or the reason.
int PutBack(const JournalEntry& e, OldImage& o) {
  if (g_failPutBacks) return EIO;
  if (!o.exists) return ::unlink(e.path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  if (e.kind == JournalEntryKind::kWholeFile) {
    if (!o.keptAs.empty() && ::rename(o.keptAs.c_str(), e.path.c_str()) == 0) {
      o.keptAs.clear();
      return 0;
    }
    DropKeptFile(o);
    return WriteWholeFile(e.path, o.bytes);
  }
  int fd = OpenForWriting(e.path);
  if (fd < 0) return errno;
  int err = PwriteAll(fd, o.bytes, o.at);
  if (!err && ::ftruncate(fd, static_cast<off_t>(o.size)) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

// Each file of the entries as it is now, before any of them is made: the whole file where an
// entry rewrites it or cuts its tail, otherwise the range the entries write.
bool TakeImages(const std::vector<JournalEntry>& entries, std::vector<JournalImage>& images,
                JournalResult& failure) {
  images.clear();
  std::vector<std::string> paths;
  for (const JournalEntry& e : entries)
    if (std::find(paths.begin(), paths.end(), e.path) == paths.end()) paths.push_back(e.path);
  for (const std::string& path : paths) {
    JournalImage im;
    im.path = path;
    struct stat st{};
    const int64_t size = ::lstat(path.c_str(), &st) == 0 ? st.st_size : -1;
    // A cut tail needs the bytes from the cut to the end (an append: none); only a file
    // written whole needs all of it.
    int64_t at = INT64_MAX, end = 0;
    for (const JournalEntry& e : entries) {
      if (e.path != path) continue;
      if (e.kind == JournalEntryKind::kWholeFile) im.whole = true;
      if (e.kind == JournalEntryKind::kReplaceTail) end = std::max<int64_t>(end, size);
      at = std::min(at, e.offset);
      end = std::max(end, e.offset + static_cast<int64_t>(e.bytes.size()));
    }
    if (im.whole) at = 0, end = std::max<int64_t>(size, 0);
    at = std::min(at, std::max<int64_t>(size, 0));
    end = std::min(end, std::max<int64_t>(size, 0));
    OnDisk d;
    std::string why;
    if (!ReadOnDisk(path, at, end > at ? static_cast<size_t>(end - at) : 0, d, &why)) {
      failure = Failure(path, why);
      return false;
    }
    im.exists = d.exists;
    im.size = d.size;
    im.at = at;
    im.bytes = std::move(d.bytes);
    images.push_back(std::move(im));
  }
  return true;
}

// Puts a file back as its image says; 0 or the reason.
int Restore(const JournalImage& im) {
  if (!im.exists) return ::unlink(im.path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  if (im.whole) return WriteWholeFile(im.path, im.bytes);
  int fd = OpenForWriting(im.path);
  if (fd < 0) return errno;
  int err = PwriteAll(fd, im.bytes, im.at);
  if (!err && ::ftruncate(fd, static_cast<off_t>(im.size)) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

void Block(const std::string& reason) {
  g_blocked = true;
  g_blockReason = reason;
}

// Makes the unit's writes in order. With undo, a failure puts back the ones made (false is
// then a unit of which nothing stands, unless putting back failed too: *keep then says the
// unit must stay in the journal for the next start).
JournalResult ApplyUnit(const JournalUnitRecord& unit, bool undo, bool* keep) {
  std::vector<OldImage> olds;
  for (size_t i = 0; i < unit.entries.size(); ++i) {
    const JournalEntry& e = unit.entries[i];
    OldImage o;
    std::string why;
    int err = 0;
    int fd = -1;  // the file as opened for the old image, for the write
    if (undo && !TakeOldImage(e, o, why, &fd)) {
      // Nothing of this entry was written yet.
      JournalResult r = Failure(e.path, why);
      for (size_t k = olds.size(); k-- > 0;)
        if (PutBack(unit.entries[k], olds[k]) != 0 && keep) *keep = true;
      return r;
    }
    if (undo && e.kind == JournalEntryKind::kWholeFile && o.exists) o.keptAs = KeepOldFile(e.path);
    FileKillPoint();
    if (InjectedWriteFailure()) {
      if (fd >= 0) ::close(fd);
      err = ENOSPC;
    } else {
      err = ApplyEntry(e, fd, o.size);
    }
    FileKillPoint();
    if (err) {
      JournalResult r = Failure(e.path, err);
      if (undo) {
        // A whole file is renamed over its name only once all of it is written, so one that
        // failed still holds its old bytes; writing them again would need the room that a
        // full disk has just refused.
        if (e.kind == JournalEntryKind::kWholeFile) DropKeptFile(o);
        else if (PutBack(e, o) != 0 && keep) *keep = true;
        for (size_t k = olds.size(); k-- > 0;)
          if (PutBack(unit.entries[k], olds[k]) != 0 && keep) *keep = true;
      }
      return r;
    }
    if (undo) olds.push_back(std::move(o));
  }
  for (OldImage& o : olds) DropKeptFile(o);
  return {};
}

// Cuts our journal back to the length it had (removes it when it was made for this unit).
// Closes the journal kept open for an action.
void CloseJournalFd() {
  if (g_journalFd >= 0) ::close(g_journalFd);
  g_journalFd = -1;
}

bool CutJournal(int64_t length) {
  if (length <= 0) {
    CloseJournalFd();
    bool ok = ::unlink(kJournalFile) == 0 || errno == ENOENT;
    if (ok) g_journalSize = -1;
    return ok;
  }
  int fd = ::open(kJournalFile, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, static_cast<off_t>(length)) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (ok) g_journalSize = length;
  return ok;
}

// Writes the unit's bytes at the end of the journal and flushes it (and the folder, when the
// journal is new): the one flush of a unit.
JournalResult WriteToJournal(const std::string& unitBytes) {
  if (InjectedWriteFailure()) return Failure(kJournalFile, ENOSPC);
  FileKillPoint();
  const bool fresh = g_journalSize < 0;
  if (fresh) CloseJournalFd();
  // Inside an action the journal stays open from one unit to the next.
  int fd = g_journalFd >= 0 ? g_journalFd
           : fresh          ? ::open(kJournalFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)
                            : ::open(kJournalFile, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  g_journalFd = -1;
  if (fd < 0) {
    int err = errno;
    if (fresh && err == EEXIST) {
      Block(std::string(kJournalFile) + " is there but was not written by this run");
      return Failure(kJournalFile, g_blockReason);
    }
    return Failure(kJournalFile, err);
  }
  const int64_t at = fresh ? 0 : g_journalSize;
  const std::string bytes = fresh ? HeaderBytes() + unitBytes : unitBytes;
  int err = PwriteAll(fd, bytes, at);
  FileKillPoint();
  // The bytes and the journal's new length: all a start needs to read them back.
  if (!err && ::fdatasync(fd) != 0) err = errno;
  if (!err && g_actions > 0) g_journalFd = fd;
  else if (::close(fd) != 0 && !err) err = errno;
  if (!err && fresh) {
    FileKillPoint();
    err = SyncFolder(".");
  }
  if (err) {
    CloseJournalFd();
    if (fresh)
      ::unlink(kJournalFile);
    else
      (void)!::truncate(kJournalFile, static_cast<off_t>(at));
    return Failure(kJournalFile, err);
  }
  FileKillPoint();
  g_journalSize = at + static_cast<int64_t>(bytes.size());
  return {};
}

// ---- Writes made at the checkpoint -------------------------------------------------------------
// Inside an action (a batch payment: unit after unit, each posting one invoice) the units'
// writes are made once, at the checkpoint, instead of unit by unit: each unit is still written
// to the journal and flushed at its commit, so that a stop before the checkpoint has the next
// start complete it as any unit; the files wait. A file the units write whole (the group file
// the batch pays invoice after invoice on) waits as an image of it as the last unit left it, and
// is written once; any other file (record.dta, the month file, Credit.act) waits as the units'
// entries for it, made in order through one open. Reads through the helpers see the files as
// the units left them. Once a file waits, every later write of it waits too, so that no write
// on disk is ever covered by an older one.

// The entry made on the image, as ApplyEntry makes it on the file.
void ApplyToImage(WaitingImage& im, const JournalEntry& e) {
  const size_t at = static_cast<size_t>(e.offset);
  switch (e.kind) {
    case JournalEntryKind::kWholeFile:
      im.exists = true;
      im.bytes = e.bytes;
      break;
    case JournalEntryKind::kWriteAt:
      im.exists = true;
      if (im.bytes.size() < at + e.bytes.size()) im.bytes.resize(at + e.bytes.size(), '\0');
      im.bytes.replace(at, e.bytes.size(), e.bytes);
      break;
    case JournalEntryKind::kReplaceTail:
      if (e.offset == 0 && e.bytes.empty()) {  // cut to nothing: the file goes
        im = WaitingImage{};
        break;
      }
      im.exists = true;
      im.bytes.resize(std::min(at, im.bytes.size()));
      im.bytes += e.bytes;
      break;
  }
}

// True when an entry of the unit waits for the checkpoint: every entry inside an action, and
// any entry for a file that waits already. A unit undone at start is made at once (the journal
// does not hold its new bytes).
bool WaitsForCheckpoint(const JournalUnitRecord& unit, const JournalEntry& e) {
  if (unit.undoAtStart) return false;
  return g_actions > 0 || g_waiting.count(e.path) > 0 || g_waitingEntries.count(e.path) > 0;
}

// What a unit adds to the files that wait: images (a file written whole, and every later entry
// for it), entries for the other files, and the files whose waiting entries an image replaces.
struct WaitingPart {
  std::map<std::string, WaitingImage> images;
  std::map<std::string, std::vector<JournalEntry>> entries;
  std::set<std::string> replaced;
};

// Splits a unit into the entries to make now and what waits for the checkpoint.
void SplitAtCheckpoint(const JournalUnitRecord& unit, JournalUnitRecord& now, WaitingPart& part) {
  now.label = unit.label;
  now.entries.clear();
  for (const JournalEntry& e : unit.entries) {
    if (!WaitsForCheckpoint(unit, e)) {
      now.entries.push_back(e);
      continue;
    }
    auto im = part.images.find(e.path);
    if (im == part.images.end()) {
      if (e.kind == JournalEntryKind::kWholeFile) {
        // Whatever waited for the file before is written over.
        part.entries.erase(e.path);
        part.replaced.insert(e.path);
        im = part.images.emplace(e.path, WaitingImage{}).first;
      } else if (auto w = g_waiting.find(e.path); w != g_waiting.end()) {
        im = part.images.emplace(e.path, w->second).first;
      } else {
        part.entries[e.path].push_back(e);
        continue;
      }
    }
    ApplyToImage(im->second, e);
  }
}

// The part made the files' waiting state: the unit stands.
void KeepWaiting(WaitingPart& part) {
  for (const std::string& path : part.replaced) g_waitingEntries.erase(path), g_waitingSizes.erase(path);
  for (auto& [path, im] : part.images) g_waiting[path] = std::move(im);
  for (auto& [path, list] : part.entries) {
    g_waitingSizes.erase(path);
    std::vector<JournalEntry>& kept = g_waitingEntries[path];
    kept.insert(kept.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  }
}

// Opens a waiting file for its writes, making its folder when it is missing; -1 with errno.
int OpenWaitingFile(const std::string& path) {
  int fd = OpenForWriting(path);
  if (fd < 0 && errno == ENOENT && FolderOf(path) != ".") {
    if (::mkdir(FolderOf(path).c_str(), 0755) != 0 && errno != EEXIST) return -1;
    fd = OpenForWriting(path);
  }
  return fd;
}

// A waiting file's entries made in order through one open (a removal closes it; a later entry
// opens the file again). As for an image, a stop or a failure part-way is completed by the next
// start from the journal: the entries say where their bytes go, so making them again over some
// already made gives the same file.
int WriteEntriesInPlace(const std::string& path, const std::vector<JournalEntry>& entries) {
  int fd = -1, err = 0;
  int64_t size = 0;
  for (const JournalEntry& e : entries) {
    if (e.kind == JournalEntryKind::kReplaceTail && e.offset == 0 && e.bytes.empty()) {
      if (fd >= 0) ::close(fd);
      fd = -1;
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
      continue;
    }
    if (fd < 0) {
      fd = OpenWaitingFile(path);
      if (fd < 0) return errno;
      struct stat st{};
      size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    }
    const int64_t at = e.kind == JournalEntryKind::kReplaceTail ? std::min(e.offset, size) : e.offset;
    const int64_t end = at + static_cast<int64_t>(e.bytes.size());
    err = PwriteAll(fd, e.bytes, at);
    if (!err && e.kind == JournalEntryKind::kReplaceTail && end < size &&
        ::ftruncate(fd, static_cast<off_t>(end)) != 0)
      err = errno;
    if (err) break;
    size = e.kind == JournalEntryKind::kReplaceTail ? end : std::max(size, end);
    FileKillPoint();  // a stop here leaves some of the entries made: the next start makes all
  }
  if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
  return err;
}

// A waiting file written over where it stands. Every unit that made its image is whole in the
// journal until the checkpoint is done, so a write cut off part-way (a stop, a full disk) is
// completed by the next start; no second file is made, and its flush is the checkpoint's.
int WriteInPlace(const std::string& path, const std::string& bytes) {
  int fd = OpenWaitingFile(path);
  if (fd < 0) return errno;
  struct stat st{};
  const int64_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  const int64_t end = static_cast<int64_t>(bytes.size());
  int err = PwriteAll(fd, bytes, 0);
  FileKillPoint();
  if (!err && end < size && ::ftruncate(fd, static_cast<off_t>(end)) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

// Writes every waiting file (a file that is to go is removed). A write that fails leaves the
// rest waiting and the journal in place: its units are whole there.
JournalResult WriteWaitingFiles() {
  for (auto w = g_waiting.begin(); w != g_waiting.end();) {
    const std::string& path = w->first;
    FileKillPoint();
    int err = InjectedWriteFailure()  ? ENOSPC
              : w->second.exists      ? WriteInPlace(path, w->second.bytes)
              : ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0
                                                               : errno;
    FileKillPoint();
    if (err) return Failure(path, err);
    w = g_waiting.erase(w);
  }
  for (auto w = g_waitingEntries.begin(); w != g_waitingEntries.end();) {
    FileKillPoint();
    int err = InjectedWriteFailure() ? ENOSPC : WriteEntriesInPlace(w->first, w->second);
    FileKillPoint();
    if (err) return Failure(w->first, err);
    g_waitingSizes.erase(w->first);
    w = g_waitingEntries.erase(w);
  }
  return {};
}
}  // namespace

// ---- The format --------------------------------------------------------------------------------

// The CRC-32 of zlib and PNG (reflected, polynomial 0xEDB88320), eight bytes a step: table k
// gives the remainder of a byte followed by k zero bytes, so eight look-ups fold in eight bytes.
uint32_t Crc32(const std::string& bytes) {
  static const std::array<std::array<uint32_t, 256>, 8> tables = [] {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (size_t k = 1; k < 8; ++k) t[k][i] = t[0][t[k - 1][i] & 0xFF] ^ (t[k - 1][i] >> 8);
    return t;
  }();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  uint32_t crc = 0xFFFFFFFFu;
  for (; n >= 8; p += 8, n -= 8) {
    const uint32_t lo = crc ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    crc = tables[7][lo & 0xFF] ^ tables[6][(lo >> 8) & 0xFF] ^ tables[5][(lo >> 16) & 0xFF] ^
          tables[4][lo >> 24] ^ tables[3][p[4]] ^ tables[2][p[5]] ^ tables[1][p[6]] ^ tables[0][p[7]];
  }
  for (; n > 0; ++p, --n) crc = tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

bool IsJournalPath(const std::string& path) {
  if (path == "record.dta" || path == "toprec.dta" || path == "STOCK.DAT" || path == "Credit.act")
    return true;
  // A month file: mmyy.dat.
  if (path.size() == 8 && AllDigits(path.substr(0, 4)) && path.compare(4, 4, ".dat") == 0) return true;
  // An invoice group file: invoice/ and its group number.
  if (path.rfind("invoice/", 0) == 0) {
    std::string number = path.substr(8);
    return AllDigits(number) && number.size() <= 9 && number[0] != '0';
  }
  return false;
}

std::string JournalHeaderBytes() { return HeaderBytes(); }

namespace {
// The unit as the journal holds it; without its entries (counted none) for a unit undone at
// start, which the journal needs only as the files were before it.
std::string UnitBytes(const JournalUnitRecord& unit, bool withEntries) {
  std::string body;
  std::string label = unit.label.substr(0, std::min(unit.label.size(), kLargestLabel));
  PutU16(body, static_cast<uint32_t>(label.size()));
  body += label;
  body += static_cast<char>(unit.undoAtStart ? 1 : 0);
  PutU32(body, withEntries ? static_cast<uint32_t>(unit.entries.size()) : 0u);
  for (const JournalEntry& e : unit.entries) {
    if (!withEntries) break;
    body += static_cast<char>(e.kind);
    PutU16(body, static_cast<uint32_t>(e.path.size()));
    body += e.path;
    PutU64(body, static_cast<uint64_t>(e.offset));
    PutU32(body, static_cast<uint32_t>(e.bytes.size()));
    body += e.bytes;
  }
  if (unit.undoAtStart) {
    PutU32(body, static_cast<uint32_t>(unit.before.size()));
    for (const JournalImage& im : unit.before) {
      PutU16(body, static_cast<uint32_t>(im.path.size()));
      body += im.path;
      body += static_cast<char>(im.exists ? 1 : 0);
      body += static_cast<char>(im.whole ? 1 : 0);
      PutU64(body, static_cast<uint64_t>(im.size));
      PutU64(body, static_cast<uint64_t>(im.at));
      PutU32(body, static_cast<uint32_t>(im.bytes.size()));
      body += im.bytes;
    }
  }
  std::string out = "UNIT";
  PutU32(out, static_cast<uint32_t>(body.size()));
  out += body;
  out += "DONE";
  PutU32(out, static_cast<uint32_t>(body.size()));
  PutU32(out, Crc32(body));
  return out;
}
}  // namespace

std::string JournalUnitBytes(const JournalUnitRecord& unit) { return UnitBytes(unit, true); }

namespace {
const char* const kNotOurs = "it is not a Quillon journal";

// 1. The header. False when the reading ends with it: a journal that is not ours (refused), or
// one cut off before its first unit was whole (torn: made and cut off before that unit, which
// is written with the header).
bool ReadJournalHeader(const std::string& bytes, JournalReading& rd) {
  const std::string header = HeaderBytes();
  if (bytes.size() < kHeaderBytes) {
    if (header.compare(0, bytes.size(), bytes) == 0) {
      rd.torn = true;
    } else {
      rd.ours = false;
      rd.refusal = kNotOurs;
    }
    return false;
  }
  if (bytes.compare(0, 16, header, 0, 16) != 0) {
    rd.ours = false;
    rd.refusal = kNotOurs;
    return false;
  }
  if (bytes.compare(16, 4, header, 16, 4) != 0) {
    rd.ours = false;
    rd.refusal = "it is written in a form this Quillon does not know";
    return false;
  }
  rd.provenBytes = kHeaderBytes;
  if (bytes.size() == kHeaderBytes) rd.torn = true;
  return bytes.size() > kHeaderBytes;
}

// Where a unit's body lies in the journal and where the next unit begins.
struct UnitFrame {
  size_t bodyAt = 0, length = 0, next = 0;
};

// 2. The frame of the unit at p: "UNIT", the body's length, the body and the commit record that
// proves it whole (its length again and the body's CRC-32). False when it is cut off or damaged;
// rd.tornLabel then names it when its label could be read.
bool ReadUnitFrame(const std::string& bytes, size_t p, JournalReading& rd, UnitFrame& f) {
  Cursor c{bytes, p, bytes.size()};
  std::string magic = c.Run(4);
  if (!c.ok || magic != "UNIT") return false;
  uint64_t length = c.Number(4);
  if (!c.ok) return false;
  // The label, to name what is undone when the rest cannot be proven.
  {
    Cursor l{bytes, c.at, bytes.size()};
    uint64_t n = l.Number(2);
    std::string label = l.Run(n);
    if (l.ok && n <= length) rd.tornLabel = ShownLabel(label);
  }
  const size_t bodyAt = c.at;
  if (bytes.size() - bodyAt < length || bytes.size() - bodyAt - length < kCommitBytes) return false;
  Cursor k{bytes, bodyAt + static_cast<size_t>(length), bytes.size()};
  std::string done = k.Run(4);
  uint64_t again = k.Number(4);
  uint64_t crc = k.Number(4);
  if (!k.ok || done != "DONE" || again != length ||
      crc != Crc32(bytes.substr(bodyAt, static_cast<size_t>(length))))
    return false;
  f.bodyAt = bodyAt;
  f.length = static_cast<size_t>(length);
  f.next = k.at;
  return true;
}

// The refusal of a journal naming a path that is not one of the data files.
std::string OutsideRefusal(const std::string& path) {
  return "it names " + ShownLabel(path) + ", which is not one of the data files";
}

// 3a. The entries of a body. False at a path outside the data files (*refusal says so); an
// entry not in the program's form leaves b not ok.
bool ReadUnitEntries(Cursor& b, JournalUnitRecord& unit, std::string& refusal) {
  uint64_t count = b.Number(4);
  for (uint64_t i = 0; b.ok && i < count; ++i) {
    JournalEntry e;
    uint64_t kind = b.Number(1);
    e.path = b.Run(b.Number(2));
    uint64_t offset = b.Number(8);
    e.bytes = b.Run(b.Number(4));
    if (!b.ok) break;
    if (kind < 1 || kind > 3 || offset > static_cast<uint64_t>(kLargestOffset)) {
      b.ok = false;
      break;
    }
    e.kind = static_cast<JournalEntryKind>(kind);
    e.offset = static_cast<int64_t>(offset);
    if (!IsJournalPath(e.path)) {
      refusal = OutsideRefusal(e.path);
      return false;
    }
    unit.entries.push_back(std::move(e));
  }
  return true;
}

// 3b. The images of the files as they were, for a unit undone at start; as 3a.
bool ReadUnitImages(Cursor& b, JournalUnitRecord& unit, std::string& refusal) {
  const uint64_t images = unit.undoAtStart ? b.Number(4) : 0;
  for (uint64_t i = 0; b.ok && i < images; ++i) {
    JournalImage im;
    im.path = b.Run(b.Number(2));
    const uint64_t exists = b.Number(1), whole = b.Number(1);
    const uint64_t imageSize = b.Number(8), at = b.Number(8);
    im.bytes = b.Run(b.Number(4));
    if (!b.ok) break;
    if (exists > 1 || whole > 1 || (exists == 1 && imageSize > static_cast<uint64_t>(kLargestOffset)) ||
        at > static_cast<uint64_t>(kLargestOffset)) {
      b.ok = false;
      break;
    }
    im.exists = exists == 1;
    im.whole = whole == 1;
    im.size = im.exists ? static_cast<int64_t>(imageSize) : -1;
    im.at = static_cast<int64_t>(at);
    if (!IsJournalPath(im.path)) {
      refusal = OutsideRefusal(im.path);
      return false;
    }
    unit.before.push_back(std::move(im));
  }
  return true;
}

// 3. A whole unit's body: its label, its flags, its entries and (undone at start) its images.
// Anything in it that this program would not have written refuses the journal: false, with
// the refusal.
bool ReadUnitBody(const std::string& body, JournalUnitRecord& unit, std::string& refusal) {
  Cursor b{body, 0, body.size()};
  unit.label = ShownLabel(b.Run(b.Number(2)));
  const uint64_t flags = b.Number(1);
  if (flags > 1) b.ok = false;
  unit.undoAtStart = flags == 1;
  if (!ReadUnitEntries(b, unit, refusal) || !ReadUnitImages(b, unit, refusal)) return false;
  if (!b.ok || b.at != body.size()) {
    refusal = "it is not in the form of a Quillon journal";
    return false;
  }
  return true;
}
}  // namespace

// A journal's bytes read:
//   1. the header;
//   2. unit after unit, its frame: one cut off or damaged is torn, and the reading ends there;
//   3. each whole unit's body, which must be as this program writes it and name the data files
//      only, or the journal is refused whole.
JournalReading ReadJournalBytes(const std::string& bytes) {
  JournalReading rd;
  if (!ReadJournalHeader(bytes, rd)) return rd;
  size_t p = kHeaderBytes;
  while (p < bytes.size()) {
    UnitFrame f;
    if (!ReadUnitFrame(bytes, p, rd, f)) {
      rd.torn = true;
      return rd;
    }
    JournalUnitRecord unit;
    std::string refusal;
    if (!ReadUnitBody(bytes.substr(f.bodyAt, f.length), unit, refusal)) {
      rd = JournalReading{};
      rd.ours = false;
      rd.refusal = refusal;
      return rd;
    }
    rd.units.push_back(std::move(unit));
    rd.tornLabel.clear();
    p = f.next;
    rd.provenBytes = p;
  }
  return rd;
}

// ---- Units -------------------------------------------------------------------------------------

void BeginJournalUnit(const std::string& label) {
  if (g_unit.depth++ == 0) {
    g_unit.label = label;
    g_unit.entries.clear();
    g_unit.undoAtStart = false;
  }
}

void RelabelJournalUnit(const std::string& label) {
  if (g_unit.depth > 0) g_unit.label = label;
}

void UndoJournalUnitAtStart() {
  if (g_unit.depth > 0) g_unit.undoAtStart = true;
}

bool JournalUnitOpen() { return g_unit.depth > 0; }

void AbandonJournalUnit() {
  if (g_unit.depth == 0) return;
  if (--g_unit.depth == 0) {
    g_unit.entries.clear();
    g_unit.label.clear();
  }
}

void AbandonJournalUnits() {
  g_unit.depth = 0;
  g_unit.entries.clear();
  g_unit.label.clear();
}

JournalResult CommitJournalUnit() {
  if (g_unit.depth == 0) return {};
  if (--g_unit.depth > 0) return {};
  JournalUnitRecord unit{g_unit.label, std::move(g_unit.entries), g_unit.undoAtStart, {}};
  g_unit.entries.clear();
  g_unit.label.clear();
  g_unit.undoAtStart = false;
  if (unit.entries.empty()) return {};
  if (g_blocked) return Failure(kJournalFile, g_blockReason);
  if (unit.undoAtStart) {
    // Undone alone: the units before it are flushed and gone first.
    if (JournalResult r = JournalCheckpoint(); !r) return r;
    if (JournalResult r; !TakeImages(unit.entries, unit.before, r)) return r;
  }
  // What waits for the checkpoint is kept aside; the rest is made once the unit is in the journal.
  JournalUnitRecord now;
  WaitingPart waiting;
  SplitAtCheckpoint(unit, now, waiting);
  const int64_t before = g_journalSize;
  // A unit undone at start is never made from the journal: it keeps the files as they were,
  // not a second copy of its new bytes.
  JournalResult r = WriteToJournal(UnitBytes(unit, !unit.undoAtStart));
  if (!r) return r;
  bool keep = false;
  r = ApplyUnit(now, true, &keep);
  if (!r) {
    // Nothing of the unit stands: it leaves the journal too, or the next start would make it.
    if (keep || !CutJournal(before)) {
      Block("an earlier change could not be finished; it will be completed at the next start");
      r.atNextStart = true;
      KeepWaiting(waiting);
    }
    return r;
  }
  KeepWaiting(waiting);
  for (const JournalEntry& e : unit.entries) g_touched.insert(e.path);
  if (g_actions == 0) (void)JournalCheckpoint();
  return {};
}

void JournalReplaceTail(const std::string& path, int64_t offset, const std::string& bytes) {
  if (g_unit.depth == 0) return;
  g_unit.entries.push_back({JournalEntryKind::kReplaceTail, Normal(path), std::max<int64_t>(offset, 0), bytes});
}

void BeginJournalAction() { ++g_actions; }

JournalResult EndJournalAction() {
  if (g_actions > 0 && --g_actions == 0) return JournalCheckpoint();
  return {};
}

JournalResult JournalCheckpoint() {
  if (g_blocked) return Failure(kJournalFile, g_blockReason);
  if (g_journalSize < 0) return {};
  if (JournalResult r = WriteWaitingFiles(); !r) return r;
  if (g_failCheckpoints) return Failure(".", EIO);
  bool invoices = false;
  for (const std::string& path : g_touched) {
    if (FolderOf(path) != ".") invoices = true;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // a file put back as missing
    // The data and what reading it back needs (its size); the folders hold the names.
    int err = ::fdatasync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    if (err) return Failure(path, err);
  }
  if (invoices) {
    int err = SyncFolder("invoice");
    if (err) return Failure("invoice", err);
  }
  int err = SyncFolder(".");
  if (err) return Failure(".", err);
  FileKillPoint();
  CloseJournalFd();
  if (::unlink(kJournalFile) != 0 && errno != ENOENT) return Failure(kJournalFile, errno);
  FileKillPoint();
  g_journalSize = -1;
  g_touched.clear();
  return {};
}

bool JournalPending() { return g_journalSize >= 0; }

void SetJournalPutBackFailure(bool on) { g_failPutBacks = on; }
void SetJournalCheckpointFailure(bool on) { g_failCheckpoints = on; }

// ---- Start-up ------------------------------------------------------------------------------------

namespace {
// 1. The state of this run as at its start: no unit, no action, no journal of ours.
void ResetJournalState() {
  CloseJournalFd();
  g_unit = OpenUnit{};
  g_actions = 0;
  g_journalSize = -1;
  g_touched.clear();
  g_waiting.clear();
  g_waitingEntries.clear();
  g_waitingSizes.clear();
  g_blocked = false;
  g_blockReason.clear();
}

// 2. The journal's bytes; false with the reason it is refused when it cannot be read whole.
bool ReadJournalFile(std::string& bytes, std::string& refusal) {
  int fd = ::open(kJournalFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    refusal = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      refusal = std::string("it cannot be read (") + std::strerror(err) + ")";
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > kJournalReadLimit) {
      ::close(fd);
      refusal = "it is far larger than a journal of this program";
      return false;
    }
  }
  ::close(fd);
  return true;
}

std::string InterruptedLabel(const std::string& label) {
  return "An interrupted " + (label.empty() ? std::string("change") : label);
}

// The notice of a unit that could not be finished, and the block until the next start.
void KeptForTheNextStart(JournalRecovery& rec, const std::string& sentence, const std::string& block) {
  rec.failed = true;
  rec.notice.push_back(sentence);
  rec.notice.push_back(std::string(kJournalFile) + " was kept for the next start.");
  Block(block);
}

// 3a. A unit marked so is undone: each file put back as it was, last first. False (noticed)
// when one cannot be.
bool UndoAtStart(const JournalUnitRecord& unit, JournalRecovery& rec) {
  int err = 0;
  std::string path;
  for (size_t k = unit.before.size(); k-- > 0 && !err;) {
    FileKillPoint();
    err = InjectedWriteFailure() ? ENOSPC : Restore(unit.before[k]);
    path = unit.before[k].path;
  }
  for (const JournalImage& im : unit.before) g_touched.insert(im.path);
  if (err) {
    KeptForTheNextStart(rec, InterruptedLabel(unit.label) + " could not be undone: " + path + ": " +
                                 std::strerror(err) + ".",
                        "an interrupted change could not be undone; it will be at the next start");
    return false;
  }
  rec.notice.push_back(InterruptedLabel(unit.label) + " was undone.");
  return true;
}

// 3b. Any other unit is completed: its writes made again. False (noticed) when one fails.
bool CompleteAtStart(const JournalUnitRecord& unit, JournalRecovery& rec) {
  JournalResult r = ApplyUnit(unit, false, nullptr);
  if (!r) {
    KeptForTheNextStart(rec, InterruptedLabel(unit.label) + " could not be completed: " + r.path + ": " +
                                 r.reason + ".",
                        "an interrupted change could not be completed; it will be at the next start");
    return false;
  }
  for (const JournalEntry& e : unit.entries) g_touched.insert(e.path);
  rec.notice.push_back(InterruptedLabel(unit.label) + " was completed.");
  return true;
}
}  // namespace

// What a start finds in quillon.jnl dealt with:
//   1. the run's state reset;
//   2. the journal read (not a regular file, unreadable or not ours: refused and left);
//   3. each whole unit completed, or undone when marked so (stopping at one that fails);
//   4. a torn tail noticed as undone and cut off;
//   5. the checkpoint: the files flushed and the journal removed.
JournalRecovery RecoverJournal() {
  JournalRecovery rec;
  ResetJournalState();
  struct stat st{};
  if (::lstat(kJournalFile, &st) != 0) return rec;
  rec.found = true;
  auto refuse = [&](const std::string& why) {
    rec.refused = true;
    rec.notice.push_back(std::string(kJournalFile) + " was refused: " + why + ".");
    rec.notice.push_back("It was left in place and nothing was applied from it.");
    Block(std::string(kJournalFile) + " is not a journal of this program: move it out of the data folder");
    return rec;
  };
  // 2.
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  std::string bytes, refusal;
  if (!ReadJournalFile(bytes, refusal)) return refuse(refusal);
  JournalReading rd = ReadJournalBytes(bytes);
  if (!rd.ours) return refuse(rd.refusal);
  g_journalSize = static_cast<int64_t>(bytes.size());
  // 3.
  for (const JournalUnitRecord& unit : rd.units)
    if (!(unit.undoAtStart ? UndoAtStart(unit, rec) : CompleteAtStart(unit, rec))) return rec;
  // 4. Later units go after the proven ones, never after a torn tail.
  if (rd.torn) rec.notice.push_back(InterruptedLabel(rd.tornLabel) + " was undone.");
  if (rd.torn && !CutJournal(static_cast<int64_t>(rd.provenBytes))) {
    rec.failed = true;
    Block(std::string(kJournalFile) + " could not be cut back to its whole units");
    return rec;
  }
  // 5. A checkpoint that fails keeps the journal: its units are completed again at the next start.
  (void)JournalCheckpoint();
  return rec;
}

// ---- For the file helpers ------------------------------------------------------------------------

bool JournalTakes(const std::string& path) {
  return g_unit.depth > 0 && IsJournalPath(Normal(path));
}

bool JournalHolds(const std::string& path) {
  if ((g_unit.depth == 0 || g_unit.entries.empty()) && g_waiting.empty() && g_waitingEntries.empty())
    return false;
  std::string p = Normal(path);
  if (g_waiting.count(p) || g_waitingEntries.count(p)) return true;
  if (g_unit.depth == 0) return false;
  for (const JournalEntry& e : g_unit.entries)
    if (e.path == p) return true;
  return false;
}

bool JournalWriteWaiting(const std::string& path, std::string* reason) {
  if (g_waiting.empty() && g_waitingEntries.empty()) return true;
  const std::string p = Normal(path);
  int err = 0;
  if (auto w = g_waiting.find(p); w != g_waiting.end()) {
    err = w->second.exists ? WriteWholeFile(p, w->second.bytes)
          : ::unlink(p.c_str()) == 0 || errno == ENOENT ? 0
                                                        : errno;
    if (!err) g_waiting.erase(w);
  } else if (auto l = g_waitingEntries.find(p); l != g_waitingEntries.end()) {
    err = WriteEntriesInPlace(p, l->second);
    if (!err) g_waitingEntries.erase(l), g_waitingSizes.erase(p);
  }
  if (err) {
    if (reason) *reason = std::strerror(err);
    return false;
  }
  return true;
}

namespace {
bool CheckTarget(const std::string& path, std::string* reason) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (reason) *reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "it is not a regular file";
    return false;
  }
  return true;
}
}  // namespace

bool JournalKeepWriteAt(const std::string& path, int64_t offset, const std::string& bytes,
                        std::string* reason) {
  if (offset < 0 || offset > kLargestOffset) {
    if (reason) *reason = std::strerror(EINVAL);
    return false;
  }
  if (!CheckTarget(path, reason)) return false;
  g_unit.entries.push_back({JournalEntryKind::kWriteAt, Normal(path), offset, bytes});
  return true;
}

bool JournalKeepWholeFile(const std::string& path, const std::string& bytes, std::string* reason) {
  if (!CheckTarget(path, reason)) return false;
  g_unit.entries.push_back({JournalEntryKind::kWholeFile, Normal(path), 0, bytes});
  return true;
}

bool JournalKeepAppend(const std::string& path, const std::string& bytes, std::string* reason) {
  if (!CheckTarget(path, reason)) return false;
  std::string p = Normal(path);
  int64_t size = JournalFileSize(p);
  g_unit.entries.push_back({JournalEntryKind::kReplaceTail, p, std::max<int64_t>(size, 0), bytes});
  return true;
}

bool JournalReadAt(const std::string& path, int64_t offset, size_t n, std::string& bytes,
                   std::string* reason) {
  bytes.clear();
  if (offset < 0) {
    if (reason) *reason = std::strerror(EINVAL);
    return false;
  }
  int64_t size;
  std::string out;
  if (!Virtual(Normal(path), offset, n, size, &out, reason)) return false;
  if (size < 0) {
    if (reason) *reason = std::strerror(ENOENT);
    return false;
  }
  bytes = std::move(out);
  return true;
}

bool JournalReadWholeFile(const std::string& path, std::string& bytes, size_t limit,
                          std::string* reason) {
  bytes.clear();
  int64_t size = JournalFileSize(path);
  if (size < 0) {
    if (reason) *reason = std::strerror(ENOENT);
    errno = ENOENT;
    return false;
  }
  return JournalReadAt(path, 0, std::min(static_cast<size_t>(size), limit), bytes, reason);
}

int64_t JournalFileSize(const std::string& path) {
  int64_t size = -1;
  if (!Virtual(Normal(path), 0, 0, size, nullptr, nullptr)) return -1;
  return size;
}

// ---- A unit written straight to its files --------------------------------------------------------

namespace {
struct SaveAsked {
  std::string path;
  int64_t offset = 0, length = -1;
};
struct DirectUnit {
  bool open = false;
  bool inJournal = false;  // the journal holds the unit
  std::string label;
  std::vector<JournalImage> saved;  // in the journal, in the order taken
  std::vector<SaveAsked> asked;     // to be saved at the next save
  std::map<std::string, std::pair<bool, int64_t>> original;  // each file's presence and length
  std::set<std::string> written;    // the files written
  int fd = -1;                      // the file last written, kept open for the next write
  std::string fdPath;
};
DirectUnit g_direct;

void CloseDirectFile() {
  if (g_direct.fd >= 0) ::close(g_direct.fd);
  g_direct.fd = -1;
  g_direct.fdPath.clear();
}

// The bytes asked for as they are now. Every image of a file carries the file as the unit
// found it (present or not, its length), so that they can be put back in any order.
bool TakeAskedImage(const SaveAsked& a, JournalImage& im, std::string& reason) {
  struct stat st{};
  const int64_t size = ::lstat(a.path.c_str(), &st) == 0 ? st.st_size : -1;
  const int64_t at = std::min(a.offset, std::max<int64_t>(size, 0));
  const int64_t end = a.length < 0 ? std::max<int64_t>(size, 0) : std::min(a.offset + a.length, std::max<int64_t>(size, 0));
  OnDisk d;
  if (!ReadOnDisk(a.path, at, end > at ? static_cast<size_t>(end - at) : 0, d, &reason)) return false;
  auto first = g_direct.original.emplace(a.path, std::make_pair(d.exists, d.size)).first->second;
  im.path = a.path;
  im.exists = first.first;
  im.whole = false;
  im.size = first.second;
  im.at = at;
  im.bytes = std::move(d.bytes);
  return true;
}

// A journal holding the unit alone, written beside the one there, flushed and renamed over it,
// then the folder flushed: the journal is at every moment the old one or the new one.
JournalResult RewriteJournal(const std::string& bytes) {
  if (InjectedWriteFailure()) return Failure(kJournalFile, ENOSPC);
  FileKillPoint();
  std::string tmp = std::string(kJournalFile) + ".tmpXXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return Failure(kJournalFile, errno);
  FileKillPoint();
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);
  int err = PwriteAll(fd, bytes, 0);
  if (!err && ::fdatasync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  FileKillPoint();
  CloseJournalFd();  // an open journal would be the one renamed over
  if (!err && ::rename(tmp.c_str(), kJournalFile) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return Failure(kJournalFile, err);
  }
  g_journalSize = static_cast<int64_t>(bytes.size());
  FileKillPoint();
  err = SyncFolder(".");
  FileKillPoint();
  return err ? Failure(".", err) : JournalResult{};
}

// Flushes each file (those missing were put back as missing) and then the folder.
JournalResult FlushFiles(const std::set<std::string>& paths) {
  for (const std::string& path : paths) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    int err = ::fdatasync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    if (err) return Failure(path, err);
  }
  int err = SyncFolder(".");
  return err ? Failure(".", err) : JournalResult{};
}

JournalResult RemoveDirectJournal() {
  CloseJournalFd();
  FileKillPoint();
  if (::unlink(kJournalFile) != 0 && errno != ENOENT) return Failure(kJournalFile, errno);
  FileKillPoint();
  g_journalSize = -1;
  return {};
}
}  // namespace

void BeginDirectUnit(const std::string& label) {
  CloseDirectFile();
  g_direct = DirectUnit{};
  g_direct.open = true;
  g_direct.label = label;
}

void DirectUnitSaves(const std::string& path, int64_t offset, int64_t length) {
  if (g_direct.open) g_direct.asked.push_back({Normal(path), std::max<int64_t>(offset, 0), length});
}

JournalResult SaveDirectUnitImages() {
  if (!g_direct.open || g_direct.asked.empty()) return {};
  if (g_blocked) return Failure(kJournalFile, g_blockReason);
  // Undone alone: the units before it are flushed and gone first.
  if (!g_direct.inJournal && g_journalSize >= 0)
    if (JournalResult r = JournalCheckpoint(); !r) return r;
  JournalUnitRecord unit{g_direct.label, {}, true, g_direct.saved};
  for (const SaveAsked& a : g_direct.asked) {
    JournalImage im;
    std::string why;
    if (!TakeAskedImage(a, im, why)) return Failure(a.path, why);
    unit.before.push_back(std::move(im));
  }
  const std::string bytes = UnitBytes(unit, false);
  JournalResult r = g_direct.inJournal ? RewriteJournal(HeaderBytes() + bytes) : WriteToJournal(bytes);
  if (!r) return r;
  g_direct.inJournal = true;
  g_direct.saved = std::move(unit.before);
  g_direct.asked.clear();
  return {};
}

JournalResult DirectUnitWriteAt(const std::string& path, int64_t offset, const std::string& bytes) {
  if (!g_direct.open) return Failure(path, EINVAL);
  if (JournalResult r = SaveDirectUnitImages(); !r) return r;
  const std::string p = Normal(path);
  if (InjectedWriteFailure()) return Failure(p, ENOSPC);
  FileKillPoint();
  if (g_direct.fdPath != p) {
    CloseDirectFile();
    int fd = OpenForWriting(p);
    if (fd < 0) return Failure(p, errno == EINVAL ? std::string("it is not a regular file") : std::strerror(errno));
    g_direct.fd = fd;
    g_direct.fdPath = p;
  }
  g_direct.written.insert(p);
  int err = PwriteAll(g_direct.fd, bytes, offset);
  FileKillPoint();
  if (err) return Failure(p, err);
  // On its way to disk now, while the unit goes on, so that the flush at the end waits little.
  (void)::sync_file_range(g_direct.fd, static_cast<off_t>(offset), static_cast<off_t>(bytes.size()),
                          SYNC_FILE_RANGE_WRITE);
  return {};
}

JournalResult DirectUnitWholeFile(const std::string& path, const std::string& bytes) {
  if (!g_direct.open) return Failure(path, EINVAL);
  if (JournalResult r = SaveDirectUnitImages(); !r) return r;
  const std::string p = Normal(path);
  if (InjectedWriteFailure()) return Failure(p, ENOSPC);
  FileKillPoint();
  if (g_direct.fdPath == p) CloseDirectFile();
  g_direct.written.insert(p);
  int err = WriteWholeFile(p, bytes);
  FileKillPoint();
  return err ? Failure(p, err) : JournalResult{};
}

JournalResult FinishDirectUnit() {
  CloseDirectFile();
  DirectUnit unit = std::move(g_direct);
  g_direct = DirectUnit{};
  if (!unit.inJournal) return {};
  JournalResult r = g_failCheckpoints ? Failure(".", EIO) : FlushFiles(unit.written);
  if (r) r = RemoveDirectJournal();
  if (!r) {
    // The journal stays: a checkpoint of this run that flushes the files still removes it.
    g_touched.insert(unit.written.begin(), unit.written.end());
    r.atNextStart = true;
  }
  return r;
}

JournalResult PutBackDirectUnit() {
  CloseDirectFile();
  DirectUnit unit = std::move(g_direct);
  g_direct = DirectUnit{};
  if (!unit.inJournal) return {};
  std::set<std::string> paths;
  for (size_t k = unit.saved.size(); k-- > 0;) {
    const JournalImage& im = unit.saved[k];
    FileKillPoint();
    int err = g_failPutBacks ? EIO : Restore(im);
    if (err) {
      Block("an interrupted change could not be undone; it will be at the next start");
      JournalResult r = Failure(im.path, err);
      r.atNextStart = true;
      return r;
    }
    paths.insert(im.path);
  }
  JournalResult r = FlushFiles(paths);
  if (r) r = RemoveDirectJournal();
  if (!r) {
    Block("an interrupted change could not be undone; it will be at the next start");
    r.atNextStart = true;
  }
  return r;
}
