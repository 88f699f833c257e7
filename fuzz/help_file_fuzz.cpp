// Help pages (helpN.hlp in the data folder): any bytes as the file. A page that is taken is a
// whole screen image, anything else gives the built-in page, and showing the page gives back
// the screen underneath byte for byte.
#include <array>

#include "fuzz_support.h"
#include "popups/screens/help.h"
#include "popups/store/helpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshDataFolder();
  std::string bytes = AsBytes(data, size);
  bool whole = HelpImageProblem(std::vector<uint8_t>(bytes.begin(), bytes.end())).empty();
  if (whole) Require(size >= 7 + 4000 && data[0] == 0xFD, "a part of a screen taken as a page");

  PutFile("help5.hlp", bytes);
  HelpPage page = FindHelpPage(5);
  if (size <= (1u << 20))
    Require(page.source == (whole ? HelpSource::kDataFolder : HelpSource::kBuiltIn),
            "the folder's page taken when damaged, or left when whole");
  Require(HelpImageProblem(page.image).empty(), "a damaged page shown");

  Console con;
  ScriptedTerminal term;
  UseScript(con, term, "x");
  TextMemory filled;
  filled.fill(0x41);
  PutBackTextMemory(con, filled);
  std::array<uint8_t, kTextMemoryBytes> before = TextMemoryOf(con);
  ShowHelp(con, 5);
  Require(TextMemoryOf(con) == before, "the screen under the help page not given back");
  return 0;
}
