#include "console/datafolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

const char* const kLockFile = "quillon.lck";

namespace {
constexpr const char* kTemporaryMark = ".tmp";
constexpr size_t kTemporaryLetters = 6;  // what mkstemp puts in place of XXXXXX
}  // namespace

bool TakeFolderLock(long& holder, std::string& why) {
  holder = 0;
  // O_NOFOLLOW: a link planted in the lock file's place cannot make the program write
  // elsewhere. The file is never truncated before the lock is ours.
  int fd = ::open(kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0644);
  if (fd < 0) {
    why = std::string("cannot open the lock file ") + kLockFile + ": " + std::strerror(errno);
    return false;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = std::string("the lock file ") + kLockFile + " is not a regular file";
    ::close(fd);
    return false;
  }
  struct flock lk{};
  lk.l_type = F_WRLCK;
  lk.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lk) != 0) {
    int err = errno;
    struct flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) holder = probe.l_pid;
    why = err == EACCES || err == EAGAIN
              ? std::string("this folder is in use by another Quillon")
              : std::string("cannot lock ") + kLockFile + ": " + std::strerror(err);
    ::close(fd);
    return false;
  }
  // The holder's process id, for a person looking at the folder.
  std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)ignored;
  }
  // The descriptor stays open (and the lock held) until the process ends.
  return true;
}

bool IsStaleTemporaryName(const std::string& name) {
  const size_t mark = std::strlen(kTemporaryMark);
  if (name.size() < 1 + mark + kTemporaryLetters) return false;
  size_t at = name.size() - kTemporaryLetters - mark;
  if (name.compare(at, mark, kTemporaryMark) != 0) return false;
  for (size_t i = name.size() - kTemporaryLetters; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  // A folder that is a link leads out of the data folder: nothing is listed there.
  struct stat self{};
  if (::lstat(folder.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return listing;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return listing;
  listing.read = true;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    listing.names.emplace_back(e->d_name);
    listing.types.push_back(e->d_type);
  }
  ::closedir(d);
  return listing;
}

bool ListedRegularFile(const std::string& folder, const FolderListing& listing, size_t k) {
  if (k >= listing.names.size()) return false;
  if (listing.types[k] == DT_REG) return true;
  if (listing.types[k] != DT_LNK && listing.types[k] != DT_UNKNOWN) return false;
  struct stat st{};
  return ::stat((folder + "/" + listing.names[k]).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder) {
  return RemoveStaleTemporaries(folder, ListFolder(folder));
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, const FolderListing& listing) {
  std::vector<std::string> removed;
  for (const std::string& name : listing.names) {
    if (!IsStaleTemporaryName(name)) continue;
    std::string path = folder + "/" + name;
    struct stat st{};
    // Only plain files: never a folder, a link or a device that happens to match.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(name);
  }
  return removed;
}
