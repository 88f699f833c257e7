// Help pages (helpN.hlp in the data folder): any bytes as the file; a page that is taken is a
// whole screen image, anything else gives the built-in page, and showing it never runs past
// text memory.
#include <unistd.h>

#include <array>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/scripted_terminal.h"
#include "popups/screens/help.h"
#include "popups/store/helpfile.h"

namespace {
void Require(bool holds) {
  if (!holds) __builtin_trap();
}

void InPrivateFolder() {
  static bool done = false;
  if (done) return;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quillon-help-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  done = true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InPrivateFolder();
  std::vector<uint8_t> bytes(data, data + size);
  bool whole = HelpImageProblem(bytes).empty();
  if (whole) Require(bytes.size() >= 7 + 4000u && bytes[0] == 0xFD);

  if (std::FILE* f = std::fopen("help5.hlp", "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  HelpPage page = FindHelpPage(5);
  if (size <= (1u << 20))
    Require(page.source == (whole ? HelpSource::kDataFolder : HelpSource::kBuiltIn));
  Require(HelpImageProblem(page.image).empty());

  ScriptedTerminal term;
  term.Key('x');
  Console con;
  con.term = &term;
  con.clock.virtualTime = true;
  con.mem.fill(0x41);
  std::array<uint8_t, kTextMemoryBytes> before = con.mem;
  ShowHelp(con, 5);
  Require(con.mem == before);
  return 0;
}
