// File access as the whole system does it: open, do one thing, close. Whole-file rewrites go
// through a temporary file in the same folder and a rename, so that an interrupted run never
// leaves a half-written file; a fixed-length record is one write at its offset.
//
// While a unit of the journal is open (console/journal.h), writes to the books' files are kept
// with the unit instead of made, and reads of those files see them; the unit's commit makes them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// -1 (true) when a file matches the name, which may hold the wildcards "*" and "?"; folders
// do not count. Never fails loudly: any trouble is "not found".
bool FileExists(const std::string& name);
// The functions below that can fail take an optional `reason`: on a failure it is set to the
// system's reason (the strerror text, or "it is not a regular file"), so that the caller can
// report the path and why.
//
// Data files are opened without waiting and must be regular files: a FIFO, a device, a
// folder or a symbolic link in a file's place is refused at once (reason "it is not a regular
// file", or the system's own), never waited on, read without end or followed out of the data
// folder. FileExists and FileSize do not follow such a link either: it is there, holding
// nothing. (A whole-file rewrite renames its new file over the name, so it replaces a link
// rather than writing where the link points.)
constexpr size_t kWholeFileLimit = 64u << 20;
// Reads the file, at most limit bytes of it (the rest is ignored: a reader asks for what its
// format can hold). False when it cannot be read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& bytes,
                                 size_t limit = kWholeFileLimit, std::string* reason = nullptr);
// Room for a file read whole that is not cleared before the read fills it: a file of some
// megabytes read for one walk over its records is then written once, by the read, rather than
// cleared first. Kept from one read to the next, its room is reused.
class FileBytes {
 public:
  const char* data() const { return room_.get(); }
  char* data() { return room_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {room_.get(), size_}; }
  void clear() { size_ = 0; }
  // n bytes from the start: the first of them up to the old size kept, the others undefined.
  void resize(size_t n);

 private:
  std::unique_ptr<char[]> room_;
  size_t size_ = 0, capacity_ = 0;
};
// ReadWholeFile into such room: the same bytes, the same failures (and the journal's view of
// a file it holds), the bytes empty when it fails.
[[nodiscard]] bool ReadWholeFile(const std::string& path, FileBytes& bytes,
                                 size_t limit = kWholeFileLimit, std::string* reason = nullptr);
// The same for a file the user names himself, outside the data files (the CSV an import
// reads): a link to it is followed; it must still be a regular file.
[[nodiscard]] bool ReadNamedFile(const std::string& path, std::string& bytes,
                                 size_t limit = kWholeFileLimit, std::string* reason = nullptr);
// Writes the bytes to a temporary file, flushes it to disk, renames it over the path and then
// flushes the folder, so that the new name is on disk as well as the new bytes.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& bytes,
                                   std::string* reason = nullptr);
// The same for a file the user names himself (a command's -o): a FIFO or a device there (a
// pipe to another program, a printer port) is written into, as a shell's redirection would,
// never replaced by a plain file.
[[nodiscard]] bool WriteNamedFile(const std::string& path, const std::string& bytes,
                                  std::string* reason = nullptr);
// Puts the bytes in the path's place as WriteFileAtomic does (a temporary beside it, then the
// name: no reader ever finds half a file, and a failed write leaves the old one), for a file
// made again at any time from the data files (an export's CSV): neither is flushed to disk,
// nor is the new file's writing to disk started when it takes the name. The old file is
// swapped out of the name and then removed, so that a rename over it does not first start
// the new file on its way to disk; until the system writes the new file out, a power cut may
// leave it empty. A folder in the path's place is never swapped away: false (EISDIR).
[[nodiscard]] bool WriteFileUnsynced(const std::string& path, const std::string& bytes,
                                     std::string* reason = nullptr);
// Writes the bytes at the offset in one write (the file is made when missing).
[[nodiscard]] bool WriteAt(const std::string& path, int64_t offset, const std::string& bytes,
                           std::string* reason = nullptr);
// Reads up to n bytes at the offset; the result is shorter at the end of the file.
[[nodiscard]] bool ReadAt(const std::string& path, int64_t offset, size_t n, std::string& bytes,
                          std::string* reason = nullptr);
// The same into the caller's room for n bytes: `got` says how many came (fewer at the end of
// the file, 0 when it fails). For a table read straight into its place.
[[nodiscard]] bool ReadAtInto(const std::string& path, int64_t offset, size_t n, char* into,
                              size_t& got, std::string* reason = nullptr);
int64_t FileSize(const std::string& path);  // -1 when missing
// True when a symbolic link stands under the name (whatever it points at, if anything). A
// folder of the data folder (invoice/) that is a link is not used: it would lead out of it.
bool IsSymbolicLink(const std::string& path);
[[nodiscard]] bool RemoveFile(const std::string& path, std::string* reason = nullptr);
// Appends the bytes to the end of the file (made when missing) in one write, flushed to disk
// before the file is closed. When any of it cannot be written the file is cut back to its old
// length, so that it never ends in half an entry; false then, with the reason in *reason.
[[nodiscard]] bool AppendToFile(const std::string& path, const std::string& bytes,
                                std::string* reason = nullptr);

// For tests: the write after the next n writes (WriteFileAtomic, WriteAt, AppendToFile) fails
// as a full disk would ("No space left on device"), leaving the file as it was; n < 0 turns
// the failure off again. SetWriteFailureAfter(0) makes the very next write fail.
void SetWriteFailureAfter(int n);
// For tests: the process is killed (SIGKILL, as kill -9 or a power cut would stop it) at the
// n-th point from now between the system calls of a file write (0: the very next): before and
// after each of them, from making a temporary to syncing the folder after its rename; n < 0
// turns it off. FileStepsTaken counts those points since the process began.
void SetKillAtFileStep(int n);
long FileStepsTaken();
// The writes (as SetWriteFailureAfter counts them) since the process began.
long FileWritesTaken();
// For the journal (console/journal.h), which makes its own system calls on the books' files:
// each of its writes counts as one of the writes above (true: the injected failure falls on
// it), and the points between its system calls are kill points like the helpers' own.
bool InjectedWriteFailure();
void FileKillPoint();
