// The journal of the books: quillon.jnl in the data folder, a write-ahead (redo) log that makes
// every change of several files all-or-nothing.
//
// A unit of change is one piece of the user's work (an invoice stored with its stock moves,
// its slot summary and its counters; a payment; an import). While a unit is open, the file
// helpers (console/files.h) do not write the books' files: each write is kept with the unit as
// an entry (a fixed record at an offset, a whole file's new bytes, or an append at the size the
// file had), and every read of those files through the helpers sees the file as the unit will
// leave it, so the screens show the figures as they will be. Committing the unit writes it to
// the journal, closed by a commit record that holds its length and a CRC-32, and flushes the
// journal to disk once (the folder too when the journal is new): from then on the unit is
// lasting. Only then are the writes made to the files themselves. A unit that is never
// committed (Esc, a cancelled entry, a failure, the program stopped) changes nothing on disk.
//
// When the user's action ends (a batch payment is one action of many units) a checkpoint
// flushes each file the units touched, and the folders, and removes the journal. Inside an
// action the units' writes wait for that checkpoint and are made there, each file once (the
// reads see them as they wait); a stop before it has the next start complete every unit.
//
// Start-up, before anything else reads the files, replays every unit the journal proves whole
// and committed (the files then hold all of it) and drops a unit cut off by a crash or damaged
// (none of it had been written to the files), and says so in one notice. A unit marked to be
// undone at start (an import) carries the files as they were and is put back instead. A journal that is not
// the program's own, or that names a file outside the data folder, is refused and left where
// it is: nothing is applied from it, and no unit can be committed while it is there.
//
// Journal paths are the names of the books' files relative to the data folder (the current
// folder): record.dta, toprec.dta, STOCK.DAT, Credit.act, month files mmyy.dat and the invoice
// group files invoice/NNNNNN. Writes to any other file go to disk as before.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern const char* const kJournalFile;  // "quillon.jnl"

struct JournalResult {
  bool ok = true;
  std::string path;    // the file that could not be written
  std::string reason;  // the system's reason
  // A failed commit whose writes could not all be put back: the unit stays in the journal
  // and the next start completes it (or undoes it, for a unit marked so).
  bool atNextStart = false;
  explicit operator bool() const { return ok; }
};

// ---- Units -----------------------------------------------------------------------------------
// Opens a unit with the label its notice names ("payment on invoice 100040"). A unit begun
// while another is open joins it: its writes are the outer unit's, and only the outermost
// commit writes the journal.
void BeginJournalUnit(const std::string& label);
// Gives the outermost open unit a new label (known only once the work has gone on).
void RelabelJournalUnit(const std::string& label);
// Makes the open unit one that a start finding it undoes instead of completing: for work whose
// end the user never saw reported (an import from the command line, which is then run again).
// The files as they were go into the journal with the unit.
void UndoJournalUnitAtStart();
bool JournalUnitOpen();
// Ends the innermost level. For the outermost: the unit is written to the journal and
// flushed, then its writes are made; when any of them fails, those made are put back and the
// unit is taken out of the journal again (false: nothing of it stands). Unless an action is
// open (BeginJournalAction) the checkpoint follows at once. A unit without writes is done.
[[nodiscard]] JournalResult CommitJournalUnit();
// Ends the innermost level without committing; for the outermost its writes are forgotten.
void AbandonJournalUnit();
// Forgets every open level at once, as if each were abandoned: the program is stopping in the
// middle of a piece of work, which is then not done.
void AbandonJournalUnits();
// Adds to the open unit: the file is cut at the offset (or at its end, when shorter) and the
// bytes written there; cut at 0 with nothing to write, the file is removed. With the file's size at the start of the action as the offset, a unit
// can replace what earlier units of the action appended (the remaining credit of a batch).
void JournalReplaceTail(const std::string& path, int64_t offset, const std::string& bytes);

// An open unit as a scope: abandoned at the end of the scope unless committed.
struct JournalUnit {
  explicit JournalUnit(const std::string& label) { BeginJournalUnit(label); }
  ~JournalUnit() {
    if (open) AbandonJournalUnit();
  }
  JournalUnit(const JournalUnit&) = delete;
  JournalUnit& operator=(const JournalUnit&) = delete;
  [[nodiscard]] JournalResult Commit() {
    open = false;
    return CommitJournalUnit();
  }
  bool open = true;
};

// An action of several units: the checkpoint waits until the last action ends. Inside an
// action the units' writes are made at the checkpoint, a file written whole once, as the last
// of them left it (each unit is in the journal all the same, flushed at its commit); until then
// reads through the helpers see the files as the units left them. Ending the last action gives
// the checkpoint's result: a failure keeps the journal, so that what was committed is completed
// at the next start.
void BeginJournalAction();
JournalResult EndJournalAction();
struct JournalAction {
  JournalAction() { BeginJournalAction(); }
  ~JournalAction() {
    if (open) (void)EndJournalAction();
  }
  // Ends the action before its scope does.
  [[nodiscard]] JournalResult End() {
    open = false;
    return EndJournalAction();
  }
  JournalAction(const JournalAction&) = delete;
  JournalAction& operator=(const JournalAction&) = delete;
  bool open = true;
};

// Flushes every file the committed units touched and the folders that hold them, then
// removes the journal. Nothing to do when there is no journal. A failure keeps the journal
// (its units are then completed again at the next start).
JournalResult JournalCheckpoint();
// True when committed units wait for a checkpoint.
bool JournalPending();
// For the tests: the writes that put files back after a failed write fail too, and the
// checkpoint's flushes fail, with an I/O error, as when the disk goes away mid-unit.
void SetJournalPutBackFailure(bool on);
void SetJournalCheckpointFailure(bool on);

// ---- Start-up ----------------------------------------------------------------------------------
struct JournalRecovery {
  bool found = false;    // there was a journal
  bool refused = false;  // it was not applied: not ours, or naming a file outside the folder
  bool failed = false;   // a file could not be written while completing it: it is kept
  std::vector<std::string> notice;  // the sentences of the notice, one per unit or fault
};
// Completes or undoes what quillon.jnl holds in the current folder; a refused or unfinished
// journal stays, and units cannot be committed while it does.
JournalRecovery RecoverJournal();

// ---- The format, for the reader and its tests ---------------------------------------------------
enum class JournalEntryKind : uint8_t { kWriteAt = 1, kWholeFile = 2, kReplaceTail = 3 };
struct JournalEntry {
  JournalEntryKind kind = JournalEntryKind::kWriteAt;
  std::string path;
  int64_t offset = 0;  // kWriteAt, kReplaceTail
  std::string bytes;
};
// What a file was before a unit that the next start undoes rather than completes.
struct JournalImage {
  std::string path;
  bool exists = false;
  bool whole = false;  // bytes is the whole file; otherwise the bytes from `at` on
  int64_t size = -1;
  int64_t at = 0;
  std::string bytes;
};
struct JournalUnitRecord {
  std::string label;
  std::vector<JournalEntry> entries;
  bool undoAtStart = false;          // a start that finds it puts `before` back
  std::vector<JournalImage> before;  // for undoAtStart: each file as it was
};
struct JournalReading {
  bool ours = true;      // false: refused, with the reason
  std::string refusal;   // "it is not a Quillon journal", "it names /etc/passwd", ...
  std::vector<JournalUnitRecord> units;  // whole and committed, in order
  bool torn = false;     // a unit after them is cut off or damaged: it is undone
  std::string tornLabel; // its label when its start could be read ("" otherwise)
  size_t provenBytes = 0;  // the header and the whole units: where the next unit goes
};
// Reads a journal's bytes. Never fails loudly: what cannot be proven whole is torn.
JournalReading ReadJournalBytes(const std::string& bytes);
// The journal's bytes: its header, then each unit with its commit record.
std::string JournalHeaderBytes();
std::string JournalUnitBytes(const JournalUnitRecord& unit);
// True for a name the journal may write: one of the books' files, relative to the data folder.
bool IsJournalPath(const std::string& path);
uint32_t Crc32(const std::string& bytes);

// ---- For the file helpers ------------------------------------------------------------------------
// The helpers ask these first. JournalTakes: a unit is open and the path is one of the books'
// files (the write is kept with the unit). JournalHolds: the open unit has writes for the path
// (reads must see them).
bool JournalTakes(const std::string& path);
bool JournalHolds(const std::string& path);
[[nodiscard]] bool JournalKeepWriteAt(const std::string& path, int64_t offset,
                                      const std::string& bytes, std::string* reason);
[[nodiscard]] bool JournalKeepWholeFile(const std::string& path, const std::string& bytes,
                                        std::string* reason);
[[nodiscard]] bool JournalKeepAppend(const std::string& path, const std::string& bytes,
                                     std::string* reason);
// Reads as the file will be once the unit's writes are made.
bool JournalReadAt(const std::string& path, int64_t offset, size_t n, std::string& bytes,
                   std::string* reason);
bool JournalReadWholeFile(const std::string& path, std::string& bytes, size_t limit,
                          std::string* reason);
int64_t JournalFileSize(const std::string& path);  // -1 when the file will be missing
// Before a write outside a unit: a file of the books that waits for the checkpoint is written
// first, so that its image cannot later cover the write. False, with the reason, when it fails.
[[nodiscard]] bool JournalWriteWaiting(const std::string& path, std::string* reason);

// ---- A unit written straight to its files ---------------------------------------------------------
// For a unit too large to keep in memory whose end the user never saw reported (an import of
// thousands of customers): always undone when cut off, never completed, so the journal holds
// only the files as they were where the unit writes (the bytes from where a file is appended
// to, and its length; the bytes it writes over), flushed before the first write; the writes
// then go straight to the files, each set on its way to disk at once. Finishing flushes them
// and removes the journal; putting back restores every file as it was. Cut off anywhere in
// between, the next start puts the files back, as for any unit marked to be undone at start.
// No other unit may be open meanwhile.
void BeginDirectUnit(const std::string& label);
// Asks for the file's bytes from offset, length of them (-1: to its end), and its length, to
// be kept as they are now: taken and written into the journal at the next save.
void DirectUnitSaves(const std::string& path, int64_t offset, int64_t length);
// Writes what was asked for into the journal and flushes it (after the first save, as a new
// journal renamed over the old one); from then on the unit may write there. Done by the next
// write when anything waits.
[[nodiscard]] JournalResult SaveDirectUnitImages();
// Writes the bytes at the offset of the file (made when missing; never a link or anything but
// a plain file), where the unit has saved what was there. A failure leaves the unit open, to
// be put back.
[[nodiscard]] JournalResult DirectUnitWriteAt(const std::string& path, int64_t offset,
                                              const std::string& bytes);
// Writes the file whole, beside its name and renamed over it (never seen half written), where
// the unit has saved the file as it was; flushed when the unit finishes.
[[nodiscard]] JournalResult DirectUnitWholeFile(const std::string& path, const std::string& bytes);
// Flushes the files the unit wrote and the folder, then removes the journal. A failure keeps
// the journal (atNextStart): the next start puts the files back, unless a later checkpoint of
// this run flushes them first.
[[nodiscard]] JournalResult FinishDirectUnit();
// Puts every file back as saved, flushes them and removes the journal. When a file cannot be
// put back the journal stays for the next start (atNextStart, with the file and why).
[[nodiscard]] JournalResult PutBackDirectUnit();
