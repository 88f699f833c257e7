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

ImportReport ImportCustomersCsv(const std::string& csvText, bool checkOnly, bool update) {
  ImportReport report;
  ImportProblems problems;
  CustomerImportPlan plan = PlanCustomerImport(csvText, update, problems);
  if (!problems.empty()) {
    report.errors = problems.Lines();
    return report;
  }
  const int top = plan.top;
  const int count = plan.added;
  report.imported = count;
  report.updated = static_cast<int>(plan.updates.size());
  report.firstRecord = count > 0 ? top + 1 : 0;
  report.lastRecord = count > 0 ? top + count : 0;
  if (checkOnly || (count == 0 && plan.updates.empty())) {
    report.ok = true;
    return report;
  }
  std::vector<ImportWrite> writes;
  for (const auto& [number, bytes] : plan.updates)
    writes.push_back({static_cast<int64_t>(number - 1) * kRecordBytes, bytes});
  if (count > 0) writes.push_back({static_cast<int64_t>(top) * kRecordBytes, plan.appended});
  std::string reason;
  // The records and the counters are one unit of the journal, undone by the next start when
  // the import is cut off anywhere before it has said it is done: nothing of it stays, and
  // running it again imports each customer once.
  const int customers = count + report.updated;
  JournalUnit unit("import of " + std::to_string(customers) + (customers == 1 ? " customer" : " customers"));
  UndoJournalUnitAtStart();
  if (!StoreImportWrites(kRecordFile, writes, reason)) {
    report.errors.push_back(std::string(kRecordFile) + ": " + reason);
    return report;
  }
  CustomerDb db;
  (void)ReadTopRecord(db);
  db.top = static_cast<int16_t>(top + count);
  if (count > 0) {
    if (StoreResult saved = SaveTopRecord(db); !saved) {
      report.errors.push_back(saved.path + ": " + saved.reason);
      return report;
    }
  }
  JournalResult done = unit.Commit();
  if (done) done = MakeImportLasting();
  if (!done) {
    report.errors.push_back(done.path + ": " + done.reason + (done.atNextStart ? kUndoneAtStart : ""));
    return report;
  }
  // The saved name index no longer covers the file: the next start rebuilds it.
  if (FileExists(kIndexFile)) (void)RemoveFile(kIndexFile);
  report.ok = true;
  return report;
}

int RunImportCommand(const std::vector<std::string>& args, std::string& usage) {
  const char* const kUsage = "import takes: customers|stock FILE.csv [--check] [--update]";
  std::string what, file;
  bool check = false, update = false;
  for (const std::string& a : args) {
    if (a == "--check" || a == "-n" || a == "--dry-run") {
      check = true;
    } else if (a == "--update") {
      update = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage = "unrecognized option '" + a + "'", 2;
    } else if (what.empty()) {
      what = a;
    } else if (file.empty()) {
      file = a;
    } else {
      return usage = kUsage, 2;
    }
  }
  if ((what != "customers" && what != "stock") || file.empty()) return usage = kUsage, 2;
  // A file-size limit makes a write fail (and the import report it) instead of ending the
  // program half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  // What an interrupted run left unfinished is completed or undone before anything is read.
  for (const std::string& line : RecoverJournal().notice)
    std::fprintf(stderr, "quillon: %s\n", line.c_str());
  // One byte more than the limit tells a file over it from one that fills it exactly: a file
  // over it is refused whole, never cut. The CSV is the user's own file, read through a link.
  std::string text, reason;
  if (!ReadNamedFile(file, text, kImportSizeLimit + 1, &reason)) {
    std::fprintf(stderr, "quillon: cannot read %s: %s\n", file.c_str(), reason.c_str());
    return 1;
  }
  if (text.size() > kImportSizeLimit) {
    std::fprintf(stderr, "quillon: %s is larger than %zu MiB, the most an import reads; nothing was imported\n",
                 file.c_str(), kImportSizeLimit >> 20);
    return 1;
  }
  const bool stock = what == "stock";
  ImportReport r = stock ? ImportStockCsv(text, check, update) : ImportCustomersCsv(text, check, update);
  // One line per problem, as the problem reads ("line 3, column 2 (NAME): ..."), then the
  // closing line once.
  for (const std::string& e : r.errors) std::fprintf(stderr, "quillon: %s\n", e.c_str());
  if (!r.ok) {
    std::fprintf(stderr, "quillon: nothing was imported\n");
    return 1;
  }
  const char* noun = stock ? "stock item" : "customer";
  std::string done;
  if (r.imported > 0) {
    done = std::string(check ? "Would import " : "Imported ") + std::to_string(r.imported) + " " + noun +
           (r.imported == 1 ? "" : "s");
    if (!stock) done += " as records " + std::to_string(r.firstRecord) + " to " + std::to_string(r.lastRecord);
  }
  if (r.updated > 0)
    done += (done.empty() ? std::string(check ? "Would update " : "Updated ")
                          : std::string(check ? " and update " : " and updated ")) +
            std::to_string(r.updated) + (done.empty() ? std::string(" ") + noun + (r.updated == 1 ? "" : "s") : "");
  if (done.empty())
    std::printf("%s holds no %ss to import.\n", file.c_str(), noun);
  else
    std::printf("%s.\n", done.c_str());
  return 0;
}
