// quillon import customers|stock: checks every row of a CSV (import_check.cpp,
// import_stock.cpp), then stores all of it or none: new customers after the top record, each
// exactly as the record screen stores a new customer, and with --update the stored customers
// the file names by ACCOUNT #.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "app/csvio.h"
#include "app/import_check.h"
#include "console/files.h"
#include "console/journal.h"
#include "console/quoted.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"

namespace {
const char* const kUndoneAtStart = "; the next start puts the files back as they were";

// The commit has made the import's writes; the checkpoint flushes them and removes the
// journal. Until it has, the journal stays and the next start undoes the import: a checkpoint
// that fails (once in the commit, again here) is the import failing.
JournalResult MakeImportLasting() {
  JournalResult flushed = JournalCheckpoint();
  if (!flushed) flushed.atNextStart = true;
  return flushed;
}
}  // namespace

bool StoreImportWrites(const char* path, const std::vector<ImportWrite>& writes, std::string& reason) {
  // A link, a FIFO or a device in the file's place is never written through.
  struct stat st{};
  if (::lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) return reason = "it is not a regular file", false;
  JournalUnit unit("import into " + std::string(path));
  UndoJournalUnitAtStart();  // cut off before it says it is done, an import is undone
  for (const ImportWrite& w : writes)
    if (!WriteAt(path, w.offset, w.bytes, &reason)) return false;
  JournalResult done = unit.Commit();
  if (done && !JournalUnitOpen()) done = MakeImportLasting();
  if (!done)
    reason = (done.path == path ? "" : done.path + ": ") + done.reason + (done.atNextStart ? kUndoneAtStart : "");
  return done.ok;
}

namespace {
std::string FailureText(const JournalResult& r) {
  return r.path + ": " + r.reason + (r.atNextStart ? kUndoneAtStart : "");
}

// The customer import's unit of the journal, a unit written straight to the files: before
// its first write the journal is given record.dta from the top record on, toprec.dta and the
// stored records the import replaces, as they are; then the new records go straight to
// record.dta, a block at a time while the rows are still being checked. Cut off anywhere
// before it has said it is done, the import is undone by the next start: nothing of it stays,
// and running it again imports each customer once.
class CustomerImportUnit {
 public:
  // A block of new records, after those stored before it. False with the failure kept (the
  // unit is then put back).
  bool StoreBlock(CustomerImportPlan& plan) {
    if (!Begin(plan, plan.rows)) return false;
    if (!Write(static_cast<int64_t>(plan.top + plan.handedOn) * kRecordBytes, plan.appended)) return false;
    plan.appended.clear();
    return true;
  }

  // The rest of the plan: the replaced records, the last new ones and the counters; then the
  // unit made lasting.
  bool Finish(CustomerImportPlan& plan) {
    const int count = plan.added;
    if (!Begin(plan, count + static_cast<int>(plan.updates.size()))) return false;
    for (const auto& [number, bytes] : plan.updates)
      if (!Write(static_cast<int64_t>(number - 1) * kRecordBytes, bytes)) return false;
    if (!plan.appended.empty() &&
        !Write(static_cast<int64_t>(plan.top + plan.handedOn) * kRecordBytes, plan.appended))
      return false;
    if (count > 0) {
      // The counters as SaveTopRecord writes them, flushed with the records at the end.
      CustomerDb db;
      (void)ReadTopRecord(db);
      db.top = static_cast<int16_t>(plan.top + count);
      JournalResult r = DirectUnitWholeFile(
          kTopRecordFile, QuotedLineText({std::to_string(db.top), std::to_string(db.lastInvoice)}));
      if (!r) return Fail(r);
    }
    // Until the journal is gone the next start undoes the import: a flush that fails is the
    // import failing.
    if (JournalResult done = FinishDirectUnit(); !done) {
      error_ = FailureText(done);
      return false;
    }
    return true;
  }

  // A problem found after blocks were stored: they are taken back. A line for the problems
  // when that fails.
  void PutBack(std::vector<std::string>& errors) {
    if (!begun_) return;
    begun_ = false;
    if (JournalResult r = PutBackDirectUnit(); !r) errors.push_back(FailureText(r));
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  // The unit opened (once) and everything it will write over asked to be saved: record.dta
  // from the top record on (its length), toprec.dta, and the replaced records not yet saved.
  bool Begin(const CustomerImportPlan& plan, int customers) {
    if (!begun_) {
      // A link, a FIFO or a device in the file's place is never written through.
      struct stat st{};
      if (::lstat(kRecordFile, &st) == 0 && !S_ISREG(st.st_mode)) {
        error_ = std::string(kRecordFile) + ": it is not a regular file";
        return false;
      }
      BeginDirectUnit("import of " + std::to_string(customers) + (customers == 1 ? " customer" : " customers"));
      DirectUnitSaves(kRecordFile, static_cast<int64_t>(plan.top) * kRecordBytes, -1);
      DirectUnitSaves(kTopRecordFile, 0, -1);
      begun_ = true;
    }
    for (; updatesSaved_ < plan.updates.size(); ++updatesSaved_)
      DirectUnitSaves(kRecordFile, static_cast<int64_t>(plan.updates[updatesSaved_].first - 1) * kRecordBytes,
                      kRecordBytes);
    if (JournalResult r = SaveDirectUnitImages(); !r) return Fail(r);
    return true;
  }

  bool Write(int64_t offset, const std::string& bytes) {
    JournalResult r = DirectUnitWriteAt(kRecordFile, offset, bytes);
    return r ? true : Fail(r);
  }

  // The failure kept, and what was written put back.
  bool Fail(const JournalResult& r) {
    error_ = r.path + ": " + r.reason;
    std::vector<std::string> more;
    PutBack(more);
    if (!more.empty()) error_ += kUndoneAtStart;
    return false;
  }
  bool begun_ = false;
  size_t updatesSaved_ = 0;
  std::string error_;
};
}  // namespace

ImportReport ImportCustomersCsv(const std::string& csvText, bool checkOnly, bool update) {
  // 1. Every row checked, the new records stored a block at a time meanwhile (none when only
  // checking); 2. a problem anywhere: nothing stays; 3. the rest stored and made lasting;
  // 4. the saved name index, which no longer covers the file, removed.
  ImportReport report;
  ImportProblems problems;
  CustomerImportUnit unit;
  CustomerImportPlan plan = PlanCustomerImport(csvText, update, problems, [&](CustomerImportPlan& p) {
    if (!checkOnly) return unit.StoreBlock(p);
    p.appended.clear();
    return true;
  });
  if (unit.failed()) {
    report.errors.push_back(unit.error());
    return report;
  }
  if (!problems.empty()) {
    report.errors = problems.Lines();
    unit.PutBack(report.errors);
    return report;
  }
  const int count = plan.added;
  report.imported = count;
  report.updated = static_cast<int>(plan.updates.size());
  report.firstRecord = count > 0 ? plan.top + 1 : 0;
  report.lastRecord = count > 0 ? plan.top + count : 0;
  if (checkOnly || (count == 0 && plan.updates.empty())) {
    report.ok = true;
    return report;
  }
  if (!unit.Finish(plan)) {
    report.errors.push_back(unit.error());
    return report;
  }
  // The next start rebuilds the index.
  if (FileExists(kIndexFile)) (void)RemoveFile(kIndexFile);
  report.ok = true;
  return report;
}

namespace {
// What the command line asks for.
struct ImportWords {
  std::string what, file;
  bool check = false, update = false;
};

// 1. The words after "import": false with the usage text when they are not those it takes.
bool ReadImportWords(const std::vector<std::string>& args, ImportWords& w, std::string& usage) {
  const char* const kUsage = "import takes: customers|stock FILE.csv [--check] [--update]";
  for (const std::string& a : args) {
    if (a == "--check" || a == "-n" || a == "--dry-run") {
      w.check = true;
    } else if (a == "--update") {
      w.update = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage = "unrecognized option '" + a + "'", false;
    } else if (w.what.empty()) {
      w.what = a;
    } else if (w.file.empty()) {
      w.file = a;
    } else {
      return usage = kUsage, false;
    }
  }
  if ((w.what != "customers" && w.what != "stock") || w.file.empty()) return usage = kUsage, false;
  return true;
}

// 3. The CSV, the user's own file, read through a link. One byte more than the limit tells a
// file over it from one that fills it exactly: a file over it is refused whole, never cut.
bool ReadImportFile(const std::string& file, std::string& text) {
  std::string reason;
  if (!ReadNamedFile(file, text, kImportSizeLimit + 1, &reason)) {
    std::fprintf(stderr, "quillon: cannot read %s: %s\n", file.c_str(), reason.c_str());
    return false;
  }
  if (text.size() > kImportSizeLimit) {
    std::fprintf(stderr, "quillon: %s is larger than %zu MiB, the most an import reads; nothing was imported\n",
                 file.c_str(), kImportSizeLimit >> 20);
    return false;
  }
  return true;
}

// 5. One line per problem, as the problem reads ("line 3, column 2 (NAME): ..."), then the
// closing line once; or what was imported and updated.
int ReportImport(const ImportWords& w, const ImportReport& r) {
  for (const std::string& e : r.errors) std::fprintf(stderr, "quillon: %s\n", e.c_str());
  if (!r.ok) {
    std::fprintf(stderr, "quillon: nothing was imported\n");
    return 1;
  }
  const bool stock = w.what == "stock";
  const char* noun = stock ? "stock item" : "customer";
  std::string done;
  if (r.imported > 0) {
    done = std::string(w.check ? "Would import " : "Imported ") + std::to_string(r.imported) + " " + noun +
           (r.imported == 1 ? "" : "s");
    if (!stock) done += " as records " + std::to_string(r.firstRecord) + " to " + std::to_string(r.lastRecord);
  }
  if (r.updated > 0)
    done += (done.empty() ? std::string(w.check ? "Would update " : "Updated ")
                          : std::string(w.check ? " and update " : " and updated ")) +
            std::to_string(r.updated) + (done.empty() ? std::string(" ") + noun + (r.updated == 1 ? "" : "s") : "");
  if (done.empty())
    std::printf("%s holds no %ss to import.\n", w.file.c_str(), noun);
  else
    std::printf("%s.\n", done.c_str());
  return 0;
}
}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::string& usage) {
  // 1. The words; 2. the files made ready; 3. the CSV read; 4. the import; 5. its report.
  ImportWords w;
  if (!ReadImportWords(args, w, usage)) return 2;
  // A file-size limit makes a write fail (and the import report it) instead of ending the
  // program half-way. What an interrupted run left unfinished is completed or undone before
  // anything is read.
  std::signal(SIGXFSZ, SIG_IGN);
  for (const std::string& line : RecoverJournal().notice)
    std::fprintf(stderr, "quillon: %s\n", line.c_str());
  std::string text;
  if (!ReadImportFile(w.file, text)) return 1;
  const ImportReport r =
      w.what == "stock" ? ImportStockCsv(text, w.check, w.update) : ImportCustomersCsv(text, w.check, w.update);
  return ReportImport(w, r);
}
