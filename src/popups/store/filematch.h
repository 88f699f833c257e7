// The files of the data folder that match a file pattern with the wildcards "*" (any
// run of characters) and "?" (any one character).
#pragma once
#include <string>
#include <vector>

// True when the name matches the pattern (letters compared as they are).
bool MatchesFileSpec(const std::string& name, const std::string& pattern);

// The names of the files in the current folder that match, in the order the folder lists
// them. Only plain files count (no folders, devices or pipes); a pattern that names
// another folder matches nothing, and so does any trouble reading the folder.
std::vector<std::string> MatchingFiles(const std::string& pattern);
