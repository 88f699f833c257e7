#include "customers/store/recordscan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "console/format.h"
#include "customers/store/custdb.h"
#include "support/harness.h"

namespace {
// Record n of a test file: NAME "name n" in lower case, an invoice number in slot A.
CustomerRecord Numbered(int n) {
  CustomerRecord rec;
  Field(rec, 2) = std::to_string(32000 + n);
  Field(rec, 3) = "name " + std::to_string(n);
  Field(rec, 21) = "abc" + std::to_string(n);
  return rec;
}

std::string FileOf(int count) {
  std::string file;
  for (int n = 1; n <= count; ++n) file += PackRecord(Numbered(n));
  return file;
}

struct Seen {
  int number;
  std::string bytes;
  bool inFile;
};

ScanResult Collect(int first, int last, std::vector<Seen>& seen,
                   std::function<bool(int)> wanted = {}) {
  return WalkRecords(
      first, last,
      [&](const ScannedRecord& r) {
        seen.push_back({r.number, std::string(r.bytes), r.inFile});
        return true;
      },
      std::move(wanted));
}
}  // namespace

// Across several blocks the walk hands out every record once, in order, byte for byte.
TEST(RecordScan, HandsOutEveryRecordInOrderAcrossBlocks) {
  TempFolder tmp;
  const int count = 2 * kScanBlockRecords + 7;
  std::string file = FileOf(count);
  tmp.Write("record.dta", file);
  std::vector<Seen> seen;
  ScanResult r = Collect(1, count, seen);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(seen.size(), static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) {
    const Seen& s = seen[static_cast<size_t>(n - 1)];
    ASSERT_EQ(s.number, n);
    ASSERT_TRUE(s.inFile);
    ASSERT_EQ(s.bytes, file.substr(static_cast<size_t>(n - 1) * kRecordBytes, kRecordBytes));
  }
}

// Records past the end of the file read blank, as ReadRecord reads them; a partial record at
// the end is not whole and counts as past the end.
TEST(RecordScan, RecordsPastTheEndAreBlankAndSaySo) {
  TempFolder tmp;
  tmp.Write("record.dta", FileOf(3) + "partial");
  std::vector<Seen> seen;
  ScanResult r = Collect(2, 5, seen);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].number, 2);
  EXPECT_TRUE(seen[1].inFile);
  EXPECT_FALSE(seen[2].inFile);
  EXPECT_EQ(seen[2].number, 4);
  EXPECT_EQ(seen[2].bytes, std::string(kRecordBytes, ' '));
  EXPECT_FALSE(seen[3].inFile);
}

// A file that cannot be read is an error naming it, never a run of blank or vacant records.
TEST(RecordScan, UnreadableFileIsAnErrorNotVacantRecords) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> make;
  } cases[] = {
      {"missing", [](const TempFolder&) {}},
      {"a folder", [](const TempFolder& t) { std::filesystem::create_directory(t.path() / "record.dta"); }},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    c.make(tmp);
    std::vector<Seen> seen;
    ScanResult r = Collect(1, 3, seen);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(seen.empty()) << c.what;
    EXPECT_EQ(r.error.rfind("record.dta: ", 0), 0u) << c.what << ": " << r.error;
  }
  // Nothing wanted: nothing to read, so nothing fails.
  TempFolder tmp;
  std::vector<Seen> seen;
  EXPECT_TRUE(Collect(1, 0, seen).ok);
}

// The file cut short while the walk is under way: the records it lost are an error.
TEST(RecordScan, FileCutShortDuringTheWalkIsAnError) {
  TempFolder tmp;
  const int count = kScanBlockRecords + 10;
  tmp.Write("record.dta", FileOf(count));
  int handed = 0;
  ScanResult r = WalkRecords(1, count, [&](const ScannedRecord& rec) {
    ++handed;
    if (rec.number == 1) std::filesystem::resize_file(tmp.path() / "record.dta", kRecordBytes * 5);
    return true;
  });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(handed, kScanBlockRecords);  // the first block was read whole before the cut
  EXPECT_NE(r.error.find("record.dta"), std::string::npos) << r.error;
}

// The file cut to nothing while the walk looks at every byte of its records: the records
// handed out stay whole, the records lost end the walk with the error, and the next walk
// finds the file as it is now.
TEST(RecordScan, RecordsLostWhileLookedAtEndTheWalkWithAnError) {
  TempFolder tmp;
  const int count = kScanBlockRecords + 200;
  tmp.Write("record.dta", FileOf(count));
  int handed = 0;
  unsigned sum = 0;
  ScanResult r = WalkRecords(1, count, [&](const ScannedRecord& rec) {
    ++handed;
    for (char ch : rec.bytes) sum += static_cast<unsigned char>(ch);  // every byte looked at
    if (rec.number == 1) std::filesystem::resize_file(tmp.path() / "record.dta", 0);
    return true;
  });
  EXPECT_FALSE(r.ok);
  EXPECT_LT(handed, count);
  EXPECT_NE(r.error.find("record.dta"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("shorter"), std::string::npos) << r.error;
  EXPECT_GT(sum, 0u);
  // The next walk finds the file as it is now.
  std::vector<Seen> seen;
  EXPECT_TRUE(Collect(1, count, seen).ok);
  EXPECT_TRUE(seen.empty() || !seen.front().inFile);
}

// Only the wanted records are handed out; the visitor can stop the walk.
TEST(RecordScan, WantedRecordsAndStopping) {
  TempFolder tmp;
  const int count = 3 * kScanBlockRecords;
  std::string file = FileOf(count);
  tmp.Write("record.dta", file);
  std::vector<int> want = {3, kScanBlockRecords * 2 + 5, count};
  std::vector<Seen> seen;
  ScanResult r = Collect(1, count, seen, [&](int n) {
    return std::find(want.begin(), want.end(), n) != want.end();
  });
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].number, want[i]);
    EXPECT_EQ(seen[i].bytes,
              file.substr(static_cast<size_t>(want[i] - 1) * kRecordBytes, kRecordBytes));
  }

  int handed = 0;
  ScanResult stopped = WalkRecords(1, count, [&](const ScannedRecord& rec) {
    ++handed;
    return rec.number < 4;
  });
  EXPECT_TRUE(stopped.ok);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(handed, 4);
}

// Fields cut from the raw bytes are those ReadRecord gives: 1-20 upper-cased, 21-40 as stored.
TEST(RecordScan, FieldsFromTheBytesMatchReadRecord) {
  Harness h;
  h.folder.Write("record.dta", FileOf(2));
  CustomerRecord viaRead;
  ReadRecordInto(2, viaRead);
  ScanResult r = WalkRecords(2, 2, [&](const ScannedRecord& rec) {
    EXPECT_EQ(RawField(rec.bytes, 3), PadRight("name 2", 19));
    EXPECT_EQ(FieldText(rec.bytes, 3), PadRight("NAME 2", 19));
    EXPECT_EQ(FieldText(rec.bytes, 21), "abc2  ");
    CustomerRecord unpacked = UnpackScanned(rec);
    EXPECT_EQ(unpacked.set1, viaRead.set1);
    EXPECT_EQ(unpacked.set2, viaRead.set2);
    return true;
  });
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.visited, 1);

  std::string bytes, error;
  bool inFile = false;
  ASSERT_TRUE(ReadRecordBytes(2, bytes, inFile, error));
  EXPECT_TRUE(inFile);
  EXPECT_EQ(bytes, PackRecord(Numbered(2)));
  ASSERT_TRUE(ReadRecordBytes(9, bytes, inFile, error));
  EXPECT_FALSE(inFile);
  EXPECT_EQ(bytes, std::string(kRecordBytes, ' '));
  std::filesystem::remove(h.folder.path() / "record.dta");
  EXPECT_FALSE(ReadRecordBytes(1, bytes, inFile, error));
  EXPECT_EQ(error.rfind("record.dta: ", 0), 0u);
}

// A record.dta that is not a plain file (a pipe) is refused at once, never waited on.
TEST(RecordScan, NotAPlainFileIsRefused) {
  TempFolder tmp;
  ASSERT_EQ(::mkfifo((tmp.path() / "record.dta").c_str(), 0644), 0);
  std::vector<Seen> seen;
  ScanResult r = Collect(1, 2, seen);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "record.dta: not a regular file");
  std::string bytes, error;
  bool inFile = true;
  EXPECT_FALSE(ReadRecordBytes(1, bytes, inFile, error));
}

namespace {
// The records of a walk handed out in runs, the unwanted ones skipped as a caller would.
ScanResult CollectInRuns(RecordScan& scan, std::vector<Seen>& seen,
                         const std::function<bool(int)>& wanted) {
  ScanResult result;
  ScannedRun run;
  while (NextRecordRun(scan, run)) {
    EXPECT_LE(run.first, run.last);
    EXPECT_TRUE(run.inFile || run.first == run.last);
    for (int n = run.first; n <= run.last; ++n) {
      if (wanted && !wanted(n)) continue;
      seen.push_back({n,
                      std::string(run.bytes + static_cast<size_t>(n - run.first) * kRecordBytes,
                                  kRecordBytes),
                      run.inFile});
    }
  }
  result.error = RecordScanError(scan);
  result.ok = result.error.empty();
  return result;
}
}  // namespace

// Runs of records give the same records as the walk one at a time, alone and with other walks
// of the same file open at once; records past the end come blank, one at a time.
TEST(RecordScan, RunsHandOutWhatTheWalkDoes) {
  TempFolder tmp;
  const int count = 2 * kScanBlockRecords + 7;
  tmp.Write("record.dta", FileOf(count) + "partial");
  auto wantSome = [](int n) { return n % 5 != 1 || n > 2 * kScanBlockRecords; };
  for (bool others : {false, true}) {
    std::vector<std::unique_ptr<RecordScan>> open;
    if (others)
      for (int k = 0; k < 8; ++k) {
        open.push_back(std::make_unique<RecordScan>());
        ASSERT_TRUE(OpenRecordScan(*open.back(), 1, count));
      }
    const std::function<bool(int)> everyOrSome[] = {{}, wantSome};
    for (const std::function<bool(int)>& wanted : everyOrSome) {
      std::vector<Seen> one, runs;
      ASSERT_TRUE(Collect(1, count + 3, one, wanted).ok);
      RecordScan scan;
      ASSERT_TRUE(OpenRecordScan(scan, 1, count + 3, wanted));
      ScanResult r = CollectInRuns(scan, runs, wanted);
      ASSERT_TRUE(r.ok) << r.error;
      ASSERT_EQ(runs.size(), one.size()) << others;
      for (size_t i = 0; i < one.size(); ++i) {
        ASSERT_EQ(runs[i].number, one[i].number) << others;
        ASSERT_EQ(runs[i].inFile, one[i].inFile) << runs[i].number;
        ASSERT_EQ(runs[i].bytes, one[i].bytes) << runs[i].number;
      }
      EXPECT_FALSE(runs.back().inFile);
      EXPECT_EQ(runs.back().number, count + 3);
    }
  }
}

// A file cut short while its records are handed out in runs ends the walk with an error.
TEST(RecordScan, RunsOfAFileCutShortEndWithAnError) {
  TempFolder tmp;
  const int count = 3 * kScanBlockRecords;
  tmp.Write("record.dta", FileOf(count));
  RecordScan scan;
  ASSERT_TRUE(OpenRecordScan(scan, 1, count));
  ScannedRun run;
  ASSERT_TRUE(NextRecordRun(scan, run));
  EXPECT_EQ(run.first, 1);
  std::filesystem::resize_file(tmp.path() / "record.dta", kRecordBytes * 5);
  int handed = run.last;
  while (NextRecordRun(scan, run)) handed = run.last;
  EXPECT_LT(handed, count);
  EXPECT_NE(RecordScanError(scan).find("record.dta"), std::string::npos) << RecordScanError(scan);
}
