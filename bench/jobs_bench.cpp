// The whole-file jobs end to end, each driven through its real screens on the scripted terminal
// (keys typed when the screen waits for one, the printer a file, the sound off, the display's
// refresh period as a real screen has it) on generated bases of 1 000, 8 000 and 32 767 records,
// and timed side by side in the same iteration with its floor: one sequential read of each file
// the job reads and one write of as many bytes as the job writes (with a flush for each commit
// where the job commits), through one reused 1 MiB buffer. The files are in the page cache as a
// job meets them straight after the one before; the processor's caches are left as they are.
// Each benchmark gives the median ratio of its iterations (the goal: at most 2, at most 3 for
// the CSV commands) and the job's own median time and processor time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/csvio.h"
#include "app/genbase.h"
#include "app/mainmenu.h"
#include "app/menu.h"
#include "app/program.h"
#include "app/settingsfiles.h"
#include "app/startup.h"
#include "console/files.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/scripted_terminal.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "stock/screens/inventory.h"
#include "stock/store/stockindex.h"

namespace {
namespace fs = std::filesystem;

constexpr size_t kFloorBlock = 1 << 20;

enum Job {
  kLookUpNoMatch,
  kNameSearch,
  kAllFieldsSearch,
  kMailingLabels,
  kBatchStatements,
  kOpenBase,
  kSortedReport,
  kBatchPayment,
  kCostAnalysis,
  kAllItemsReport,
  kManagementReport,
  kLedgerListing,
  kExportInvoices,
  kExportLedger,
  kImportCustomers,
  kJobCount
};

const char* const kJobNames[kJobCount] = {
    "look-up, no match",         "NAME search",          "ALL FIELDS search",
    "mailing labels",            "batch statements",     "open base",
    "sort + sorted report",      "batch payment",        "inventory cost analysis",
    "all-items inventory",       "management report",    "ledger listing",
    "CSV export invoices",       "CSV export ledger",    "CSV import customers"};

std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) bytes.clear();
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A generated base of one size, made once for the run in a temporary folder.
struct Base {
  fs::path folder, importFolder;
  GenBaseSummary summary;
  std::vector<std::string> groupFiles;   // every group file
  std::vector<std::string> batchGroups;  // the group files of the batch account's invoices
  std::vector<std::string> batchInvoiceGroups;  // the group file of each of its invoices
  std::string customersCsv;              // the export of the customers, for the import
  // What the jobs that change the base change, put back after each of them.
  std::map<std::string, std::string> kept;

  explicit Base(int records) {
    folder = fs::temp_directory_path() /
             ("quillon-bench-jobs-" + std::to_string(getpid()) + "-" + std::to_string(records));
    importFolder = folder.string() + "-import";
    fs::remove_all(folder);
    fs::remove_all(importFolder);
    GenBaseOptions options;
    options.records = records;
    summary = MakeGeneratedBase(folder.string(), options);
    if (!summary.ok) std::abort();
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    for (const auto& e : fs::directory_iterator(kInvoiceFolderName))
      groupFiles.push_back(e.path().string());
    std::sort(groupFiles.begin(), groupFiles.end());
    std::set<std::string> batch;
    for (int n = 1; n <= records; ++n) {
      CustomerRecord rec;
      if (!ReadRecordInto(n, rec)) std::abort();
      if (TrimRight(Field(rec, 2)) != GenBaseOptions{}.batchAccount) continue;
      for (int s = 1; s <= kInvoiceSlots; ++s)
        if (!IsSlotVacant(rec, s)) {
          batchInvoiceGroups.push_back(
              GroupFilePath(static_cast<int32_t>(NumberValue(GetInvoiceSlot(rec, s).number))));
          batch.insert(batchInvoiceGroups.back());
        }
    }
    batchGroups.assign(batch.begin(), batch.end());
    // The customers to import: as many as the base's, each account number its own (an import
    // takes no account number twice), exported from a base without the batch account.
    {
      fs::path source = folder.string() + "-customers";
      fs::remove_all(source);
      GenBaseOptions plain;
      plain.records = records;
      plain.batchInvoices = 0;
      if (!MakeGeneratedBase(source.string(), plain).ok) std::abort();
      fs::current_path(source);
      std::string error;
      if (!CustomersCsv(customersCsv, error)) std::abort();
      fs::current_path(folder);
      fs::remove_all(source);
    }
    WriteAll((folder / "customers.csv").string(), customersCsv);
    for (const std::string& f : batchGroups) kept[f] = ReadAll(f);
    for (const char* f : {kRecordFile, kTopRecordFile, kIndexFile, "0195.dat"}) kept[f] = ReadAll(f);
    fs::current_path(previous);
  }
  ~Base() {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove_all(importFolder, ec);
  }
  // Puts back what a job changed (in the base's folder).
  void PutBack() {
    for (const auto& [path, bytes] : kept) WriteAll(path, bytes);
    std::error_code ec;
    fs::remove("Credit.act", ec);
  }
};

Base& BaseOf(int records) {
  static std::map<int, std::unique_ptr<Base>> bases;
  auto& b = bases[records];
  if (!b) b = std::make_unique<Base>(records);
  return *b;
}

// The program on the scripted terminal with the sound off, before start-up has read anything.
std::unique_ptr<Program> BareProgram(ScriptedTerminal& term) {
  auto prog = std::make_unique<Program>();
  Console& c = prog->con;
  SetTerminal(c, &term);
  c.clock.virtualTime = true;
  c.clock.virtualSeconds = 10 * 3600;
  SetSoundOn(c, false);
  term.mouse = false;
  term.keysOnlyWhenWaited = true;
  term.frameSeconds = 1.0 / 60;
  return prog;
}

// The program as start-up leaves it for the base in the current folder.
std::unique_ptr<Program> LoadedProgram(ScriptedTerminal& term) {
  std::unique_ptr<Program> prog = BareProgram(term);
  LoadSecurityCodeFile(*prog);
  LoadPageSizeFile(*prog);
  LoadClosingRemarkFile(*prog);
  LoadCompanyHeaderFile(*prog);
  LoadTaxRateFile(*prog);
  SizeCustomerTables(prog->db, kStockCapacity);
  ReadTopRecord(prog->db);
  LoadIndexFile(prog->db);
  (void)BuildStockIndex(prog->stock, "");
  prog->customerBaseLoaded = true;
  return prog;
}

// What a job reads and writes, for its floor.
struct FloorWork {
  std::vector<std::string> reads;
  size_t writeBytes = 0;
  int flushes = 0;  // commits, each ending in one flush
};

// The floor's one buffer, on a page boundary: the kernel copies into memory at the start of a
// cache line fastest, and a block from the heap lies wherever its header puts it (16 bytes past
// a page for one of this size), which would make the floor slower by chance of the allocator.
struct FloorBuffer {
  FloorBuffer() : bytes(kFloorBlock + 4096) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(bytes.data());
    start = bytes.data() + ((4096 - at % 4096) % 4096);
  }
  char* data() { return start; }
  size_t size() const { return kFloorBlock; }
  std::vector<char> bytes;
  char* start = nullptr;
};

// The floor: each file read front to back, then the bytes written (split over the commits,
// each flushed), all through the one buffer.
bool RunFloor(const FloorWork& w, FloorBuffer& buf, const std::string& scratch) {
  for (const std::string& path : w.reads) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    while (::read(fd, buf.data(), buf.size()) > 0) benchmark::DoNotOptimize(buf.data());
    ::close(fd);
  }
  int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  int parts = std::max(w.flushes, 1);
  size_t left = w.writeBytes;
  for (int p = 0; p < parts; ++p) {
    size_t part = p + 1 == parts ? left : w.writeBytes / static_cast<size_t>(parts);
    left -= part;
    while (part > 0) {
      size_t n = std::min(part, buf.size());
      if (::write(fd, buf.data(), n) != static_cast<ssize_t>(n)) return false;
      part -= n;
    }
    if (w.flushes > 0) ::fdatasync(fd);
  }
  ::close(fd);
  return true;
}

int64_t SizeOr0(const std::string& path) { return std::max<int64_t>(FileSize(path), 0); }

// The program a job starts from: open on the base, as the user has it when they choose the
// job from its menu (the open base job starts before start-up). Made before the job's clock
// starts, since the user does not wait for it each time; the open base job times start-up.
struct JobDesk {
  ScriptedTerminal term;
  std::unique_ptr<Program> prog;
};

void PrepareJob(Job job, JobDesk& desk) {
  std::error_code ec;
  fs::remove("printer.out", ec);
  desk.prog = job == kOpenBase ? BareProgram(desk.term) : LoadedProgram(desk.term);
}

// The base as it was before a job that changes it, put back after the job's clock stops.
void AfterJob(Job job, Base& base) {
  if (job == kBatchPayment) base.PutBack();
  if (job == kOpenBase) WriteAll(kIndexFile, base.kept[kIndexFile]);  // start-up takes it away
}

// The import goes into an empty folder of its own, made afresh before each run.
void PrepareImportFolder(const Base& base) {
  std::error_code ec;
  fs::remove_all(base.importFolder, ec);
  fs::create_directories(base.importFolder);
}

// Runs a job once in the current folder (the base's) from its prepared desk: returns false
// when it did not get through its screens as scripted; `written` gets the bytes it wrote.
bool RunJob(Job job, Base& base, JobDesk& desk, size_t& written) {
  const std::string printer = "printer.out";
  std::error_code ec;
  ScriptedTerminal& term = desk.term;
  Program& p = *desk.prog;
  bool returned = true;
  auto run = [&](const std::function<void()>& body) {
    try {
      body();
    } catch (const ScriptEnded&) {
      returned = false;
    }
  };
  written = 0;
  std::string usage;
  switch (job) {
    case kLookUpNoMatch:
      term.Type("SMZZZZ").Key(Key::Enter);
      run([&] { DispatchMenu(p, kColLookUp, 1); });
      return !returned && term.script.empty() && p.db.current == 0;
    case kNameSearch:
    case kAllFieldsSearch:
      term.Key(' ').Type(job == kNameSearch ? "JOHN 1" : "217-555-1234").Key(Key::Enter);
      run([&] { DispatchMenu(p, kColSearch, job == kNameSearch ? 3 : 22); });
      return !returned && term.script.empty() && p.search.choice == (job == kNameSearch ? 3 : 22);
    case kMailingLabels:
      std::fill(p.db.matchFlags.begin(), p.db.matchFlags.end(), -1);
      term.Type("d").Type("n").Key(' ');
      run([&] { DispatchMenu(p, kColUtils, 2); });
      written = static_cast<size_t>(SizeOr0(printer));
      return term.script.empty() && written > 0;
    case kBatchStatements:
      term.Type("05-01-95").Key(Key::Enter).Key(Key::Enter);
      run([&] { DispatchMenu(p, kColReports, 2); });
      written = static_cast<size_t>(SizeOr0(printer));
      return !returned && term.script.empty() && written > 0;
    case kOpenBase: {
      for (int i = 0; i < 8; ++i) term.Key(Key::Enter);
      run([&] { (void)RunStartup(p); });
      bool ok = p.customerBaseLoaded && p.db.top == base.summary.records &&
                p.stock.count == base.summary.stockItems;
      return ok;
    }
    case kSortedReport:
      term.Type("2").Type("D").Type("H").Type("D");
      run([&] { DispatchMenu(p, kColSorts, 3); });
      written = static_cast<size_t>(SizeOr0(printer));
      return !returned && term.script.empty() && written > 0;
    case kBatchPayment: {
      const int64_t monthBefore = SizeOr0("0195.dat");
      term.Key(Key::Enter).Type("01-20-95").Key(Key::Enter).Type(GenBaseOptions{}.batchAccount);
      term.Key(Key::Enter).Type(PlainDecimalText(base.summary.batchBalance)).Key(Key::Enter);
      term.Type("CK 1234").Key(Key::Enter).Key(Key::Enter).Key('n');
      run([&] { DispatchMenu(p, kColAccts, 3); });
      // Every invoice paid has its group file written again, its record and its entry.
      for (const std::string& f : base.batchInvoiceGroups) written += static_cast<size_t>(SizeOr0(f));
      written += static_cast<size_t>(base.summary.batchRecords) * kRecordBytes;
      written += static_cast<size_t>(SizeOr0("0195.dat") - monthBefore + SizeOr0(printer));
      return returned && term.script.empty() && SizeOr0("0195.dat") > monthBefore;
    }
    case kCostAnalysis:
    case kAllItemsReport:
      term.Type("x").Type(job == kCostAnalysis ? "c" : "a");
      run([&] { RunInventory(StockDesk{p.con, p.stock, p.settings, ""}, kInventoryPrint); });
      written = static_cast<size_t>(SizeOr0(printer));
      return !returned && term.script.empty() && written > 0;
    case kManagementReport:
      term.Key(Key::Enter);
      run([&] { DispatchMenu(p, kColReports, 1); });
      return !returned && term.script.empty();
    case kLedgerListing:
      term.Key(Key::Enter).Key('A').Key('A').Type(base.summary.month).Key(Key::Enter).Key(Key::Enter);
      run([&] { DispatchMenu(p, kColAccts, 2); });
      return !returned && term.script.empty();
    case kExportInvoices:
    case kExportLedger: {
      const std::string out = "export.csv";
      int status = RunExportCommand({job == kExportInvoices ? "invoices" : "ledger", "-o", out},
                                    usage);
      written = static_cast<size_t>(SizeOr0(out));
      return status == 0 && written > 0;
    }
    case kImportCustomers: {
      fs::path previous = fs::current_path();
      fs::current_path(base.importFolder);
      int status = RunImportCommand({"customers", (base.folder / "customers.csv").string()}, usage);
      written = static_cast<size_t>(SizeOr0(kRecordFile) + SizeOr0(kIndexFile) +
                                    SizeOr0(kTopRecordFile));
      bool ok = status == 0 && SizeOr0(kRecordFile) ==
                                   static_cast<int64_t>(base.summary.records) * kRecordBytes;
      fs::current_path(previous);
      return ok;
    }
    case kJobCount:
      break;
  }
  return false;
}

FloorWork FloorOf(Job job, const Base& base, size_t written) {
  FloorWork w;
  w.writeBytes = written;
  auto records = [&] { w.reads.push_back(kRecordFile); };
  switch (job) {
    case kOpenBase:
      w.reads = {"cohead.dta", "pagesize.dat", "colordef.dat", "taxdef.dat", "closing.dat",
                 "dontread.dta", kTopRecordFile, kIndexFile, kStockFile};
      break;
    case kBatchPayment:
      records();
      w.reads.insert(w.reads.end(), base.batchGroups.begin(), base.batchGroups.end());
      w.flushes = GenBaseOptions{}.batchInvoices;
      break;
    case kCostAnalysis:
    case kAllItemsReport:
      w.reads = {kStockFile};
      break;
    case kLedgerListing:
      w.reads = {base.summary.monthFile};
      break;
    case kExportInvoices:
      records();
      w.reads.insert(w.reads.end(), base.groupFiles.begin(), base.groupFiles.end());
      break;
    case kExportLedger:
      w.reads = {"0195.dat", "1194.dat", "1294.dat"};
      break;
    case kImportCustomers:
      w.reads = {(base.folder / "customers.csv").string()};
      w.flushes = 1;  // the import is one unit of the journal: one commit
      break;
    default:
      records();
      break;
  }
  return w;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_JobBesideItsFloor(benchmark::State& state) {
  const Job job = static_cast<Job>(state.range(0));
  const int records = static_cast<int>(state.range(1));
  Base& base = BaseOf(records);
  fs::path previous = fs::current_path();
  fs::current_path(base.folder);
  ::setenv("QUILLON_PRINTER", (base.folder / "printer.out").string().c_str(), 1);
  ::setenv("QUILLON_SOUND", "off", 1);
  state.SetLabel(kJobNames[job]);
  FloorBuffer buf;
  const std::string scratch = (base.folder / "floor.out").string();
  // Once beforehand: the bytes the job writes, and the files in the cache as a job meets them.
  size_t written = 0;
  {
    JobDesk first;
    PrepareJob(job, first);
    if (job == kImportCustomers) PrepareImportFolder(base);
    if (!RunJob(job, base, first, written)) state.SkipWithError("the job did not run as scripted");
    AfterJob(job, base);
  }
  using Timer = std::chrono::steady_clock;
  std::vector<double> ratios, jobMs, cpuMs, floorMs;
  for (auto _ : state) {
    FloorWork w = FloorOf(job, base, written);
    JobDesk desk;
    PrepareJob(job, desk);
    if (job == kImportCustomers) PrepareImportFolder(base);
    Timer::time_point start = Timer::now();
    if (!RunFloor(w, buf, scratch)) state.SkipWithError("the floor could not read or write");
    Timer::time_point floorDone = Timer::now();
    double cpu = CpuSeconds();
    if (!RunJob(job, base, desk, written)) state.SkipWithError("the job did not run as scripted");
    double cpuDone = CpuSeconds();
    Timer::time_point done = Timer::now();
    AfterJob(job, base);
    double f = std::chrono::duration<double, std::milli>(floorDone - start).count();
    double j = std::chrono::duration<double, std::milli>(done - floorDone).count();
    floorMs.push_back(f);
    jobMs.push_back(j);
    cpuMs.push_back((cpuDone - cpu) * 1000);
    ratios.push_back(f > 0 ? j / f : 0);
  }
  ::unsetenv("QUILLON_PRINTER");
  ::unsetenv("QUILLON_SOUND");
  fs::current_path(previous);
  state.counters["floor_ms"] = Median(floorMs);
  state.counters["job_ms"] = Median(jobMs);
  state.counters["job_cpu_ms"] = Median(cpuMs);
  state.counters["ratio"] = Median(ratios);
}
// QUILLON_JOB_ITERATIONS sets the iterations (5 unless set), for a profile of one job.
int JobIterations() {
  const char* v = std::getenv("QUILLON_JOB_ITERATIONS");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 5;
}
BENCHMARK(BM_JobBesideItsFloor)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kJobCount - 1, 1), {1000, 8000, 32767}})
    ->ArgNames({"job", "records"})
    ->Iterations(JobIterations())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace
