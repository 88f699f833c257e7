// record.dta as the search, the sorts and the mailing labels walk it: the plain search and
// the cross-search over every record, checked against the record test written out the plain
// way (fields upper-cased, joined, searched with find); the sort keys taken and sorted; the
// labels collected. Input: byte 0 the field (0 all fields, 1-20) and, for DATE, the mode in
// bits 5-6; byte 1 the length of the search text (at most 32) and the text after it; the rest
// is record.dta.
#include <algorithm>
#include <string>

#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/labels.h"
#include "customers/store/recordscan.h"
#include "customers/store/search.h"
#include "customers/store/sorts.h"
#include "fuzz_support.h"

namespace {
constexpr int kCapacity = 64;

// The record test the plain way: the record as ReadRecord gives it.
bool ReferenceMatch(const std::string& bytes, const SearchCriteria& c) {
  CustomerRecord rec = UnpackRecord(bytes);
  if (c.field >= 1 && c.field <= 20) {
    const std::string& f = Field(rec, c.field);
    if (c.field == 1 && c.dateMode == DateMode::kMonth) return f.substr(0, 2) == c.text;
    if (c.field == 1 && c.dateMode == DateMode::kYear) return f.substr(f.size() - 2) == c.text;
    return f.find(c.text) != std::string::npos;
  }
  std::string joined;
  for (int n = 1; n <= 36; ++n) joined += Field(rec, n);
  return joined.find(c.text) != std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  FreshDataFolder();
  SearchCriteria c;
  c.field = data[0] % 21;
  c.dateMode = static_cast<DateMode>((data[0] >> 5) % 3);
  size_t length = std::min<size_t>(data[1] % 33, size - 2);
  c.text = UpperCase(AsBytes(data + 2, length));
  std::string file = AsBytes(data + 2 + length, size - 2 - length);
  PutFile(kRecordFile, file);
  int top = std::min<int>(static_cast<int>(file.size() / kRecordBytes) + 1, kCapacity);

  MatchFlags flags(kCapacity + 1, -1);
  SearchRun plain = PlainSearch(flags, top, c, [](int, int, bool) { return true; });
  Require(plain.ok, "the search failed on a readable file");
  Require(plain.examined == top, "the search did not reach every record");
  int matches = 0;
  for (int r = 1; r <= top; ++r) {
    std::string bytes, error;
    bool inFile = false;
    Require(ReadRecordBytes(r, bytes, inFile, error), "a record could not be read");
    bool expected = ReferenceMatch(bytes, c);
    Require(flags[static_cast<size_t>(r)] == (expected ? -1 : 0), "a mark differs from the record test");
    matches += expected;
  }
  Require(plain.matches == matches, "the match count differs from the marks");

  // A cross-search with the same test keeps every mark; one with another text only narrows.
  MatchFlags before = flags;
  SearchRun cross = CrossSearch(flags, top, c, [](int, int, bool) { return true; });
  Require(cross.matches == matches && flags == before, "a cross-search for the same text changed the marks");
  SearchCriteria other = c;
  other.text = c.text.empty() ? "A" : c.text.substr(1);
  CrossSearch(flags, top, other, [](int, int, bool) { return true; });
  for (int r = 1; r <= top; ++r)
    Require(flags[static_cast<size_t>(r)] == 0 || before[static_cast<size_t>(r)] == -1,
            "a cross-search marked a record the last search had not");

  SortTable table(kCapacity + 1);
  SortTake take = TakeSortEntries(table, before, top, c.field == 0 ? 3 : c.field, false);
  Require(take.ok && take.count == top, "the sort did not take every record");
  SortByKey(table, take.count);
  for (int i = 2; i <= take.count; ++i)
    Require(std::lexicographical_compare(table[static_cast<size_t>(i)].key.begin(),
                                         table[static_cast<size_t>(i)].key.end(),
                                         table[static_cast<size_t>(i - 1)].key.begin(),
                                         table[static_cast<size_t>(i - 1)].key.end(),
                                         [](char a, char b) {
                                           return static_cast<unsigned char>(a) <
                                                  static_cast<unsigned char>(b);
                                         }) == false,
            "the sort table is out of order");

  LabelSet labels = CollectLabels(before, top, (data[0] & 0x80) != 0);
  Require(labels.ok, "the labels could not be collected");
  for (int r = 1; r <= top; ++r)
    Require(LabelBytes(labels, r).empty() || LabelOf(labels, r)[kLabelLines - 1].empty(),
            "a label's last line is not empty");
  return 0;
}
