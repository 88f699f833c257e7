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
// Removes the regular files of the folder whose names are such temporaries; returns their
// names. Only safe while this run holds the folder lock and writes nothing.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder);
