#include "customers/store/dbstartup.h"

#include <algorithm>
#include <climits>

#include <sys/stat.h>

#include "console/files.h"
#include "console/format.h"
#include "console/quoted.h"

namespace {
// The highest record in use (not vacant) among records first..last of record.dta; 0 if none.
// A block that cannot be read stops the count: the fault is noted in db.readFault.
int HighestRecordInUse(CustomerDb& db, int first, int last) {
  constexpr int kBlock = 256;
  int highest = 0;
  for (int r = first; r <= last; r += kBlock) {
    int count = std::min(kBlock, last - r + 1);
    std::string block, reason;
    if (!ReadAt(kRecordFile, static_cast<int64_t>(r - 1) * kRecordBytes,
                static_cast<size_t>(count) * kRecordBytes, block, &reason)) {
      db.readFault.path = kRecordFile;
      db.readFault.reason = reason;
      return highest;
    }
    for (int k = 0; k < count; ++k) {
      size_t off = static_cast<size_t>(k) * kRecordBytes;
      if (off + kRecordBytes > block.size()) break;
      if (!IsVacantRecordBytes(block.substr(off, kRecordBytes))) highest = r + k;
    }
  }
  return highest;
}

// The highest invoice number whose start marker stands in group file g and belongs to its
// group (g to g + 9); 0 when there is none.
int32_t HighestInvoiceInGroup(const std::string& path, long long g) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return 0;
  long long highest = 0;
  for (const std::string& v : ParseQuotedValues(bytes)) {
    if (v.size() < 2 || static_cast<unsigned char>(v[0]) != 0xFF) continue;
    long number = RoundToInteger(NumberValue(v.substr(1)));
    if (number >= g && number <= g + 9 && number > highest) highest = number;
  }
  return static_cast<int32_t>(std::min<long long>(highest, INT32_MAX));
}

// The first number of the group that invoice n is filed in (groups of ten from 1).
long long GroupOf(long long n) { return n - (n - 1) % 10; }

// Invoice numbers are given from this one on, whatever the counter.
constexpr long long kFirstInvoice = 100001;
}  // namespace

int32_t HighestStoredInvoice() { return HighestStoredInvoice(ListFolder(kInvoiceFolder)); }

int32_t HighestStoredInvoice(const FolderListing& invoiceFolder) {
  // ListFolder reads nothing through a link in the folder's place: not a folder of the data
  // folder's own.
  std::vector<long long> groups;
  for (size_t k = 0; k < invoiceFolder.names.size(); ++k) {
    const std::string& name = invoiceFolder.names[k];
    if (name.empty() || name.size() > 10 ||
        !std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      continue;
    if (!ListedRegularFile(kInvoiceFolder, invoiceFolder, k)) continue;
    long long g = std::stoll(name);
    if (g >= 1 && g <= INT32_MAX) groups.push_back(g);
  }
  // Invoices are filed ten to a group in number order, so the highest group that holds a
  // sound start marker holds the highest invoice. The groups are taken highest first from a
  // heap: nearly always the first one taken holds it, and the listing is not sorted.
  std::make_heap(groups.begin(), groups.end());
  while (!groups.empty()) {
    std::pop_heap(groups.begin(), groups.end());
    long long g = groups.back();
    groups.pop_back();
    int32_t n = HighestInvoiceInGroup(std::string(kInvoiceFolder) + "/" + std::to_string(g), g);
    if (n > 0) return n;
  }
  return 0;
}

int32_t HighestInvoiceFromCounter(int32_t counter) {
  int32_t highest = counter;
  for (long long g = GroupOf(std::max<long long>(counter, kFirstInvoice)); g <= INT32_MAX; g += 10) {
    const std::string path = std::string(kInvoiceFolder) + "/" + std::to_string(g);
    struct stat st{};
    // A link or a folder in a group's place holds no invoice, and the walk goes on past it.
    if (::lstat(path.c_str(), &st) != 0) break;
    highest = std::max(highest, HighestInvoiceInGroup(path, g));
  }
  return highest;
}

CounterCheck CheckCounters(CustomerDb& db, const FolderListing* invoiceFolder, InvoiceLook look) {
  CounterCheck check;
  bool stored = ReadTopRecord(db);
  int whole = std::min(WholeRecordsInFile(), kMaxRecords);
  int32_t invoices = stored && look == InvoiceLook::kFromCounter
                         ? HighestInvoiceFromCounter(db.lastInvoice)
                     : invoiceFolder ? HighestStoredInvoice(*invoiceFolder)
                                     : HighestStoredInvoice();
  bool recovered = false;
  if (!stored) {
    // Without its counters the file would look empty and new customers would overwrite
    // record 1 on: the counters come back from record.dta and the invoice files.
    if (whole > 0 || invoices > 0) {
      db.top = static_cast<int16_t>(whole);
      db.lastInvoice = invoices;
      recovered = true;
    }
  } else {
    // toprec.dta is saved just after the record it counts is written, and the invoice
    // counter with the customer record after its invoice is stored: an end in between leaves
    // it one step behind the files.
    if (db.top > whole) {
      db.top = static_cast<int16_t>(whole);
      recovered = true;
    }
    int inUse = db.top < whole ? HighestRecordInUse(db, db.top + 1, whole) : 0;
    if (inUse > db.top) {
      db.top = static_cast<int16_t>(inUse);
      recovered = true;
    }
    if (invoices > db.lastInvoice) {
      db.lastInvoice = invoices;
      recovered = true;
    }
  }
  // Counters worked out from a file that could not be read are not written over good ones.
  if (recovered && !db.readFault) {
    check.recovered = true;
    check.saved = SaveTopRecord(db);
  }
  return check;
}
