#include "shell/startup.h"

#include "console/embedded_screens.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/yesno.h"
#include "shell/mainmenu.h"

namespace {
void ShowCapacity(Program& prog, int capacity) {
  Console& c = prog.con;
  SetColour(c, 9, 0);
  ClearScreen(c);
  if (capacity > 100) {
    PrintAt(c, 12, 27,
            " Maximum number of data-base records permitted with present memory is  " +
                std::to_string(capacity) + "  ");
    Pause(c, 2);
  }
}

void SetStartupKeys(Console& c) {
  SetSoftKey(c, 10, "@");
  SetSoftKey(c, 5, "n");
  SetSoftKey(c, 6, "C");
  SetSoftKey(c, 4, "B");
  SetSoftKey(c, 9, "*\r");
}

void ShowStartScreen(Console& c) {
  SetColour(c, 6, 0);
  ClearScreen(c);
  c.videoMode = 3;
  ChooseScreenPairs(c);
  LoadStartScreen(c);
  PressAnyKey(c);
  SetColour(c, 26, 0);
  PrintAt(c, 20, 19, "    Loading index data...PLEASE WAIT... ");
  SetColour(c, 7, 0);
}
}  // namespace

void LoadStartScreen(Console& c) {
  std::string bytes;
  if (ReadWholeFile("quillon.bsv", bytes) && bytes.size() >= 7 + 4000 &&
      static_cast<unsigned char>(bytes[0]) == 0xFD) {
    LoadScreenImage(c, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return;
  }
  if (const std::vector<uint8_t>* builtIn = EmbeddedScreen("quillon.bsv"))
    LoadScreenImage(c, *builtIn);
}

int TopRecordNumber(const Program&) { return 0; }

void SaveCustomerBaseAtExit(Program&) {}

void RunStartup(Program& prog) {
  Console& c = prog.con;
  int capacity = RecordCapacityFromMemory();                  // 1
  ShowCapacity(prog, capacity);
  SizeCustomerTables(prog.db, capacity);            // 2: the tables sized by the capacity
  MouseReset(c);                                    // 3
  DetectAdapter(c);
  ChooseMenuColours(c, prog.commandLine);
  prog.settings = Settings{};                       // 4
  prog.settings.labels = BuiltInFieldLabels();
  prog.settings.backgroundAttr = c.videoMode == 7 ? 7 : 9;
  // 5-7: security code, forms length, closing remark (settings files)
  // 8: the field-width tables are fixed in the record and invoice layouts
  SetStartupKeys(c);                                // 9
  SetColour(c, 0, 7);                               // 10: the stock index comes with invoicing
  // 11: background colour (settings file)
  ShowStartScreen(c);                               // 12
  // 13: company header; 14-15: counters and name index; 16: monochrome text memory
  // 17: field labels
  ShowInformationScreen(prog);                      // 18
}
