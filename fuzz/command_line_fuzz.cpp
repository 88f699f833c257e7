// The command line: any words (the input split at NUL bytes). The parser either understands
// them or says why; what it understood, written out again in its plainest form, reads back
// the same. An export or import it leads to ends with status 0, 1 or 2 (2 always with its
// usage text), and an export never changes a data file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/csvio.h"
#include "console/files.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "fuzz_support.h"

namespace {
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t from = 0;
  for (;;) {
    size_t nul = text.find('\0', from);
    words.push_back(text.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
    if (nul == std::string::npos) break;
    from = nul + 1;
  }
  return words;
}

bool Same(const CommandLine& a, const CommandLine& b) {
  return a.help == b.help && a.version == b.version && a.dataDir == b.dataDir &&
         a.switches == b.switches && a.command == b.command && a.args == b.args &&
         a.error == b.error;
}

// The words as plainly as they can be put: every option in its one-word form, the switches,
// then "--" before the command and its own words.
std::vector<std::string> Plainest(const CommandLine& cl) {
  std::vector<std::string> words;
  if (cl.help) words.push_back("--help");
  if (cl.version) words.push_back("--version");
  if (!cl.dataDir.empty()) words.push_back("--data=" + cl.dataDir);
  size_t from = 0;
  while (from < cl.switches.size()) {
    size_t blank = cl.switches.find(' ', from);
    if (blank == std::string::npos) blank = cl.switches.size();
    words.push_back(cl.switches.substr(from, blank - from));
    from = blank + 1;
  }
  if (!cl.command.empty()) {
    words.push_back("--");
    words.push_back(cl.command);
    words.insert(words.end(), cl.args.begin(), cl.args.end());
  }
  return words;
}

// The command's own words are the words after it, in their order, less at most one data
// folder option (one word, or two with its folder) that may stand among them. The command's
// word may also stand before it as a folder's name, so each place it stands is tried.
bool KeepsItsOwnWords(const std::vector<std::string>& words, const CommandLine& cl) {
  for (size_t at = 0; at < words.size(); ++at) {
    if (words[at] != cl.command) continue;
    size_t taken = 0, skipped = 0;
    for (size_t i = at + 1; i < words.size(); ++i) {
      if (taken < cl.args.size() && words[i] == cl.args[taken]) {
        ++taken;
      } else {
        ++skipped;
      }
    }
    if (taken == cl.args.size() && skipped <= 2) return true;
  }
  return false;
}

std::string ReadOrEmpty(const char* name) {
  std::string bytes;
  return ReadWholeFile(name, bytes) ? bytes : std::string();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Exports to standard output are not wanted in the fuzzer's log.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::vector<std::string> words = Words(AsBytes(data, size));
  CommandLine cl;
  bool ok = ParseCommandLine(words, cl);
  Require(ok == cl.error.empty(), "a refused command line without its reason, or one with");
  if (!ok) return 0;
  Require(cl.command.empty() || std::find(words.begin(), words.end(), cl.command) != words.end(),
          "a command that was not among the words");
  Require(cl.command.empty() || KeepsItsOwnWords(words, cl),
          "the command's own words were lost");
  CommandLine again;
  Require(ParseCommandLine(Plainest(cl), again) && Same(again, cl),
          "the command line read back from its plainest form differs");

  if (cl.command != "export" && cl.command != "import") return 0;
  // Only names inside the fuzzer's own folder: the command may write the file it names.
  for (const std::string& a : cl.args)
    if (a.find('/') != std::string::npos || a.size() > 64) return 0;
  FreshDataFolder();
  CustomerRecord rec = BlankRecord();
  Field(rec, 3) = "SMITH,JOHN";
  PutFile(kRecordFile, PackRecord(rec));
  PutFile(kTopRecordFile, "\"1\"\"100000\"\r\n");
  PutFile("in.csv", "\"NAME/Last,1st\",COMPANY NAME\r\n\"DOE,JANE\",DOE HARDWARE\r\n");
  const std::string records = ReadOrEmpty(kRecordFile), counters = ReadOrEmpty(kTopRecordFile);
  std::string usage;
  int status = cl.command == "export" ? RunExportCommand(cl.args, usage)
                                      : RunImportCommand(cl.args, usage);
  Require(status == 0 || status == 1 || status == 2, "an exit status the program does not give");
  Require((status == 2) == !usage.empty(), "a usage error without its text, or text without one");
  if (cl.command == "export")
    Require(ReadOrEmpty(kRecordFile) == records && ReadOrEmpty(kTopRecordFile) == counters,
            "an export changed a data file");
  return 0;
}
