// The data folder's own housekeeping: one Quillon at a time on a folder, and the temporaries
// an interrupted run left behind.
#pragma once
#include <string>
#include <vector>

// The lock file in the data folder. It stays between runs; the lock on it lasts as long as
// the process that took it.
extern const char* const kLockFile;  // "quillon.lck"

// Takes the advisory lock on the lock file of the current folder for the rest of the run.
// False when it cannot: holder is then the process id of the Quillon that holds the lock
// (0 when unknown), and why says what went wrong, for the user.
bool TakeFolderLock(long& holder, std::string& why);

// True for the name of a temporary that a whole-file rewrite makes beside its file: the
// file's name, ".tmp" and six letters or digits.
bool IsStaleTemporaryName(const std::string& name);

// The names in one of the data folder's folders, read once for the several checks of
// start-up. Nothing is read through a link in the folder's place (read stays false, as for a
// folder that is missing).
struct FolderListing {
  bool read = false;
  std::vector<std::string> names;
  std::vector<unsigned char> types;  // each name's kind as the folder gives it (DT_REG ...)
};
FolderListing ListFolder(const std::string& folder);
// True when the listed entry is a regular file, or a link to one (the kind is asked of the
// file system only where the folder did not give it).
bool ListedRegularFile(const std::string& folder, const FolderListing& listing, size_t k);

// Removes the regular files of the folder whose names are such temporaries; returns their
// names. Only safe while this run holds the folder lock and writes nothing.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder);
// The same, with the folder's names as listed a moment before.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, const FolderListing& listing);
