/*
 * Turns memo files into lines and back. Reading checks the file's kind and size before loading any
 * bytes, then splits them and checks the line count; writing checks the name, then joins the
 * table's lines and hands them over in one piece. Lines read start at element 0 while those
 * written start at entry 1, so a caller must shift them by one when loading.
 */
#include "popups/store/memofile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "console/files.h"

const char kDefaultMemoName[] = "Memopad.pad";

namespace {
// A memo bigger than this is not read at all: no memo the editor can hold comes near it.
constexpr long long kLargestMemoBytes = 16LL * 1024 * 1024;
}  // namespace

std::vector<std::string> SplitMemoLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char ch = bytes[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      // Steps over the line feed of a CR LF pair, so "a\r\nb" gives two lines, while "a\n\nb"
      // gives three with an empty one between.
      if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    line += ch;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string MemoFileBytes(const std::vector<std::string>& table, int first, int last) {
  std::string out;
  // Both ends are held to the table. With first 1 and last 0 the loop never runs, so an empty memo
  // gives an empty file.
  for (int n = std::max(first, 0); n <= last && n < static_cast<int>(table.size()); ++n)
    out += table[static_cast<size_t>(n)] + "\r\n";
  return out;
}

MemoReadResult ReadMemoFile(const std::string& name, int maxLines) {
  MemoReadResult r;
  struct stat st{};
  // A link in the memo's place is not followed (it could lead out of the folder): it is not
  // a plain file.
  if (::lstat(name.c_str(), &st) != 0) {
    r.status = errno == ENOENT ? MemoRead::kMissing : MemoRead::kUnreadable;
    if (r.status == MemoRead::kUnreadable) r.error = std::strerror(errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    // A folder, device, pipe or link of that name: never read (a pipe would wait for ever).
    r.status = MemoRead::kUnreadable;
    r.error = "not a plain file";
    return r;
  }
  if (st.st_size > kLargestMemoBytes) {
    r.status = MemoRead::kTooLarge;
    return r;
  }
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) {
    r.status = MemoRead::kUnreadable;
    r.error = std::strerror(errno);
    return r;
  }
  r.lines = SplitMemoLines(bytes);
  if (static_cast<int>(r.lines.size()) > maxLines) {
    // Emptied so that a memo over the limit is never handed on in part.
    r.lines.clear();
    r.status = MemoRead::kTooLarge;
    return r;
  }
  r.status = MemoRead::kLoaded;
  return r;
}

bool WriteMemoFile(const std::string& name, const std::vector<std::string>& table, int last,
                   std::string& error) {
  error.clear();
  std::string problem = MemoNameProblem(name);
  if (!problem.empty() || name.empty()) {
    error = name.empty() ? "no name" : problem;
    return false;
  }
  // Cleared so that a code left by an earlier call is not reported as the reason for this failure.
  errno = 0;
  if (WriteFileAtomic(name, MemoFileBytes(table, 1, last))) return true;
  error = errno != 0 ? std::strerror(errno) : "the file could not be written";
  return false;
}

std::string CleanMemoName(const std::string& name) {
  size_t a = name.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = name.find_last_not_of(' ');
  return name.substr(a, b - a + 1);
}

// An empty name passes here; WriteMemoFile refuses it separately.
std::string MemoNameProblem(const std::string& name) {
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return "MEMOS STAY IN THIS FOLDER: NO \"/\", \"\\\" OR \"..\" IN THE NAME";
  if (name.find_first_of("*?") != std::string::npos)
    return "A MEMO NAME CANNOT HOLD \"*\" OR \"?\"";
  // Unsigned, so that bytes from 128 up cannot turn negative and be refused as control characters.
  for (unsigned char ch : name)
    if (ch < 32 || ch == 127) return "A MEMO NAME CANNOT HOLD CONTROL CHARACTERS";
  return "";
}
