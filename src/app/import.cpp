// quillon import customers|stock: checks every row of a CSV (import_check.cpp,
// import_stock.cpp), then stores all of it or none: new customers after the top record, each
// exactly as the record screen stores a new customer, and with --update the stored customers
// the file names by ACCOUNT #.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "app/csvio.h"
#include "app/import_check.h"
#include "console/files.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"

// Writes each piece at its offset through one open of the file, then flushes it. On any
// failure the pieces already written get their old bytes back and the file is cut back to its
// old length, so that no partial record remains.
bool StoreImportWrites(const char* path, const std::vector<ImportWrite>& writes, std::string& reason) {
  int fd = ::open(path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return reason = std::strerror(errno), false;
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = "it is not a regular file";
    return false;
  }
  const off_t before = st.st_size;
  std::vector<std::string> old;
  int err = 0;
  for (const ImportWrite& w : writes) {
    std::string was;
    if (w.offset < before) {
      was.resize(static_cast<size_t>(std::min<int64_t>(before - w.offset, static_cast<int64_t>(w.bytes.size()))));
      if (::pread(fd, was.data(), was.size(), static_cast<off_t>(w.offset)) != static_cast<ssize_t>(was.size())) {
        err = errno ? errno : EIO;
        break;
      }
    }
    old.push_back(was);
    size_t done = 0;
    while (done < w.bytes.size()) {
      ssize_t n = ::pwrite(fd, w.bytes.data() + done, w.bytes.size() - done,
                           static_cast<off_t>(w.offset + static_cast<int64_t>(done)));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        err = n < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (err) break;
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (err) {
    for (size_t k = 0; k < old.size(); ++k)
      if (!old[k].empty()) (void)!::pwrite(fd, old[k].data(), old[k].size(), static_cast<off_t>(writes[k].offset));
    (void)!::ftruncate(fd, before);
    (void)::fsync(fd);
  }
  if (::close(fd) != 0 && !err) err = errno;
  if (err) reason = std::strerror(err);
  return err == 0;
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
  if (!StoreImportWrites(kRecordFile, writes, reason)) {
    report.errors.push_back(std::string(kRecordFile) + ": " + reason + "; nothing was imported");
    return report;
  }
  CustomerDb db;
  (void)ReadTopRecord(db);
  db.top = static_cast<int16_t>(top + count);
  if (count > 0 && !SaveTopRecord(db)) {
    // The records past the old top are not in use while the counters say so: cut them off.
    (void)!::truncate(kRecordFile, static_cast<off_t>(top) * kRecordBytes);
    report.errors.push_back(std::string(kTopRecordFile) + " cannot be written; no customer was added");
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
  // One byte more than the limit tells a file over it from one that fills it exactly: a file
  // over it is refused whole, never cut.
  std::string text, reason;
  if (!ReadWholeFile(file, text, kImportSizeLimit + 1, &reason)) {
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
  for (const std::string& e : r.errors) std::fprintf(stderr, "quillon: %s: %s\n", file.c_str(), e.c_str());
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
