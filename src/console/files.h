// File access as the whole system does it: open, do one thing, close. Whole-file rewrites go
// through a temporary file in the same folder and a rename, so that an interrupted run never
// leaves a half-written file; a fixed-length record is one write at its offset.
#pragma once
#include <cstdint>
#include <string>

// -1 (true) when a file matches the name, which may hold the wildcards "*" and "?"; folders
// do not count. Never fails loudly: any trouble is "not found".
bool FileExists(const std::string& name);
// Data files are opened without waiting and must be regular files: a FIFO, a device or a
// folder in a file's place is refused at once (reason "it is not a regular file", or the
// system's own), never waited on or read without end.
constexpr size_t kWholeFileLimit = 64u << 20;
// Reads the file, at most limit bytes of it (the rest is ignored: a reader asks for what its
// format can hold). False when it cannot be read, with the reason when asked for.
bool ReadWholeFile(const std::string& path, std::string& bytes, size_t limit = kWholeFileLimit,
                   std::string* reason = nullptr);
// Writes the bytes to a temporary file, flushes it to disk and renames it over the path.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
// Writes the bytes at the offset in one write (the file is made when missing).
bool WriteAt(const std::string& path, int64_t offset, const std::string& bytes);
// Reads up to n bytes at the offset; the result is shorter at the end of the file.
bool ReadAt(const std::string& path, int64_t offset, size_t n, std::string& bytes,
            std::string* reason = nullptr);
int64_t FileSize(const std::string& path);  // -1 when missing
bool RemoveFile(const std::string& path);
// Appends the bytes to the end of the file (made when missing) in one write, flushed to disk
// before the file is closed. When any of it cannot be written the file is cut back to its old
// length, so that it never ends in half an entry; false then, with the reason in *reason.
[[nodiscard]] bool AppendToFile(const std::string& path, const std::string& bytes,
                                std::string* reason = nullptr);
