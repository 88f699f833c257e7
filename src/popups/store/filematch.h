// The files of the data folder that match a file specification with the wildcards "*" (any
// run of characters) and "?" (any one character).
#pragma once
#include <string>
#include <vector>

// True when the name matches the specification (letters compared as they are).
bool MatchesFileSpec(const std::string& name, const std::string& spec);

// The names of the files in the current folder that match, in the order the folder lists
// them. Only plain files count (no folders, devices or pipes); a specification that names
// another folder matches nothing, and so does any trouble reading the folder.
std::vector<std::string> MatchingFiles(const std::string& spec);
