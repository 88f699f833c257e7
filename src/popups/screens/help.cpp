/*
 * Lays one help page over the running screen, waits for a key and then undoes it. The text memory
 * and the console state are both taken before anything is drawn, and go back in the reverse order.
 */
#include "popups/screens/help.h"

#include <array>

#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "popups/screens/givenback.h"
#include "popups/store/helpfile.h"

namespace {
constexpr int kPromptColumn = 48;  // where the press-any-key prompt starts on row 25
}  // namespace

void ShowHelp(Console& c, int page) {
  InterruptedScreen kept = KeepInterruptedScreen(c);
  const TextMemory underneath = TextMemoryOf(c);

  HelpPage help = FindHelpPage(page);
  SetColour(c, kWhite, kBlack);
  ClearArea(c, {1, 1, kScreenRows, kScreenCols}, PrintAttribute(c), 0);
  std::string name = HelpFileName(page);
  if (help.source == HelpSource::kNone) {
    ShowCentred(c, "Help page " + std::to_string(page) + " (" + name + ") is not available.",
                kBrightWhiteOnBlack, 12);
  } else {
    LoadScreenImage(c, help.image);
  }
  // Read only after the page is drawn, so the note and the prompt take the colours that the page
  // has at that cell.
  int promptAttr = AttrAt(c, kScreenRows, kPromptColumn);
  if (help.source == HelpSource::kBuiltIn && !help.folderProblem.empty()) {
    std::string note = " " + name + " here not used: " + help.folderProblem;
    // At most 46 characters, so column 47 stays as it is before the prompt.
    PutTextAt(c, note.substr(0, kPromptColumn - 2), kScreenRows, 1, promptAttr);
  }
  SetPrintAttribute(c, static_cast<uint8_t>(promptAttr));
  HidePointer(c);
  ShowCursor(c, false);
  PressAnyKey(c);

  PutBackTextMemory(c, underneath);
  GiveBackInterruptedScreen(c, kept);
}
