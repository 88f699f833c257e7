// Memo files: plain text, one memo line per text line, each ending in CR LF. They are read and
// written only in the data folder.
#pragma once
#include <string>
#include <vector>

// The name a memo is saved under when none is typed.
extern const char kDefaultMemoName[];

// Splits a memo file's bytes into its lines: a carriage return ends a line (a line feed right
// after it belongs to the line end), and so does a line feed alone. The text after the last
// line end is a last line when it is not empty.
std::vector<std::string> SplitMemoLines(const std::string& bytes);

// Lines first .. last of the table, each followed by CR LF: what a memo file holds.
std::string MemoFileBytes(const std::vector<std::string>& table, int first, int last);

enum class MemoRead {
  kLoaded,      // the lines are in the result
  kMissing,     // no such file: a new memo under that name
  kTooLarge,    // more lines than the editor holds
  kUnreadable,  // the file is there but cannot be read (error says why)
};

struct MemoReadResult {
  MemoRead status = MemoRead::kMissing;
  std::vector<std::string> lines;  // lines 1, 2, ... of the memo, from element 0
  std::string error;
};

// Reads a memo of at most maxLines lines from the data folder.
MemoReadResult ReadMemoFile(const std::string& name, int maxLines);

// Writes lines 1 .. last of the table as the memo file (replacing any old one through a
// temporary file). False, with the reason, when it could not be written.
[[nodiscard]] bool WriteMemoFile(const std::string& name, const std::vector<std::string>& table,
                                 int last, std::string& error);

// A name as the user typed or picked it, without the blanks around it (the picker's grid pads
// names with blanks).
std::string CleanMemoName(const std::string& name);
// Why a memo cannot be kept under the name: "" when it can. Memos stay in the data folder, so
// a path separator or ".." is refused; so are the wildcards "*" and "?" and control
// characters.
std::string MemoNameProblem(const std::string& name);
