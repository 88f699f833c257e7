// One pass over record.dta in record-number order, for the screens that look at every record
// (search, cross-search, search report, sorts, mailing labels, statements): the file is opened
// once for the walk, read in whole blocks of records, and closed when the walk ends. Each
// record is handed out as its raw 768 bytes; fields are cut out of the bytes only when the
// caller asks.
//
// A record the file does not hold whole (the file ends before it) is handed out blank with
// inFile false, as ReadRecord reads it. A file that cannot be opened or read, or that is
// shorter than it was when the walk began, ends the walk with an error naming the file and
// the reason; such a record is never passed off as a blank or vacant one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "customers/store/record.h"

constexpr int kScanBlockRecords = 1365;  // records read at once (just under 1 MiB)

// One record as the walk hands it out. The bytes stay valid until the next record is asked for.
struct ScannedRecord {
  int number = 0;          // record number, from 1
  std::string_view bytes;  // the 768 bytes as stored
  bool inFile = true;      // false: beyond the end of the file, all blanks
};

// Records first..last handed out together, one after another from bytes (kRecordBytes each).
// They stay valid until the next records are asked for.
struct ScannedRun {
  int first = 0;
  int last = -1;
  const char* bytes = nullptr;
  bool inFile = true;  // false: one record beyond the end of the file, all blanks
};

// One walk over records first..last. What it holds (the open file, the block read last, where
// it stands) is the record store's own: a walk is used only through the procedures below.
struct RecordScanState;
class RecordScan {
 public:
  RecordScan();
  ~RecordScan();  // closes the file if the walk is still open
  RecordScan(const RecordScan&) = delete;
  RecordScan& operator=(const RecordScan&) = delete;

 private:
  std::unique_ptr<RecordScanState> state_;
  friend RecordScanState& StateOf(const RecordScan& scan);
};

// Starts a walk over records first..last (first is raised to 1; nothing when last < first).
// False, with the error, when the file cannot be looked at; a missing file is an error as
// soon as a record is wanted. `wanted`, when given, names the records the caller will look
// at: only those are handed out, and blocks holding none of them are not read.
[[nodiscard]] bool OpenRecordScan(RecordScan& scan, int first, int last,
                                  std::function<bool(int)> wanted = {},
                                  const std::string& path = kRecordFile);
// The next record in order; false at the end of the walk and after a failed read (then
// RecordScanError says why). The file is closed as soon as the last block has been read.
[[nodiscard]] bool NextRecord(RecordScan& scan, ScannedRecord& out);
// The next records in order, as many together as the block read holds (up to a block). The
// run begins with the next wanted record but may hold records that are not wanted: the caller
// skips those itself. False at the end of the walk and after a failed read.
[[nodiscard]] bool NextRecordRun(RecordScan& scan, ScannedRun& out);
// Ends the walk early and closes the file.
void CloseRecordScan(RecordScan& scan);
// "path: reason" once the walk has failed; empty while it has not.
const std::string& RecordScanError(const RecordScan& scan);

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
                                     const std::string& path = kRecordFile);

// The walk's outcome once it has ended or could not start: failed when the walk says why.
inline ScanResult WalkEnded(const RecordScan& scan, ScanResult result) {
  if (!RecordScanError(scan).empty()) {
    result.ok = false;
    result.error = RecordScanError(scan);
  }
  return result;
}

// The same walk a run of records at a time, for visitors called for a great many records:
// visit(number, bytes) is called directly, not through a function object.
template <typename Visit>
ScanResult WalkRecordRuns(int first, int last, const Visit& visit,
                          const std::function<bool(int)>& wanted = {},
                          const std::string& path = kRecordFile) {
  ScanResult result;
  RecordScan scan;
  if (OpenRecordScan(scan, first, last, wanted, path)) {
    ScannedRun run;
    while (NextRecordRun(scan, run)) {
      const char* bytes = run.bytes;
      for (int r = run.first; r <= run.last; ++r, bytes += kRecordBytes) {
        if (wanted && !wanted(r)) continue;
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
