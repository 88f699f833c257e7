/*
 * Lists the current folder's plain files whose names fit a wildcard pattern, testing the name
 * first so that lstat runs only on names that match.
 */
#include "popups/store/filematch.h"

#include <dirent.h>
#include <sys/stat.h>

bool MatchesFileSpec(const std::string& name, const std::string& pattern) {
  // Iterative matching with one point to come back to after the last "*".
  size_t n = 0, s = 0, starAt = std::string::npos, resumeAt = 0;
  while (n < name.size()) {
    if (s < pattern.size() && (pattern[s] == '?' || pattern[s] == name[n])) {
      ++n, ++s;
    } else if (s < pattern.size() && pattern[s] == '*') {
      starAt = s++;
      resumeAt = n;
    } else if (starAt != std::string::npos) {
      // The last star takes one more character and matching restarts after it. With "*.pad" and
      // "a.b.pad", the try at the first dot fails on "b", then the star grows to "a.b" and the
      // rest fits.
      s = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (s < pattern.size() && pattern[s] == '*') ++s;
  return s == pattern.size();
}

std::vector<std::string> MatchingFiles(const std::string& pattern) {
  std::vector<std::string> names;
  if (pattern.empty() || pattern.find('/') != std::string::npos) return names;
  DIR* d = ::opendir(".");
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (!MatchesFileSpec(name, pattern)) continue;
    struct stat st{};
    // Plain files only: not a link, which the readers would refuse.
    if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(d);
  return names;
}
