// One pass over record.dta in record-number order, for the screens that look at every record
// (search, cross-search, search report, sorts, mailing labels): the file is opened once for
// the walk and closed when the walk ends. Each record is handed out as its raw 768 bytes;
// fields are cut out of the bytes only when the caller asks. The records are looked at where
// the system keeps the file (it is mapped into memory, not copied), so a walk that compares a
// field or two costs less than reading the file; where the file cannot be mapped it is read
// in large blocks.
//
// A record the file does not hold whole (the file ends before it) is handed out blank with
// inFile false, as ReadRecord reads it. A file that cannot be opened or read, or that is
// shorter than it was when the walk began, ends the walk with an error naming the file and
// the reason; such a record is never passed off as a blank or vacant one.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernels/prefetch.h"
#include "customers/store/record.h"

constexpr int kScanBlockRecords = 1365;  // records read at once (just under 1 MiB)

// One record as the walk hands it out. The bytes stay valid until the next record is asked for.
struct ScannedRecord {
  int number = 0;          // record number, from 1
  std::string_view bytes;  // the 768 bytes as stored
  bool inFile = true;      // false: beyond the end of the file, all blanks
};

// The bytes of each record that a walk's caller looks at, [from, to). The walk asks for those
// bytes of the records ahead of it before their turn comes (the rest are read only when the
// caller goes on to them), so that a caller looking at a few fields has them at hand.
struct RecordSpan {
  int from = 0;
  int to = kRecordBytes;
};

// The state of one walk over records first..last. The file stays open from the first block
// read until the walk ends, fails, or the scan is closed or destroyed.
struct RecordScan {
  RecordScan() = default;
  RecordScan(const RecordScan&) = delete;
  RecordScan& operator=(const RecordScan&) = delete;
  ~RecordScan();

  std::string path;        // the record file
  int fd = -1;             // open while blocks are being read
  int next = 1;            // next record to hand out
  int last = 0;            // last record wanted
  int wholeInFile = 0;     // whole records the file held when the walk began
  std::function<bool(int)> wanted;  // when set, blocks holding no wanted record are not read
  std::string block;       // the records of the block read last
  int blockFirst = 0;      // record number of the block's first record (0: none read)
  int blockCount = 0;      // whole records in the block
  std::string error;       // "path: reason" once a read has failed
  // The file mapped into memory: records mapFirst..mapLast from map + mapSkip (null when it is
  // read in blocks instead).
  const char* map = nullptr;
  size_t mapLength = 0;      // bytes mapped, from a page boundary
  size_t mapSkip = 0;        // bytes before record mapFirst in the mapping
  int mapFirst = 0;
  int mapLast = 0;           // the last record mapped
  int mapSlot = -1;          // the guard watching the mapping for a file cut short
  int checkedUpTo = 0;       // records known to be still in the file
  // The memory lines of each record asked for ahead of the walk, and how many records ahead.
  size_t lookFrom = 0, lookTo = kRecordBytes;
  int ahead = 4;
};

// Starts a walk over records first..last (first is raised to 1; nothing when last < first).
// False, with scan.error, when the file cannot be looked at; a missing file is an error as
// soon as a record is wanted. `wanted`, when given, names the records the caller will look
// at: only those are handed out, and blocks holding none of them are not read. `look` names
// the bytes of each record the caller looks at first.
[[nodiscard]] bool OpenRecordScan(RecordScan& scan, int first, int last,
                                  std::function<bool(int)> wanted = {},
                                  const std::string& path = kRecordFile, RecordSpan look = {});
// The next record in order; false at the end of the walk and after a failed read (then
// scan.error is set). The file is closed as soon as the last block has been read.
[[nodiscard]] bool NextRecord(RecordScan& scan, ScannedRecord& out);
// Ends the walk early and closes the file.
void CloseRecordScan(RecordScan& scan);

// Records first..last handed out together, one after another from bytes (kRecordBytes each).
// They stay valid until the next records are asked for.
struct ScannedRun {
  int first = 0;
  int last = -1;
  const char* bytes = nullptr;
  bool inFile = true;  // false: one record beyond the end of the file, all blanks
};
// The next records in order, as many together as are at hand at once (up to a block). The run
// begins with the next wanted record but may hold records that are not wanted: the caller
// skips those itself. False at the end of the walk and after a failed read (scan.error).
[[nodiscard]] bool NextRecordRun(RecordScan& scan, ScannedRun& out);
// Asks for the bytes the walk's caller looks at (its RecordSpan) of the record some way after
// record n, so that they are at hand when its turn comes. NextRecord does it for every record
// it hands out; a caller of NextRecordRun does it for each record of a run. (On a quiet
// machine the processor finds the records by itself; when others use the memory hard, a walk
// that does not ask ahead takes twice as long and more.)
inline void AskAhead(const RecordScan& scan, int n) {
  if (scan.map == nullptr || n < scan.mapFirst || n + scan.ahead > scan.mapLast) return;
  const char* soon = scan.map + scan.mapSkip +
                     static_cast<size_t>(n + scan.ahead - scan.mapFirst) * kRecordBytes;
  for (size_t line = scan.lookFrom; line < scan.lookTo; line += 64) Prefetch(soon + line);
}

// The last record of a run for which AskAhead asks for memory (before the run's first when it
// asks for none), for callers that do its work themselves.
inline int AskableUpTo(const RecordScan& scan, const ScannedRun& run) {
  if (scan.map == nullptr || !run.inFile || run.first < scan.mapFirst) return run.first - 1;
  return run.last < scan.mapLast - scan.ahead ? run.last : scan.mapLast - scan.ahead;
}

// The outcome of a whole walk.
struct ScanResult {
  bool ok = true;
  int visited = 0;    // records handed to the visitor
  bool stopped = false;  // the visitor asked to stop
  std::string error;  // "path: reason" when !ok
};
// Walks records first..last, handing each (each wanted one) to the visitor, which returns
// false to stop the walk there.
[[nodiscard]] ScanResult WalkRecords(int first, int last,
                                     const std::function<bool(const ScannedRecord&)>& visit,
                                     std::function<bool(int)> wanted = {},
                                     const std::string& path = kRecordFile,
                                     RecordSpan look = {});

// The walk's outcome once it has ended or could not start: failed when scan.error says why.
inline ScanResult WalkEnded(const RecordScan& scan, ScanResult result) {
  if (!scan.error.empty()) {
    result.ok = false;
    result.error = scan.error;
  }
  return result;
}

// The same walk a run of records at a time, for visitors called for a great many records:
// visit(number, bytes) is called directly, not through a function object, and the records
// are asked for ahead as NextRecord asks for them.
template <typename Visit>
ScanResult WalkRecordRuns(int first, int last, const Visit& visit,
                          std::function<bool(int)> wanted = {},
                          const std::string& path = kRecordFile, RecordSpan look = {}) {
  ScanResult result;
  RecordScan scan;
  if (OpenRecordScan(scan, first, last, std::move(wanted), path, look)) {
    ScannedRun run;
    while (NextRecordRun(scan, run)) {
      const char* bytes = run.bytes;
      for (int r = run.first; r <= run.last; ++r, bytes += kRecordBytes) {
        if (scan.wanted && !scan.wanted(r)) continue;
        AskAhead(scan, r);
        ++result.visited;
        if (!visit(r, std::string_view(bytes, kRecordBytes))) {
          result.stopped = true;
          return result;
        }
      }
    }
  }
  return WalkEnded(scan, result);
}

// ---- Fields straight from a record's bytes --------------------------------------------------
// Field n (1-40) exactly as stored, at its full width (the bytes must be a whole record).
std::string_view RawField(std::string_view bytes, int n);
// Field n as ReadRecord gives it: full width, fields 1-20 upper-cased.
std::string FieldText(std::string_view bytes, int n);
// The whole record as ReadRecord gives it.
CustomerRecord UnpackScanned(const ScannedRecord& rec);

// Reads one record's 768 bytes (open, read, close). False, with the reason in error, when the
// file cannot be read; a record beyond the end of the file gives blanks and inFile false.
[[nodiscard]] bool ReadRecordBytes(int n, std::string& bytes, bool& inFile, std::string& error,
                                   const std::string& path = kRecordFile);
