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
std::set<std::string> g_touched;  // files the units since the last checkpoint wrote
bool g_blocked = false;           // no unit may be committed
std::string g_blockReason;
bool g_failPutBacks = false;      // for the tests
bool g_failCheckpoints = false;   // for the tests

// Files that wait for the checkpoint, each as the committed units left it (see
// "Whole files written at the checkpoint" below).
struct WaitingImage {
  bool exists = false;
  std::string bytes;
};
std::map<std::string, WaitingImage> g_waiting;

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

bool ReadOnDisk(const std::string& path, int64_t offset, size_t n, OnDisk& d, std::string* reason) {
  d = OnDisk{};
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

// The file as the open unit will leave it: its size (-1: missing) and, when asked, the bytes
// of [offset, offset + n). Bytes at and past the size are kept zero, as a gap written over
// later reads.
bool Virtual(const std::string& path, int64_t offset, size_t n, int64_t& size, std::string* out,
             std::string* reason) {
  OnDisk d;
  if (auto w = g_waiting.find(path); w != g_waiting.end()) {
    // Written at the checkpoint: the file is what the committed units left, not what is on disk.
    d.exists = w->second.exists;
    d.size = d.exists ? static_cast<int64_t>(w->second.bytes.size()) : -1;
    if (out && d.exists && offset < d.size) d.bytes = w->second.bytes.substr(static_cast<size_t>(offset), n);
  } else if (!ReadOnDisk(path, offset, out ? n : 0, d, reason)) {
    return false;
  }
  size = d.exists ? d.size : -1;
  std::string buf;
  if (out) {
    buf.assign(n, '\0');
    std::copy(d.bytes.begin(), d.bytes.end(), buf.begin());
  }
  auto zeroFrom = [&](int64_t from) {
    if (!out) return;
    for (int64_t i = std::max(from, offset); i < offset + static_cast<int64_t>(n); ++i)
      buf[static_cast<size_t>(i - offset)] = '\0';
  };
  auto copyAt = [&](int64_t at, const std::string& bytes) {
    if (!out) return;
    int64_t lo = std::max(at, offset);
    int64_t hi = std::min(at + static_cast<int64_t>(bytes.size()), offset + static_cast<int64_t>(n));
    for (int64_t i = lo; i < hi; ++i)
      buf[static_cast<size_t>(i - offset)] = bytes[static_cast<size_t>(i - at)];
  };
  for (const JournalEntry& e : g_unit.entries) {
    if (e.path != path) continue;
    const int64_t len = static_cast<int64_t>(e.bytes.size());
    switch (e.kind) {
      case JournalEntryKind::kWholeFile:
        zeroFrom(0);
        copyAt(0, e.bytes);
        size = len;
        break;
      case JournalEntryKind::kWriteAt:
        if (size < 0) size = 0;
        copyAt(e.offset, e.bytes);
        size = std::max(size, e.offset + len);
        break;
      case JournalEntryKind::kReplaceTail: {
        if (e.offset == 0 && e.bytes.empty()) {  // cut to nothing: the file goes
          zeroFrom(0);
          size = -1;
          break;
        }
        if (size < 0) size = 0;
        int64_t at = std::min(e.offset, size);
        zeroFrom(at);
        copyAt(at, e.bytes);
        size = at + len;
        break;
      }
    }
  }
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
int ApplyEntry(const JournalEntry& e, int held = -1) {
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
    int64_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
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
      err = ApplyEntry(e, fd);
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
bool CutJournal(int64_t length) {
  if (length <= 0) {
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
  int fd = fresh ? ::open(kJournalFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)
                 : ::open(kJournalFile, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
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
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && fresh) {
    FileKillPoint();
    err = SyncFolder(".");
  }
  if (err) {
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

// ---- Whole files written at the checkpoint ---------------------------------------------------
// Inside an action a file that its units write whole (the group file a batch pays invoice after
// invoice on) is written once, at the checkpoint, instead of once per unit: each unit is still
// committed to the journal with the file's new bytes and flushed, so that a stop before the
// checkpoint has the next start complete it as any unit, but the file's image as the last unit
// left it waits in memory, and reads through the helpers see it. Once a file waits, every later
// write of it joins its image, so that no write on disk is ever covered by an older image.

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

// True when a file of the unit waits for the checkpoint: one it writes whole inside an action,
// or one that waits already. A unit undone at start is made at once (the journal does not hold
// its new bytes).
bool WaitsForCheckpoint(const JournalUnitRecord& unit, const JournalEntry& e) {
  if (unit.undoAtStart) return false;
  return (g_actions > 0 && e.kind == JournalEntryKind::kWholeFile) || g_waiting.count(e.path) > 0;
}

// Splits a unit into the entries to make now and the images of the files that wait, each as
// the unit leaves it (from its waiting image, or from the file on disk when the unit writes on
// it before writing it whole). False, with the failure, when a file cannot be read.
bool SplitAtCheckpoint(const JournalUnitRecord& unit, JournalUnitRecord& now,
                       std::map<std::string, WaitingImage>& images, JournalResult& failure) {
  now.label = unit.label;
  now.entries.clear();
  std::set<std::string> waiting;
  for (const JournalEntry& e : unit.entries)
    if (WaitsForCheckpoint(unit, e)) waiting.insert(e.path);
  for (const JournalEntry& e : unit.entries) {
    if (!waiting.count(e.path)) {
      now.entries.push_back(e);
      continue;
    }
    auto im = images.find(e.path);
    if (im == images.end()) {
      WaitingImage base;
      if (auto w = g_waiting.find(e.path); w != g_waiting.end()) {
        base = w->second;
      } else if (e.kind != JournalEntryKind::kWholeFile) {
        OnDisk d;
        std::string why;
        struct stat st{};
        const int64_t size = ::lstat(e.path.c_str(), &st) == 0 ? st.st_size : 0;
        if (!ReadOnDisk(e.path, 0, static_cast<size_t>(size), d, &why)) {
          failure = Failure(e.path, why);
          return false;
        }
        base.exists = d.exists;
        base.bytes = std::move(d.bytes);
      }
      im = images.emplace(e.path, std::move(base)).first;
    }
    ApplyToImage(im->second, e);
  }
  return true;
}

// A waiting file written over where it stands. Every unit that made its image is whole in the
// journal until the checkpoint is done, so a write cut off part-way (a stop, a full disk) is
// completed by the next start; no second file is made, and its flush is the checkpoint's.
int WriteInPlace(const std::string& path, const std::string& bytes) {
  int fd = OpenForWriting(path);
  if (fd < 0 && errno == ENOENT && FolderOf(path) != ".") {
    if (::mkdir(FolderOf(path).c_str(), 0755) != 0 && errno != EEXIST) return errno;
    fd = OpenForWriting(path);
  }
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

JournalReading ReadJournalBytes(const std::string& bytes) {
  JournalReading rd;
  const std::string header = HeaderBytes();
  if (bytes.size() < kHeaderBytes) {
    // Made and cut off before its header was whole: ours, holding nothing proven.
    if (header.compare(0, bytes.size(), bytes) == 0) {
      rd.torn = true;
      return rd;
    }
    rd.ours = false;
    rd.refusal = "it is not a Quillon journal";
    return rd;
  }
  if (bytes.compare(0, 16, header, 0, 16) != 0) {
    rd.ours = false;
    rd.refusal = "it is not a Quillon journal";
    return rd;
  }
  if (bytes.compare(16, 4, header, 16, 4) != 0) {
    rd.ours = false;
    rd.refusal = "it is written in a form this Quillon does not know";
    return rd;
  }
  size_t p = kHeaderBytes;
  rd.provenBytes = p;
  // The header is written with the first unit: alone, it is what is left of that unit.
  if (bytes.size() == kHeaderBytes) rd.torn = true;
  while (p < bytes.size()) {
    Cursor c{bytes, p, bytes.size()};
    std::string magic = c.Run(4);
    if (!c.ok || magic != "UNIT") {
      rd.torn = true;
      return rd;
    }
    uint64_t length = c.Number(4);
    if (!c.ok) {
      rd.torn = true;
      return rd;
    }
    // The label, to name what is undone when the rest cannot be proven.
    {
      Cursor l{bytes, c.at, bytes.size()};
      uint64_t n = l.Number(2);
      std::string label = l.Run(n);
      if (l.ok && n <= length) rd.tornLabel = ShownLabel(label);
    }
    const size_t bodyAt = c.at;
    if (bytes.size() - bodyAt < length || bytes.size() - bodyAt - length < kCommitBytes) {
      rd.torn = true;
      return rd;
    }
    const std::string body = bytes.substr(bodyAt, static_cast<size_t>(length));
    Cursor k{bytes, bodyAt + static_cast<size_t>(length), bytes.size()};
    std::string done = k.Run(4);
    uint64_t again = k.Number(4);
    uint64_t crc = k.Number(4);
    if (!k.ok || done != "DONE" || again != length || crc != Crc32(body)) {
      rd.torn = true;
      return rd;
    }
    // A whole unit: anything in it that this program would not have written refuses the lot.
    Cursor b{body, 0, body.size()};
    JournalUnitRecord unit;
    unit.label = ShownLabel(b.Run(b.Number(2)));
    const uint64_t flags = b.Number(1);
    if (flags > 1) b.ok = false;
    unit.undoAtStart = flags == 1;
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
        rd = JournalReading{};
        rd.ours = false;
        rd.refusal = "it names " + ShownLabel(e.path) + ", which is not one of the data files";
        return rd;
      }
      unit.entries.push_back(std::move(e));
    }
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
        rd = JournalReading{};
        rd.ours = false;
        rd.refusal = "it names " + ShownLabel(im.path) + ", which is not one of the data files";
        return rd;
      }
      unit.before.push_back(std::move(im));
    }
    if (!b.ok || b.at != body.size()) {
      rd = JournalReading{};
      rd.ours = false;
      rd.refusal = "it is not in the form of a Quillon journal";
      return rd;
    }
    rd.units.push_back(std::move(unit));
    rd.tornLabel.clear();
    p = k.at;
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
  // The files that wait for the checkpoint take the unit's writes as images; the rest are made
  // once the unit is in the journal.
  JournalUnitRecord now;
  std::map<std::string, WaitingImage> images;
  if (JournalResult r; !SplitAtCheckpoint(unit, now, images, r)) return r;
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
      for (auto& [path, im] : images) g_waiting[path] = std::move(im);
    }
    return r;
  }
  for (auto& [path, im] : images) g_waiting[path] = std::move(im);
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

JournalRecovery RecoverJournal() {
  JournalRecovery rec;
  g_unit = OpenUnit{};
  g_actions = 0;
  g_journalSize = -1;
  g_touched.clear();
  g_waiting.clear();
  g_blocked = false;
  g_blockReason.clear();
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
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  std::string bytes;
  {
    int fd = ::open(kJournalFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("it cannot be read (") + std::strerror(errno) + ")");
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        int err = errno;
        ::close(fd);
        return refuse(std::string("it cannot be read (") + std::strerror(err) + ")");
      }
      if (n == 0) break;
      bytes.append(buf, static_cast<size_t>(n));
      if (bytes.size() > kJournalReadLimit) {
        ::close(fd);
        return refuse("it is far larger than a journal of this program");
      }
    }
    ::close(fd);
  }
  JournalReading rd = ReadJournalBytes(bytes);
  if (!rd.ours) return refuse(rd.refusal);
  g_journalSize = static_cast<int64_t>(bytes.size());
  for (const JournalUnitRecord& unit : rd.units) {
    if (unit.undoAtStart) {
      int err = 0;
      std::string path;
      for (size_t k = unit.before.size(); k-- > 0 && !err;) {
        FileKillPoint();
        err = InjectedWriteFailure() ? ENOSPC : Restore(unit.before[k]);
        path = unit.before[k].path;
      }
      for (const JournalImage& im : unit.before) g_touched.insert(im.path);
      if (err) {
        rec.failed = true;
        rec.notice.push_back("An interrupted " + (unit.label.empty() ? std::string("change") : unit.label) +
                             " could not be undone: " + path + ": " + std::strerror(err) + ".");
        rec.notice.push_back(std::string(kJournalFile) + " was kept for the next start.");
        Block("an interrupted change could not be undone; it will be at the next start");
        return rec;
      }
      rec.notice.push_back("An interrupted " + (unit.label.empty() ? std::string("change") : unit.label) +
                           " was undone.");
      continue;
    }
    JournalResult r = ApplyUnit(unit, false, nullptr);
    if (!r) {
      rec.failed = true;
      rec.notice.push_back("An interrupted " + (unit.label.empty() ? std::string("change") : unit.label) +
                           " could not be completed: " + r.path + ": " + r.reason + ".");
      rec.notice.push_back(std::string(kJournalFile) + " was kept for the next start.");
      Block("an interrupted change could not be completed; it will be at the next start");
      return rec;
    }
    for (const JournalEntry& e : unit.entries) g_touched.insert(e.path);
    rec.notice.push_back("An interrupted " + (unit.label.empty() ? std::string("change") : unit.label) +
                         " was completed.");
  }
  if (rd.torn)
    rec.notice.push_back("An interrupted " + (rd.tornLabel.empty() ? std::string("change") : rd.tornLabel) +
                         " was undone.");
  // Later units go after the proven ones, never after a torn tail.
  if (rd.torn && !CutJournal(static_cast<int64_t>(rd.provenBytes))) {
    rec.failed = true;
    Block(std::string(kJournalFile) + " could not be cut back to its whole units");
    return rec;
  }
  // A checkpoint that fails keeps the journal: its units are completed again at the next start.
  (void)JournalCheckpoint();
  return rec;
}

// ---- For the file helpers ------------------------------------------------------------------------

bool JournalTakes(const std::string& path) {
  return g_unit.depth > 0 && IsJournalPath(Normal(path));
}

bool JournalHolds(const std::string& path) {
  if ((g_unit.depth == 0 || g_unit.entries.empty()) && g_waiting.empty()) return false;
  std::string p = Normal(path);
  if (g_waiting.count(p)) return true;
  if (g_unit.depth == 0) return false;
  for (const JournalEntry& e : g_unit.entries)
    if (e.path == p) return true;
  return false;
}

bool JournalWriteWaiting(const std::string& path, std::string* reason) {
  if (g_waiting.empty()) return true;
  auto w = g_waiting.find(Normal(path));
  if (w == g_waiting.end()) return true;
  int err = w->second.exists ? WriteWholeFile(w->first, w->second.bytes)
            : ::unlink(w->first.c_str()) == 0 || errno == ENOENT ? 0
                                                                 : errno;
  if (err) {
    if (reason) *reason = std::strerror(err);
    return false;
  }
  g_waiting.erase(w);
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
