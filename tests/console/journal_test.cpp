#include "console/journal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "console/files.h"
#include "support/harness.h"
#include "support/time_limit.h"

namespace fs = std::filesystem;

namespace {
// A unit of three writes as the stores make them: a record at an offset, a whole file, an
// append. Begun and left open.
void BeginThreeWrites(const std::string& label = "payment on invoice 100040") {
  BeginJournalUnit(label);
  ASSERT_TRUE(WriteAt("record.dta", 4, "RECD"));
  ASSERT_TRUE(WriteFileAtomic("invoice/100031", "NEW GROUP"));
  ASSERT_TRUE(AppendToFile("0395.dat", "ENTRY\r\n"));
}

void PutOldFiles(const TempFolder& folder) {
  folder.Write("record.dta", "0123456789");
  folder.Write("invoice/100031", "OLD GROUP");
  folder.Write("0395.dat", "FIRST\r\n");
}

// The journal a run would leave when stopped after its commit: its bytes.
std::string JournalOf(const std::vector<JournalUnitRecord>& units) {
  std::string bytes = JournalHeaderBytes();
  for (const JournalUnitRecord& u : units) bytes += JournalUnitBytes(u);
  return bytes;
}

JournalUnitRecord UnitOf(const std::string& label, std::vector<JournalEntry> entries) {
  JournalUnitRecord u;
  u.label = label;
  u.entries = std::move(entries);
  return u;
}

// Commits the open unit on a full disk: every file limited to 2000 bytes (SIGXFSZ ignored, so a
// larger write fails instead of ending the run), the first `written` writes made and the next
// one failing. The limit and the failures are lifted again before it returns.
void CommitOnAFullDisk(int written, JournalResult& r) {
  struct rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit small = before;
  small.rlim_cur = 2000;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  SetWriteFailureAfter(written);
  r = CommitJournalUnit();
  SetWriteFailureAfter(-1);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
}

// The three writes begun again and committed: they go through, the journal with them.
void ExpectTheNextUnitSaved(const TempFolder& folder) {
  BeginThreeWrites();
  JournalResult next = CommitJournalUnit();
  EXPECT_TRUE(next) << next.path << ": " << next.reason;
  EXPECT_FALSE(JournalPending());
  EXPECT_EQ(folder.Read("invoice/100031"), "NEW GROUP");
}

JournalUnitRecord PaymentUnit() {
  return UnitOf("payment on invoice 100040",
                {{JournalEntryKind::kWriteAt, "record.dta", 4, "RECD"},
                 {JournalEntryKind::kWholeFile, "invoice/100031", 0, "NEW GROUP"},
                 {JournalEntryKind::kReplaceTail, "0395.dat", 7, "ENTRY\r\n"}});
}
}  // namespace

TEST(JournalUnit, ReadsThroughAnOpenUnitSeeTheFilesAsTheUnitWillLeaveThem) {
  TempFolder folder;
  PutOldFiles(folder);
  BeginThreeWrites();
  // Nothing is on disk yet.
  EXPECT_EQ(folder.Read("record.dta"), "0123456789");
  EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP");
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\n");
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
  // The helpers read the files as they will be.
  std::string bytes;
  ASSERT_TRUE(ReadAt("record.dta", 2, 6, bytes));
  EXPECT_EQ(bytes, "23RECD");
  ASSERT_TRUE(ReadAt("record.dta", 8, 10, bytes));
  EXPECT_EQ(bytes, "89");
  ASSERT_TRUE(ReadWholeFile("invoice/100031", bytes));
  EXPECT_EQ(bytes, "NEW GROUP");
  ASSERT_TRUE(ReadWholeFile("0395.dat", bytes));
  EXPECT_EQ(bytes, "FIRST\r\nENTRY\r\n");
  EXPECT_EQ(FileSize("0395.dat"), 14);
  // A record written past the end leaves a gap of zeros, as a write at an offset does.
  ASSERT_TRUE(WriteAt("STOCK.DAT", 3, "ab"));
  EXPECT_TRUE(FileExists("STOCK.DAT"));
  ASSERT_TRUE(ReadAt("STOCK.DAT", 0, 10, bytes));
  EXPECT_EQ(bytes, std::string("\0\0\0ab", 5));
  // A file that is not one of the books' files is written at once.
  ASSERT_TRUE(WriteFileAtomic("Memopad.pad", "memo"));
  EXPECT_EQ(folder.Read("Memopad.pad"), "memo");
  AbandonJournalUnit();
  // Abandoned: nothing of it is anywhere.
  EXPECT_EQ(folder.Read("record.dta"), "0123456789");
  EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP");
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\n");
  EXPECT_FALSE(folder.Exists("STOCK.DAT"));
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
}

TEST(JournalUnit, ACommitWritesEveryFileAndTheCheckpointRemovesTheJournal) {
  TempFolder folder;
  PutOldFiles(folder);
  BeginThreeWrites();
  const long writes = FileWritesTaken();
  ASSERT_TRUE(CommitJournalUnit());
  // One write to the journal and one for each entry.
  EXPECT_EQ(FileWritesTaken() - writes, 4);
  EXPECT_EQ(folder.Read("record.dta"), "0123RECD89");
  EXPECT_EQ(folder.Read("invoice/100031"), "NEW GROUP");
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\nENTRY\r\n");
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
  EXPECT_FALSE(JournalPending());
}

TEST(JournalUnit, AUnitBegunInsideAnotherIsPartOfIt) {
  TempFolder folder;
  PutOldFiles(folder);
  BeginJournalUnit("invoice 100077");
  ASSERT_TRUE(WriteAt("STOCK.DAT", 0, "B12 22"));
  BeginJournalUnit("change of record 1");
  ASSERT_TRUE(WriteAt("record.dta", 0, "AB"));
  ASSERT_TRUE(CommitJournalUnit());  // the inner level: nothing written yet
  EXPECT_EQ(folder.Read("record.dta"), "0123456789");
  EXPECT_FALSE(folder.Exists("STOCK.DAT"));
  AbandonJournalUnit();  // the outer one: neither write stands
  EXPECT_EQ(folder.Read("record.dta"), "0123456789");
  EXPECT_FALSE(folder.Exists("STOCK.DAT"));
  EXPECT_FALSE(JournalUnitOpen());
}

// Whichever write of a commit fails (the journal's, or any of the files'), the files are as
// they were, the failure names the file, and no journal is left to complete it later.
TEST(JournalUnit, AWriteFailingAnywhereInACommitLeavesEveryFileAsItWas) {
  for (int failing = 0; failing < 4; ++failing) {
    TempFolder folder;
    PutOldFiles(folder);
    BeginThreeWrites();
    SetWriteFailureAfter(failing);
    JournalResult r = CommitJournalUnit();
    SetWriteFailureAfter(-1);
    EXPECT_FALSE(r) << failing;
    EXPECT_EQ(r.reason, "No space left on device") << failing;
    const char* paths[] = {"quillon.jnl", "record.dta", "invoice/100031", "0395.dat"};
    EXPECT_EQ(r.path, paths[failing]);
    EXPECT_EQ(folder.Read("record.dta"), "0123456789") << failing;
    EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP") << failing;
    EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\n") << failing;
    EXPECT_FALSE(folder.Exists("quillon.jnl")) << failing;
    for (const auto& e : fs::directory_iterator(folder.path() / "invoice"))
      EXPECT_EQ(e.path().filename(), "100031") << failing;
    // The next unit goes through.
    BeginThreeWrites();
    EXPECT_TRUE(CommitJournalUnit()) << failing;
    EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\nENTRY\r\n") << failing;
  }
}

// On a full disk a whole file's new bytes cannot be written, and neither could its old bytes be
// written again: the file was never replaced (it is renamed over only once written whole), so
// it is left alone, the journal goes and the next unit is saved. Here a file-size limit below
// the old group file's size stands for the full disk.
TEST(JournalUnit, AWholeFileThatCannotBeWrittenIsNotWrittenAgainToPutItBack) {
  TempFolder folder;
  PutOldFiles(folder);
  const std::string oldGroup(4000, 'G');
  folder.Write("invoice/100031", oldGroup);
  auto inodeOf = [&](const char* name) {
    struct stat st{};
    return ::stat((folder.path() / name).c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t inode = inodeOf("invoice/100031");
  BeginThreeWrites();
  JournalResult r;
  // The journal and record.dta are written, the group file is not.
  ASSERT_NO_FATAL_FAILURE(CommitOnAFullDisk(2, r));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.path, "invoice/100031");
  EXPECT_EQ(folder.Read("record.dta"), "0123456789");
  EXPECT_TRUE(folder.Read("invoice/100031") == oldGroup);
  EXPECT_EQ(inodeOf("invoice/100031"), inode);
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
  ExpectTheNextUnitSaved(folder);
}

// A whole file already replaced when a later write of its unit fails (the month file's, on a
// full disk) goes back to its old bytes without new room: they were kept under a second name.
// Here a file-size limit below the old group file's size stands for the full disk; writing
// the old bytes again would fail, keep the journal and post at the next start what the screen
// had called not posted.
TEST(JournalUnit, AReplacedWholeFileGoesBackWithoutNeedingRoom) {
  TempFolder folder;
  PutOldFiles(folder);
  const std::string oldGroup(4000, 'G');
  folder.Write("invoice/100031", oldGroup);
  BeginThreeWrites();
  JournalResult r;
  // The journal, record.dta and the group file are written, 0395.dat is not.
  ASSERT_NO_FATAL_FAILURE(CommitOnAFullDisk(3, r));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.path, "0395.dat");
  EXPECT_EQ(folder.Read("record.dta"), "0123456789");
  EXPECT_TRUE(folder.Read("invoice/100031") == oldGroup);
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\n");
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
  for (const auto& e : fs::directory_iterator(folder.path() / "invoice"))
    EXPECT_EQ(e.path().filename(), "100031");
  ExpectTheNextUnitSaved(folder);
  for (const auto& e : fs::directory_iterator(folder.path() / "invoice"))
    EXPECT_EQ(e.path().filename(), "100031");
}

// An action of several units keeps the journal until it ends; each unit is one flush of the
// journal, and a later unit can replace what an earlier one appended. The files are written
// at the action's end; until then the helpers read them as the units left them.
TEST(JournalUnit, AnActionKeepsItsUnitsInTheJournalUntilItEnds) {
  TempFolder folder;
  folder.Write("Credit.act", "OLD\r\n");
  {
    JournalAction action;
    for (const char* rest : {"REST 300\r\n", "REST 100\r\n", "REST 7\r\n"}) {
      BeginJournalUnit("batch payment");
      JournalReplaceTail("Credit.act", 5, rest);
      ASSERT_TRUE(CommitJournalUnit());
      std::string bytes;
      ASSERT_TRUE(ReadWholeFile("Credit.act", bytes));
      EXPECT_EQ(bytes, std::string("OLD\r\n") + rest);
      EXPECT_EQ(folder.Read("Credit.act"), "OLD\r\n");
      EXPECT_TRUE(folder.Exists("quillon.jnl"));
    }
    JournalReading rd = ReadJournalBytes(folder.Read("quillon.jnl"));
    EXPECT_EQ(rd.units.size(), 3u);
    EXPECT_FALSE(rd.torn);
  }
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
  EXPECT_EQ(folder.Read("Credit.act"), "OLD\r\nREST 7\r\n");
  // A tail replaced by a shorter one, and then by nothing, is cut back at the end.
  {
    JournalAction action;
    for (const char* rest : {"R\r\n", ""}) {
      BeginJournalUnit("batch payment");
      JournalReplaceTail("Credit.act", 5, rest);
      ASSERT_TRUE(CommitJournalUnit());
    }
  }
  EXPECT_EQ(folder.Read("Credit.act"), "OLD\r\n");
  // Cut to nothing from the start, the file goes.
  BeginJournalUnit("batch payment");
  JournalReplaceTail("Credit.act", 0, "");
  ASSERT_TRUE(CommitJournalUnit());
  EXPECT_FALSE(folder.Exists("Credit.act"));
}

namespace {
// Three units of an action, each rewriting the group file whole and appending to the month
// file, committed; the action is left open. The reads through the helpers see the last group.
void CommitThreeGroupRewrites(const TempFolder& folder) {
  for (const char* group : {"GROUP 1", "GROUP 2", "GROUP 3"}) {
    BeginJournalUnit(std::string("batch payment, ") + group);
    ASSERT_TRUE(WriteFileAtomic("invoice/100031", group));
    ASSERT_TRUE(AppendToFile("0395.dat", "E"));
    ASSERT_TRUE(CommitJournalUnit());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile("invoice/100031", bytes));
    EXPECT_EQ(bytes, group);
    EXPECT_EQ(FileSize("invoice/100031"), 7);
  }
  // Each unit is in the journal; the files wait, and the helpers read them as the units left them.
  EXPECT_EQ(ReadJournalBytes(folder.Read("quillon.jnl")).units.size(), 3u);
  std::string month;
  ASSERT_TRUE(ReadWholeFile("0395.dat", month));
  EXPECT_EQ(month, "FIRST\r\nEEE");
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\n");
  EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP");
}

void ExpectNoTemporaries(const TempFolder& folder) {
  for (const char* sub : {".", "invoice"})
    for (const auto& e : fs::directory_iterator(folder.path() / sub))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}
}  // namespace

// Inside an action the units' writes are made at its end: a file they write whole once, as the
// last unit left it, the other files' entries in order; a later write of a waiting file, in a
// unit or outside one, goes on top of what waits.
TEST(JournalUnit, AnActionsWritesAreMadeAtItsEndAndAWholeFileOnce) {
  TempFolder folder;
  PutOldFiles(folder);
  JournalAction action;
  ASSERT_NO_FATAL_FAILURE(CommitThreeGroupRewrites(folder));
  // A record write on the waiting file joins its image.
  BeginJournalUnit("payment on invoice 100031");
  ASSERT_TRUE(WriteAt("invoice/100031", 0, "g"));
  ASSERT_TRUE(CommitJournalUnit());
  EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP");
  const long writes = FileWritesTaken();
  JournalResult r = action.End();
  EXPECT_TRUE(r) << r.path << ": " << r.reason;
  EXPECT_EQ(FileWritesTaken() - writes, 2);  // the group file once, the month file's appends
  EXPECT_EQ(folder.Read("invoice/100031"), "gROUP 3");
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\nEEE");
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
  ExpectNoTemporaries(folder);

  // A write outside a unit while the file waits: what waits first, then the write.
  JournalAction second;
  BeginJournalUnit("batch payment");
  ASSERT_TRUE(WriteFileAtomic("invoice/100031", "GROUP 4"));
  ASSERT_TRUE(AppendToFile("0395.dat", "F"));
  ASSERT_TRUE(CommitJournalUnit());
  ASSERT_TRUE(WriteAt("invoice/100031", 6, "5"));
  EXPECT_EQ(folder.Read("invoice/100031"), "GROUP 5");
  ASSERT_TRUE(WriteAt("0395.dat", 0, "f"));
  EXPECT_EQ(folder.Read("0395.dat"), "fIRST\r\nEEEF");
  EXPECT_TRUE(second.End());
  EXPECT_EQ(folder.Read("invoice/100031"), "GROUP 5");
  EXPECT_EQ(folder.Read("0395.dat"), "fIRST\r\nEEEF");
}

// Stopped before the action's end, or with the end's write failing, the units are whole in the
// journal: the next start completes them all.
TEST(JournalRecovery, AnActionStoppedBeforeItsFilesAreWrittenIsCompletedAtTheNextStart) {
  for (bool endFails : {false, true}) {
    TempFolder folder;
    PutOldFiles(folder);
    {
      JournalAction action;
      ASSERT_NO_FATAL_FAILURE(CommitThreeGroupRewrites(folder));
      if (endFails) {
        SetWriteFailureAfter(0);
        JournalResult r = action.End();
        SetWriteFailureAfter(-1);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.path, "invoice/100031");
        EXPECT_TRUE(folder.Exists("quillon.jnl"));
        // The run goes on seeing the files as its units left them.
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile("invoice/100031", bytes));
        EXPECT_EQ(bytes, "GROUP 3");
      }
      JournalRecovery rec = RecoverJournal();  // the next start, the action cut off
      ASSERT_EQ(rec.notice.size(), 3u) << endFails;
      EXPECT_EQ(rec.notice[2], "An interrupted batch payment, GROUP 3 was completed.");
    }
    EXPECT_EQ(folder.Read("invoice/100031"), "GROUP 3") << endFails;
    EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\nEEE") << endFails;
    EXPECT_FALSE(folder.Exists("quillon.jnl")) << endFails;
    ExpectNoTemporaries(folder);
  }
}

// The journal a killed run leaves: every unit it proves whole is completed, a torn one after
// them is undone (it was never written to the files), and the notice says which.
TEST(JournalRecovery, WholeUnitsAreCompletedAndATornTailIsUndone) {
  TempFolder folder;
  PutOldFiles(folder);
  JournalUnitRecord second = UnitOf("invoice 100077", {{JournalEntryKind::kWriteAt, "STOCK.DAT", 0, "B12"}});
  std::string whole = JournalOf({PaymentUnit()});
  std::string torn = JournalUnitBytes(second);
  folder.Write("quillon.jnl", whole + torn.substr(0, torn.size() - 3));
  JournalRecovery r = RecoverJournal();
  EXPECT_TRUE(r.found);
  EXPECT_FALSE(r.refused);
  ASSERT_EQ(r.notice.size(), 2u);
  EXPECT_EQ(r.notice[0], "An interrupted payment on invoice 100040 was completed.");
  EXPECT_EQ(r.notice[1], "An interrupted invoice 100077 was undone.");
  EXPECT_EQ(folder.Read("record.dta"), "0123RECD89");
  EXPECT_EQ(folder.Read("invoice/100031"), "NEW GROUP");
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\nENTRY\r\n");
  EXPECT_FALSE(folder.Exists("STOCK.DAT"));
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
  // Completing is the same whether or not the run had already written the files.
  folder.Write("quillon.jnl", whole);
  r = RecoverJournal();
  EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\nENTRY\r\n");
  EXPECT_EQ(folder.Read("record.dta"), "0123RECD89");
  EXPECT_FALSE(folder.Exists("quillon.jnl"));
}

// Damage anywhere in a unit (a changed byte, a cut) fails its checksum or its length: the unit
// is undone, never half applied.
TEST(JournalRecovery, AUnitThatCannotBeProvenWholeIsNeverApplied) {
  std::string journal = JournalOf({PaymentUnit()});
  const size_t header = JournalHeaderBytes().size();
  for (size_t at = header; at < journal.size(); at += 7) {
    for (bool cut : {false, true}) {
      TempFolder folder;
      PutOldFiles(folder);
      std::string bytes = journal;
      if (cut) bytes.resize(at);
      else bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
      folder.Write("quillon.jnl", bytes);
      JournalRecovery r = RecoverJournal();
      std::string where = (cut ? "cut at " : "byte changed at ") + std::to_string(at);
      EXPECT_EQ(folder.Read("record.dta"), "0123456789") << where;
      EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP") << where;
      EXPECT_EQ(folder.Read("0395.dat"), "FIRST\r\n") << where;
      ASSERT_FALSE(r.notice.empty()) << where;
      EXPECT_NE(r.notice.back().find("was undone."), std::string::npos) << where << r.notice.back();
      EXPECT_FALSE(folder.Exists("quillon.jnl")) << where;
    }
  }
}

// A journal that is not the program's own, or that names a file outside the data folder, is
// refused whole: nothing is applied, it stays, the notice names it, and no unit can be
// committed while it is there.
TEST(JournalRecovery, AForeignJournalOrOneNamingAFileOutsideTheFolderIsRefused) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"another program's file", "#!/bin/sh\necho hello\n"},
      {"another version", JournalHeaderBytes().substr(0, 16) + std::string("\x09\0\0\0", 4)},
      {"an absolute path",
       JournalOf({PaymentUnit(), UnitOf("x", {{JournalEntryKind::kWholeFile, "/etc/passwd", 0, "root"}})})},
      {"a path up out of the folder",
       JournalOf({UnitOf("x", {{JournalEntryKind::kWholeFile, "invoice/../../x", 0, "y"}})})},
      {"a file that is not one of the books",
       JournalOf({UnitOf("x", {{JournalEntryKind::kWholeFile, ".profile", 0, "y"}})})},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    PutOldFiles(folder);
    folder.Write("quillon.jnl", c.bytes);
    JournalRecovery r = RecoverJournal();
    EXPECT_TRUE(r.refused) << c.name;
    ASSERT_FALSE(r.notice.empty()) << c.name;
    EXPECT_EQ(r.notice[0].rfind("quillon.jnl was refused: ", 0), 0u) << c.name << ": " << r.notice[0];
    EXPECT_EQ(folder.Read("quillon.jnl"), c.bytes) << c.name;
    EXPECT_EQ(folder.Read("record.dta"), "0123456789") << c.name;
    EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP") << c.name;
    BeginThreeWrites();
    JournalResult commit = CommitJournalUnit();
    EXPECT_FALSE(commit) << c.name;
    EXPECT_EQ(commit.path, "quillon.jnl") << c.name;
    EXPECT_EQ(folder.Read("record.dta"), "0123456789") << c.name;
    EXPECT_EQ(folder.Read("quillon.jnl"), c.bytes) << c.name;
  }
  TempFolder folder;
  fs::create_directory("quillon.jnl");
  EXPECT_TRUE(RecoverJournal().refused);
  fs::remove("quillon.jnl");
  EXPECT_FALSE(RecoverJournal().found);
}

TEST(JournalFormat, TheBooksFilesAreTheOnlyPathsAJournalMayName) {
  for (const char* ok : {"record.dta", "toprec.dta", "STOCK.DAT", "Credit.act", "0395.dat",
                         "1299.dat", "invoice/100001", "invoice/999991"})
    EXPECT_TRUE(IsJournalPath(ok)) << ok;
  for (const char* no : {"", "/etc/passwd", "../record.dta", "invoice/../record.dta",
                         "invoice/", "invoice/0100001", "invoice/10a", "nameindx.dat",
                         "quillon.jnl", "Memopad.pad", "stock.dat", "03955.dat", "abcd.dat",
                         "invoice/100001/x", "./record.dta", "record.dta/"})
    EXPECT_FALSE(IsJournalPath(no)) << no;
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);  // the check value of CRC-32
}

// The checksum taken eight bytes a step agrees with the bit-by-bit definition at every length
// and alignment of the tail, over bytes of every value.
TEST(JournalFormat, TheChecksumIsTheBitByBitCrc32AtEveryLength) {
  auto bitByBit = [](const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : bytes) {
      crc ^= ch;
      for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
  };
  std::string bytes;
  for (int n = 0; n <= 300; ++n) {
    EXPECT_EQ(Crc32(bytes), bitByBit(bytes)) << n;
    bytes += static_cast<char>((n * 151 + 7) & 0xFF);
  }
  EXPECT_EQ(Crc32(""), 0u);
}

// Killed at every point of a commit (the journal's write, its flush, each file, the
// checkpoint): the next start finds all of the unit or none of it.
TEST(JournalRecovery, AKillAtEveryPointOfACommitLeavesAllOrNothing) {
  TempFolder folder;
  for (int k = 0;; ++k) {
    PutOldFiles(folder);
    fs::remove("quillon.jnl");
    ChildEnd end = RunInChild(10, [&] {
      BeginThreeWrites();
      SetKillAtFileStep(k);
      bool ok = static_cast<bool>(CommitJournalUnit());
      SetKillAtFileStep(-1);
      return ok ? 0 : 1;
    });
    (void)RecoverJournal();
    bool all = folder.Read("record.dta") == "0123RECD89" &&
               folder.Read("invoice/100031") == "NEW GROUP" &&
               folder.Read("0395.dat") == "FIRST\r\nENTRY\r\n";
    bool none = folder.Read("record.dta") == "0123456789" &&
                folder.Read("invoice/100031") == "OLD GROUP" && folder.Read("0395.dat") == "FIRST\r\n";
    EXPECT_TRUE(all || none) << "killed at point " << k;
    EXPECT_FALSE(folder.Exists("quillon.jnl")) << k;
    if (end.signal == 0) {
      EXPECT_EQ(end.status, 0);
      EXPECT_TRUE(all);
      EXPECT_GT(k, 5);
      break;
    }
    EXPECT_EQ(end.signal, SIGKILL) << k;
  }
}

// A unit the next start undoes (an import from the command line): killed at any point while
// the journal holds it, the next start puts every file back as it was and says so; once the
// journal is gone, the unit stands whole.
TEST(JournalRecovery, AUnitMarkedToBeUndoneIsPutBackByTheNextStart) {
  TempFolder folder;
  for (int k = 0;; ++k) {
    PutOldFiles(folder);
    folder.Write("record.dta", "0123456789TRAILING");  // bytes past what the unit writes stay
    fs::remove("quillon.jnl");
    ChildEnd end = RunInChild(10, [&] {
      BeginThreeWrites("import of 2 customers");
      UndoJournalUnitAtStart();
      SetKillAtFileStep(k);
      bool ok = static_cast<bool>(CommitJournalUnit());
      SetKillAtFileStep(-1);
      return ok ? 0 : 1;
    });
    const bool journal = folder.Exists("quillon.jnl");
    JournalRecovery r = RecoverJournal();
    bool all = folder.Read("record.dta") == "0123RECD89TRAILING" &&
               folder.Read("invoice/100031") == "NEW GROUP" &&
               folder.Read("0395.dat") == "FIRST\r\nENTRY\r\n";
    bool none = folder.Read("record.dta") == "0123456789TRAILING" &&
                folder.Read("invoice/100031") == "OLD GROUP" && folder.Read("0395.dat") == "FIRST\r\n";
    EXPECT_FALSE(folder.Exists("quillon.jnl")) << k;
    if (journal) {
      EXPECT_TRUE(none) << "killed at point " << k << " with the journal there";
      ASSERT_FALSE(r.notice.empty()) << k;
      EXPECT_EQ(r.notice.back(), "An interrupted import of 2 customers was undone.") << k;
    } else {
      EXPECT_TRUE(all || none) << "killed at point " << k;
    }
    if (end.signal == 0) {
      EXPECT_EQ(end.status, 0);
      EXPECT_TRUE(all);
      break;
    }
    EXPECT_EQ(end.signal, SIGKILL) << k;
  }
  // A file the unit made is gone again.
  PutOldFiles(folder);
  fs::remove("0395.dat");
  JournalUnitRecord u = PaymentUnit();
  u.undoAtStart = true;
  JournalImage record{"record.dta", true, false, 10, 4, "4567"};
  JournalImage group{"invoice/100031", true, true, 9, 0, "OLD GROUP"};
  JournalImage month{"0395.dat", false, true, -1, 0, ""};
  u.before = {record, group, month};
  folder.Write("quillon.jnl", JournalOf({u}));
  folder.Write("record.dta", "0123RECD89");
  folder.Write("0395.dat", "ENTRY\r\n");
  RecoverJournal();
  EXPECT_EQ(folder.Read("record.dta"), "0123456789");
  EXPECT_EQ(folder.Read("invoice/100031"), "OLD GROUP");
  EXPECT_FALSE(folder.Exists("0395.dat"));
}
