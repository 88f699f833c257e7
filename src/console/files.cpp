#include "console/files.h"

#include "console/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Writes left before the injected failure; below 0 none is injected.
int g_writesBeforeFailure = -1;

long g_writesTaken = 0;

bool InjectedFailure() {
  ++g_writesTaken;
  if (g_writesBeforeFailure < 0) return false;
  if (g_writesBeforeFailure-- > 0) return false;
  return true;  // this write fails; the count is now below 0, so later ones go through
}

int g_stepsBeforeKill = -1;
long g_stepsTaken = 0;

// A point between two of the system calls that change a file on disk: where a test may have
// the process killed, as a power cut or kill -9 would stop it there.
void FileStep() {
  ++g_stepsTaken;
  if (g_stepsBeforeKill < 0) return;
  if (g_stepsBeforeKill-- == 0) ::raise(SIGKILL);
}

bool Fail(std::string* reason, int err) {
  if (reason) *reason = std::strerror(err);
  return false;
}

// 0 when all the bytes were written, the reason otherwise.
int WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Flushes the folder that holds path; 0 or the reason.
int SyncFolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".")
                    : slash == 0                ? std::string(1, '/')
                                                : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return errno;
  int err = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return err;
}

// Something other than a folder stands under the name. A link is not followed: a link in a
// file's place is there (and is then refused when opened), whatever it points at.
bool IsRegular(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

const char* const kNotRegular = "it is not a regular file";

void SetReason(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
}

// The reason for a failed open: a symbolic link in the file's place (refused by O_NOFOLLOW)
// is not a regular file, like a FIFO or a device there.
std::string OpenFailure(int err) { return err == ELOOP ? kNotRegular : std::strerror(err); }

// Opens a data file. The open never waits (a FIFO or a device in a file's place would hold it
// for ever), never follows a symbolic link in the file's place (it could lead out of the data
// folder), and anything but a regular file is refused; -1 then, with the reason.
// A file the user names himself (followLink) may be reached through a link.
// The file's length when opened is left in *size (a first guess for a reader: the file may
// still grow or shrink).
int OpenRegular(const std::string& path, int flags, std::string* reason, bool followLink = false,
                size_t* size = nullptr) {
  flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    SetReason(reason, OpenFailure(errno));
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetReason(reason, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotRegular);
    ::close(fd);
    return -1;
  }
  if (size) *size = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  return fd;
}

// Makes room for n bytes at the start of bytes, whose old content is to be read over: only
// room beyond the string's old length is cleared, so that a string kept from one read to the
// next is neither cleared nor copied again.
char* RoomFor(std::string& bytes, size_t n) {
  if (bytes.size() != n) bytes.resize(n);
  return bytes.data();
}
char* RoomFor(FileBytes& bytes, size_t n) {
  bytes.resize(n);
  return bytes.data();
}

// Reads from fd at offset (or from its current place when offset < 0) until `want` bytes
// are in room or the file ends; the count read, or -1 with errno.
ssize_t ReadFully(int fd, char* room, size_t want, int64_t offset) {
  size_t got = 0;
  while (got < want) {
    ssize_t n = offset < 0 ? ::read(fd, room + got, want - got)
                           : ::pread(fd, room + got, want - got,
                                     static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}
}  // namespace

bool FileExists(const std::string& name) {
  if (name.empty() || name.size() > 78) return false;
  if (JournalHolds(name)) return JournalFileSize(name) >= 0;
  if (name.find_first_of("*?") == std::string::npos) return IsRegular(name);
  size_t slash = name.find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".")
                    : slash == 0                ? std::string(1, '/')
                                                : name.substr(0, slash);
  std::string pattern = slash == std::string::npos ? name : name.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    if (fnmatch(pattern.c_str(), e->d_name, FNM_PERIOD) == 0 &&
        IsRegular(dir + "/" + e->d_name)) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

namespace {
// Reads the open file into bytes up to its real end or the limit: straight into the string,
// sized first by the file's length when opened. A file that shrank meanwhile ends sooner; one
// that grew is read on, its string growing, so the bytes are what a read to the end finds.
template <typename Bytes>
bool ReadOpenFile(int fd, size_t guess, Bytes& bytes, size_t limit, std::string* reason) {
  size_t got = 0;
  size_t room = std::min(guess, limit);
  for (;;) {
    ssize_t n = ReadFully(fd, RoomFor(bytes, room) + got, room - got, -1);
    if (n < 0) {
      SetReason(reason, std::strerror(errno));
      bytes.clear();
      return false;
    }
    got += static_cast<size_t>(n);
    if (got < room || got == limit) break;  // the end, or all that is asked for
    // The room is full: whether the file goes on is seen by a small read before more room
    // is made (mostly it finds the end at once).
    char probe[4096];
    ssize_t more;
    do {
      more = ::read(fd, probe, std::min(sizeof probe, limit - got));
    } while (more < 0 && errno == EINTR);
    if (more < 0) {
      SetReason(reason, std::strerror(errno));
      bytes.clear();
      return false;
    }
    if (more == 0) break;
    room = std::min(limit, std::max(got + static_cast<size_t>(more), got * 2));
    std::memcpy(RoomFor(bytes, room) + got, probe, static_cast<size_t>(more));
    got += static_cast<size_t>(more);
  }
  bytes.resize(got);
  return true;
}

// The journal's view of a file it holds, in either kind of room.
bool ReadHeld(const std::string& path, std::string& bytes, size_t limit, std::string* reason) {
  bytes.clear();
  return JournalReadWholeFile(path, bytes, limit, reason);
}
bool ReadHeld(const std::string& path, FileBytes& bytes, size_t limit, std::string* reason) {
  std::string held;
  const bool ok = ReadHeld(path, held, limit, reason);
  bytes.resize(held.size());
  if (!held.empty()) std::memcpy(bytes.data(), held.data(), held.size());
  return ok;
}

template <typename Bytes>
bool ReadWhole(const std::string& path, Bytes& bytes, size_t limit, std::string* reason,
               bool followLink) {
  if (JournalHolds(path)) return ReadHeld(path, bytes, limit, reason);
  size_t guess = 0;
  int fd = OpenRegular(path, O_RDONLY, reason, followLink, &guess);
  if (fd < 0) {
    bytes.clear();
    return false;
  }
  bool ok = ReadOpenFile(fd, guess, bytes, limit, reason);
  ::close(fd);
  return ok;
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, size_t limit,
                   std::string* reason) {
  return ReadWhole(path, bytes, limit, reason, false);
}

bool ReadWholeFile(const std::string& path, FileBytes& bytes, size_t limit,
                   std::string* reason) {
  bytes.clear();  // nothing of an earlier file is kept, nor copied when the room grows
  return ReadWhole(path, bytes, limit, reason, false);
}

void FileBytes::resize(size_t n) {
  if (n > capacity_) {
    std::unique_ptr<char[]> room = std::make_unique_for_overwrite<char[]>(n);
    if (size_ != 0) std::memcpy(room.get(), room_.get(), size_);
    room_ = std::move(room);
    capacity_ = n;
  }
  size_ = n;
}

bool ReadNamedFile(const std::string& path, std::string& bytes, size_t limit,
                   std::string* reason) {
  return ReadWhole(path, bytes, limit, reason, true);
}

namespace {
// Makes a temporary beside path, an ordinary file to be read by all, and writes the bytes
// into it: its name in tmp, its descriptor (still open, -1 when none could be made) in fd;
// 0, or the reason. (This is the write an injected failure falls on.)
int WriteTemporary(const std::string& path, const std::string& bytes, std::string& tmp, int& fd) {
  fd = -1;
  if (InjectedFailure()) return ENOSPC;
  FileStep();
  // A fresh, unique name: a file that happens to be called like the temporary is never
  // overwritten (and then renamed away).
  tmp = path + ".tmpXXXXXX";
  fd = ::mkstemp(tmp.data());
  if (fd < 0) return errno;
  FileStep();
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);
  const int err = WriteAll(fd, bytes);
  FileStep();
  return err;
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string* reason) {
  if (JournalTakes(path)) return JournalKeepWholeFile(path, bytes, reason);
  if (!JournalWriteWaiting(path, reason)) return false;
  std::string tmp;
  int fd;
  int err = WriteTemporary(path, bytes, tmp, fd);
  if (fd < 0) return Fail(reason, err);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  FileStep();
  if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return Fail(reason, err);
  }
  FileStep();
  // The rename is only lasting once the folder that holds the name is on disk too.
  err = SyncFolderOf(path);
  FileStep();
  return err ? Fail(reason, err) : true;
}

namespace {
// Puts the written temporary in the path's place: 0, or the reason. Where a file stands under
// the name, the two names are swapped and the old file, now under the temporary's name, is
// removed: a rename over a file would have the file system (ext4, by its auto_da_alloc) start
// writing the new file to disk at once, so that its blocks are taken now and their discard
// is waited for when the next export replaces it; a file swapped in keeps its bytes in the
// page cache until the system writes them out. Where the swap is not to be had (no file
// there, or a file system without it) the temporary is renamed.
int PutInPlace(const std::string& tmp, const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
      ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    FileStep();
    if (::unlink(tmp.c_str()) == 0 || errno != EISDIR) return 0;
    // A folder took the name since it was looked at: it goes back, and the new file is not
    // put there (a rename would refuse it too).
    (void)::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
    return EISDIR;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0 ? 0 : errno;
}
}  // namespace

bool WriteFileUnsynced(const std::string& path, const std::string& bytes, std::string* reason) {
  std::string tmp;
  int fd;
  int err = WriteTemporary(path, bytes, tmp, fd);
  if (fd < 0) return Fail(reason, err);
  if (::close(fd) != 0 && !err) err = errno;
  if (!err) err = PutInPlace(tmp, path);
  if (err) {
    ::unlink(tmp.c_str());
    return Fail(reason, err);
  }
  FileStep();
  return true;
}

bool WriteNamedFile(const std::string& path, const std::string& bytes, std::string* reason) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))
    return WriteFileAtomic(path, bytes, reason);
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(reason, errno);
  int err = WriteAll(fd, bytes);
  if (::close(fd) != 0 && !err) err = errno;
  return err ? Fail(reason, err) : true;
}

bool WriteAt(const std::string& path, int64_t offset, const std::string& bytes,
             std::string* reason) {
  if (offset < 0) return Fail(reason, EINVAL);
  if (JournalTakes(path)) return JournalKeepWriteAt(path, offset, bytes, reason);
  if (!JournalWriteWaiting(path, reason)) return false;
  if (InjectedFailure()) return Fail(reason, ENOSPC);
  FileStep();
  int fd = OpenRegular(path, O_WRONLY | O_CREAT, reason);
  if (fd < 0) return false;
  struct stat st{};
  const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
  int err = n < 0 ? errno : n != static_cast<ssize_t>(bytes.size()) ? ENOSPC : 0;
  // A write that was to make the file longer and stopped part-way (a full disk) would leave
  // half a record at its end: the file is cut back to the length it had.
  if (err && before >= 0 && offset + static_cast<int64_t>(bytes.size()) > before)
    (void)!::ftruncate(fd, before);
  if (::close(fd) != 0 && !err) err = errno;
  FileStep();
  return err ? Fail(reason, err) : true;
}

bool ReadAt(const std::string& path, int64_t offset, size_t n, std::string& bytes,
            std::string* reason) {
  if (JournalHolds(path)) {
    bytes.clear();
    return JournalReadAt(path, offset, n, bytes, reason);
  }
  // Read over what the string held before (a chunk kept from the last read is not cleared).
  size_t got = 0;
  const bool ok = ReadAtInto(path, offset, n, RoomFor(bytes, n), got, reason);
  bytes.resize(ok ? got : 0);
  return ok;
}

bool ReadAtInto(const std::string& path, int64_t offset, size_t n, char* into, size_t& got,
                std::string* reason) {
  got = 0;
  if (JournalHolds(path)) {
    std::string bytes;
    if (!JournalReadAt(path, offset, n, bytes, reason)) return false;
    got = std::min(bytes.size(), n);
    std::memcpy(into, bytes.data(), got);
    return true;
  }
  int fd = OpenRegular(path, O_RDONLY, reason);
  if (fd < 0) return false;
  ssize_t k = offset < 0 ? (errno = EINVAL, -1) : ReadFully(fd, into, n, offset);
  int err = k < 0 ? errno : 0;
  ::close(fd);
  if (err) return Fail(reason, err);
  got = static_cast<size_t>(k);
  return true;
}

int64_t FileSize(const std::string& path) {
  if (JournalHolds(path)) return JournalFileSize(path);
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  // A link, FIFO or device holds nothing the system reads (opening it is refused).
  return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool RemoveFile(const std::string& path, std::string* reason) {
  if (!JournalWriteWaiting(path, reason)) return false;
  FileStep();
  bool ok = ::unlink(path.c_str()) == 0 ? true : Fail(reason, errno);
  FileStep();
  return ok;
}

void SetWriteFailureAfter(int n) { g_writesBeforeFailure = n; }

bool InjectedWriteFailure() { return InjectedFailure(); }
void FileKillPoint() { FileStep(); }

void SetKillAtFileStep(int n) { g_stepsBeforeKill = n; }
long FileStepsTaken() { return g_stepsTaken; }
long FileWritesTaken() { return g_writesTaken; }

bool AppendToFile(const std::string& path, const std::string& bytes, std::string* reason) {
  auto fail = [&](int err) { return Fail(reason, err); };
  if (JournalTakes(path)) return JournalKeepAppend(path, bytes, reason);
  if (!JournalWriteWaiting(path, reason)) return false;
  if (InjectedFailure()) return fail(ENOSPC);
  FileStep();
  // Opened without waiting, so that a FIFO in the file's place cannot hold the program, and
  // never through a link in its place.
  int fd = ::open(path.c_str(),
                  O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW,
                  0644);
  if (fd < 0) {
    SetReason(reason, OpenFailure(errno));
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno ? errno : EINVAL;
    ::close(fd);
    return fail(err);
  }
  off_t before = st.st_size;
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (!err && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
  // Half an entry is worse than none: cut the file back (the write's reason still stands
  // when the cut fails too).
  if (err && done > 0) (void)!::ftruncate(fd, before);
  if (::close(fd) != 0 && !err) err = errno;
  FileStep();
  return err ? fail(err) : true;
}
