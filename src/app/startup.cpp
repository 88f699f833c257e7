#include "app/startup.h"

#include <algorithm>

#include "console/palette.h"
#include "console/datafolder.h"
#include "console/devices.h"
#include "console/embedded_screens.h"
#include "console/files.h"
#include "console/journal.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/yesno.h"
#include "customers/screens/dbscreens.h"
#include "app/mainmenu.h"
#include "app/settingsfiles.h"
#include "app/startup_stock.h"

namespace {
void ShowCapacity(Program& prog, int capacity) {
  Console& c = prog.con;
  SetColour(c, kBrightBlue, kBlack);
  ClearScreen(c);
  if (capacity > 100) {
    PrintAt(c, 12, 27,
            " Maximum number of data-base records permitted with present memory is " +
                NumberItem(capacity) + " ");
    Pause(c, 2);
  }
}

// The one notice of what start-up did with a journal left by an interrupted run.
void ShowJournalNotice(Console& c, const JournalRecovery& r) {
  SetColour(c, kWhite, kBlack);
  ClearToStandardFrame(c);
  if (r.refused || r.failed) PlayEffect(c, 1);
  const int shown = std::min<int>(static_cast<int>(r.notice.size()), 9);
  int row = 12 - shown / 2;
  for (int i = 0; i < shown; ++i) {
    std::string line = r.notice[static_cast<size_t>(i)];
    if (i == shown - 1 && static_cast<int>(r.notice.size()) > shown)
      line = "... and " + std::to_string(r.notice.size() - static_cast<size_t>(shown) + 1) +
             " more changes the same way.";
    if (line.size() > 76) line.resize(76);
    ShowCentred(c, " " + line + " ", kBrightWhiteOnBlack, row++);
  }
  Pause(c, 5);
}

void SetStartupKeys(Console& c) {
  SetSoftKey(c, 10, "@");
  SetSoftKey(c, 5, "n");
  SetSoftKey(c, 6, "C");
  SetSoftKey(c, 4, "B");
  SetSoftKey(c, 9, "*\r");
}

void ShowStartScreen(Console& c) {
  SetColour(c, kBrown, kBlack);
  ClearScreen(c);
  SetVideoMode(c, kColourTextMode);
  ChooseScreenPairs(c);
  LoadStartScreen(c);
  PressAnyKey(c);
  SetColour(c, kBlinking + kBrightGreen, kBlack);
  PrintAt(c, 20, 19, "    Loading index data...PLEASE WAIT... ");
  SetColour(c, kWhite, kBlack);
}
}  // namespace

void LoadStartScreen(Console& c) {
  std::string bytes;
  if (ReadWholeFile("quillon.bsv", bytes, kScreenImageFileBytes) && bytes.size() >= 7 + 4000 &&
      static_cast<unsigned char>(bytes[0]) == 0xFD) {
    LoadScreenImage(c, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return;
  }
  if (const std::vector<uint8_t>* builtIn = EmbeddedScreen("quillon.bsv"))
    LoadScreenImage(c, *builtIn);
}

int TopRecordNumber(const Program& prog) { return prog.db.top; }

void SaveCustomerBaseAtExit(Program& prog) { SaveCustomerBase(prog.con, prog.db); }

namespace {
// What the data folder was found in before start-up read it.
struct FolderState {
  bool endedInOrder = false;   // the run before ended in order (see PrepareDataFolder)
  FolderListing invoiceFolder; // listed only after a run that did not
};

// Before any file is read: the journal's recovery, the check that record.dta can be read, and
// the temporaries a broken-off run left. False when the record file cannot be read.
bool PrepareDataFolder(Program& prog, FolderState& folder) {
  // A unit of change that an interrupted run left in the journal is completed (or, not proven
  // whole, undone) before any file is read.
  JournalRecovery journal = RecoverJournal();
  if (journal.found) ShowJournalNotice(prog.con, journal);
  // A record file that cannot be read would pass for one of vacant records, and new customers
  // would be written over the ones it holds: the run ends before anything is written.
  std::string why;
  if (!RecordFileReadable(why)) {
    prog.startupFailure = std::string(kRecordFile) + " cannot be read: " + why;
    return false;
  }
  // A run broken off between writing a temporary and renaming it over its file left the
  // temporary behind; the file itself is whole (old or new). It may also have stored an
  // invoice without saving the counter after it.
  // Exit and an orderly stop save the counters and then the name index file, which start-up
  // takes away once it has loaded it: with that file there and nothing in the journal, the run
  // before ended in order. Only after a run that did not is the invoice folder (a file for
  // every ten invoices) listed, once, for its temporaries and for the check of the invoice
  // counter; otherwise that check looks at the groups from the counter's on.
  folder.endedInOrder = !journal.found && IndexFilePresent();
  RemoveStaleTemporaries(".");
  if (!folder.endedInOrder) {
    folder.invoiceFolder = ListFolder(kInvoiceFolder);
    RemoveStaleTemporaries(kInvoiceFolder, folder.invoiceFolder);
  }
  return true;
}

// Steps 1 to 9: the tables, the devices, the defaults and the first settings files.
void SetUpTablesAndSettings(Program& prog) {
  Console& c = prog.con;
  Settings& s = prog.settings;
  int capacity = RecordCapacityFromMemory();        // 1: record capacity from free memory
  ShowCapacity(prog, capacity);
  SizeCustomerTables(prog.db, capacity);            // 2: the tables sized by the capacity
  MouseReset(c);                                    // 3: video, mouse, adapter, menu colours
  SetSoundOn(c, SoundWanted());
  DetectAdapter(c);
  ChooseMenuColours(c, prog.commandLine);
  s = Settings{};                                   // 4: defaults
  s.labels = BuiltInFieldLabels();
  s.backgroundAttr = VideoMode(c) == kMonoTextMode ? 7 : 9;
  LoadSecurityCodeFile(prog);                       // 5: dontread.dta
  LoadPageSizeFile(prog);                           // 6: pagesize.dat
  LoadClosingRemarkFile(prog);                      // 7: closing.dat
  // 8: the field widths are fixed in the record and invoice layouts
  SetStartupKeys(c);                                // 9: soft keys
}

// Steps 14 and 15: the counters and the name index. False when a record cannot be read.
bool LoadCustomerBase(Program& prog, const FolderState& folder) {
  Console& c = prog.con;
  LoadTopRecord(c, prog.db, folder.endedInOrder ? nullptr : &folder.invoiceFolder,  // 14
                folder.endedInOrder ? InvoiceLook::kFromCounter : InvoiceLook::kWholeFolder);
  StartNameIndex(c, prog.db, [&] {                  // 15: the name index, with taxdef.dat
    LoadTaxRateFile(prog);                          //     when the base holds records
  });
  if (prog.db.readFault) {                          //     a record that cannot be read ends it
    prog.startupFailure = prog.db.readFault.path + " cannot be read: " + prog.db.readFault.reason;
    return false;
  }
  prog.customerBaseLoaded = true;                   //     (a stop now saves them as Exit does)
  return true;
}
}  // namespace

bool RunStartup(Program& prog) {
  Console& c = prog.con;
  FolderState folder;
  if (!PrepareDataFolder(prog, folder)) return false;  // the journal, record.dta, temporaries
  SetUpTablesAndSettings(prog);                     // 1-9
  SetColour(c, kBlack, kWhite);                     // 10: the stock index
  // ---- The stock index is built here (after the settings files, before the start screen).
  BuildStockAtStartUp(prog);
  LoadColourFile(prog);                             // 11: colordef.dat
  ShowStartScreen(c);                               // 12: the start screen
  LoadCompanyHeaderFile(prog);                      // 13: cohead.dta
  if (!LoadCustomerBase(prog, folder)) return false;  // 14-15: toprec.dta, the name index
  // 16: one text memory serves both display kinds here
  prog.settings.labels = BuiltInFieldLabels();      // 17: field labels
  LoadFieldLabelsFile(prog);
  ShowInformationScreen(prog);                      // 18: the information screen
  return true;
}
