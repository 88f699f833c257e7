#include "stock/store/stockindex.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/sort.h"
#include "kernels/bitcut.h"

const char* const kStockFile = "STOCK.DAT";

namespace {
constexpr int kEntryBytes = static_cast<int>(sizeof(StockIndexEntry));
// The item number follows the 2-byte record number, so the sort key is bytes 2 to 15 of an entry.
constexpr int kKeyOffset = 2;

StockFileResult Failure(const std::string& path, int err, const std::string& otherwise) {
  return StockFileResult{false, path, err != 0 ? std::strerror(err) : otherwise};
}

// An open that failed: a link in the file's place (refused, never followed) is not a file.
StockFileResult OpenFailure(const std::string& path, int err) {
  return err == ELOOP ? Failure(path, 0, "is not a file") : Failure(path, err, "cannot be opened");
}
}  // namespace

std::string StockFilePath(const std::string& folder) {
  if (folder.empty()) return kStockFile;
  return folder.back() == '/' ? folder + kStockFile : folder + "/" + kStockFile;
}

int StockRecordsInFile(const std::string& folder, int capacity) {
  int64_t size = FileSize(StockFilePath(folder));
  if (size <= 0) return 0;
  int64_t n = size / kStockRecordBytes;
  return static_cast<int>(n < capacity ? n : capacity);
}

std::string EntryItemNumber(const StockIndexEntry& e) {
  return TrimRight(std::string(e.itemNumber.begin(), e.itemNumber.end()));
}

void SetEntryItemNumber(StockIndexEntry& e, const std::string& itemNumber) {
  // The copy below takes exactly 14 bytes, so a shorter number has to be padded first; the entry
  // holds no terminating zero.
  std::string t = PadRight(itemNumber, kItemNumberWidth);
  std::memcpy(e.itemNumber.data(), t.data(), kItemNumberWidth);
}

namespace {
// Records read at once at start-up, into one buffer of about 110 KiB kept for the build.
constexpr int kBuildBlockRecords = 1024;

// Step 1 of the build: the index emptied and the current item forgotten.
void EmptyIndex(StockState& s) {
  s.index.assign(1, StockIndexEntry{});
  s.count = 0;
  ForgetCurrentItem(s);
  if (s.capacity > kStockCapacity) s.capacity = kStockCapacity;
  if (s.capacity < 0) s.capacity = 0;
}

// Step 2: STOCK.DAT opened for reading, made empty when there is none. -1 with r.file saying
// why when it cannot be, or is not a plain file; its size in `size`.
int OpenStockForBuild(const std::string& path, StockBuildResult& r, int64_t& size) {
  // A FIFO here must not hold start-up, and a link here is not followed out of the folder.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
                0644);
    r.created = fd >= 0;
  }
  if (fd < 0) {
    r.file = OpenFailure(path, errno);
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    r.file = Failure(path, err, "cannot be read");
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    r.file = Failure(path, 0, "is not a file");
    return -1;
  }
  size = static_cast<int64_t>(st.st_size);
  return fd;
}

// Reads up to n bytes at the offset, fewer only at the end of the file. -1 with errno set when
// the file cannot be read.
ssize_t ReadUpTo(int fd, char* into, size_t n, off_t offset) {
  size_t got = 0;
  while (got < n) {
    ssize_t k = ::pread(fd, into + got, n - got, offset + static_cast<off_t>(got));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return -1;
    if (k == 0) break;
    got += static_cast<size_t>(k);
  }
  return static_cast<ssize_t>(got);
}

// The place in room (a page more than the bytes read) that stands as far into a page of
// memory as the file's offset does into a page of the file. The system copies a read from the
// file's pages in the cache; into a place a few bytes further into its page than the bytes
// come from, the copy runs several times slower on some processors.
constexpr size_t kPageBytes = 4096;
char* AtPageOffsetOf(char* room, off_t offset) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(room);
  return room + ((static_cast<uintptr_t>(offset) - at) & (kPageBytes - 1));
}

// Step 3: entry n for record n (its record number, its first 14 bytes) for the first `wanted`
// records, read a block at a time. A file that shrank while it was read gives the records
// still whole. False, with r.file saying why, when a read fails.
bool IndexRecords(StockState& s, int fd, const std::string& path, int wanted,
                  StockBuildResult& r) {
  s.index.resize(static_cast<size_t>(wanted) + 1);
  std::vector<char> room(static_cast<size_t>(kBuildBlockRecords) * kStockRecordBytes + kPageBytes);
  int n = 0;
  while (n < wanted) {
    const int asked = std::min(kBuildBlockRecords, wanted - n);
    const off_t offset = static_cast<off_t>(n) * kStockRecordBytes;
    char* block = AtPageOffsetOf(room.data(), offset);
    ssize_t got = ReadUpTo(fd, block, static_cast<size_t>(asked) * kStockRecordBytes, offset);
    if (got < 0) {
      r.file = Failure(path, errno, "cannot be read");
      s.index.assign(1, StockIndexEntry{});
      return false;
    }
    const int whole = static_cast<int>(got / kStockRecordBytes);
    for (int k = 0; k < whole; ++k) {
      StockIndexEntry& e = s.index[static_cast<size_t>(n + k) + 1];
      e.record = static_cast<int16_t>(n + k + 1);
      std::memcpy(e.itemNumber.data(), block + static_cast<size_t>(k) * kStockRecordBytes,
                  kItemNumberWidth);
    }
    n += whole;
    if (whole < asked) break;  // the file shrank while it was read: take what is whole
  }
  s.index.resize(static_cast<size_t>(n) + 1);
  s.count = n;
  return true;
}
}  // namespace

StockBuildResult BuildStockIndex(StockState& s, const std::string& folder) {
  // 1. the index emptied; 2. STOCK.DAT opened (made when missing); 3. every whole record up to
  // the capacity taken into the index in file order; 4. the index sorted.
  StockBuildResult r;
  const std::string path = StockFilePath(folder);
  EmptyIndex(s);
  int64_t size = 0;
  int fd = OpenStockForBuild(path, r, size);
  if (fd < 0) return r;
  int64_t whole = size / kStockRecordBytes;
  r.beyondCapacity = whole > s.capacity;
  bool read = IndexRecords(s, fd, path, static_cast<int>(r.beyondCapacity ? s.capacity : whole), r);
  ::close(fd);
  if (!read) return r;
  r.count = s.count;
  SortStockIndex(s);
  return r;
}

namespace {
// Indexes from this size on are sorted on cut keys when their item numbers are distinct.
constexpr int kCutSortFrom = 64;
constexpr int kPositionBits = 16;  // the entry's record number, below its cut key

// The item numbers cut down to the bits in which they differ: a bit that is the same in every
// item number never decides between two of them, so the bits that are left, kept in their
// order (first byte first, high bit first), order the item numbers as all 14 bytes do. For
// each place (byte) where some bit differs, `part` gives a value's remaining bits already
// shifted into their place in the 8-byte key. With the record number in its low bits the key
// is the whole entry: the bits cut away are those of `same`, and `back` gives for each place
// the byte that its bits in the key (`width` of them from bit `shift`) stand for.
struct CutKeys {
  int bits = 0;     // bits of a cut key (at the top of the 8 bytes)
  int places = 0;   // how many places have bits that differ
  std::array<int, kItemNumberWidth> place{};  // those places, first to last
  std::array<std::array<uint64_t, 256>, kItemNumberWidth> part;  // by position in `place`
  TextCut differ;  // the bits that differ, for the kernels' cut
  std::array<char, kItemNumberWidth> same{};  // every item number's bytes, differing bits clear
  std::array<int, kItemNumberWidth> shift{}, width{};              // by position in `place`
  std::array<std::array<uint8_t, 256>, kItemNumberWidth> back;     // by position in `place`
};

// The 14 item-number bytes of an entry as two numbers: bytes 0-7 and bytes 6-13.
inline void ItemWords(const StockIndexEntry& e, uint64_t& first, uint64_t& last) {
  std::memcpy(&first, e.itemNumber.data(), 8);
  std::memcpy(&last, e.itemNumber.data() + kItemNumberWidth - 8, 8);
}

// Byte d (0-13) of an item number given as its two words.
inline unsigned ItemByte(uint64_t first, uint64_t last, int d) {
  const uint64_t word = d < 8 ? first : last;
  const int at = d < 8 ? d : d - (kItemNumberWidth - 8);  // the byte's place in its word
  const int shift = std::endian::native == std::endian::little ? 8 * at : 56 - 8 * at;
  return static_cast<unsigned>(word >> shift) & 0xFF;
}

// Cuts the item numbers of entries 1..count. False when a cut key does not fit beside the
// entry's place in 8 bytes, or every item number is the same.
bool CutItemNumbers(const StockState& s, CutKeys& r) {
  // 1. the bits that differ: set in one item number and clear in another
  uint64_t all0 = ~uint64_t{0}, all1 = ~uint64_t{0}, any0 = 0, any1 = 0;
  for (int i = 1; i <= s.count; ++i) {
    uint64_t w0, w1;
    ItemWords(s.index[static_cast<size_t>(i)], w0, w1);
    all0 &= w0, any0 |= w0, all1 &= w1, any1 |= w1;
  }
  std::array<unsigned, kItemNumberWidth> differ{};
  for (int d = 0; d < kItemNumberWidth; ++d) {
    differ[d] = ItemByte(all0, all1, d) ^ ItemByte(any0, any1, d);
    if (differ[d] != 0) {
      r.place[r.places++] = d;
      r.bits += std::popcount(differ[d]);
    }
  }
  if (r.places == 0 || r.bits > 64 - kPositionBits) return false;
  for (int d = 0; d < kItemNumberWidth; ++d) {
    // bytes 0-7 from the top of `first` down, bytes 8-13 from the top of `last` down
    if (d < 8)
      r.differ.first |= static_cast<uint64_t>(differ[d]) << (56 - 8 * d);
    else
      r.differ.last |= static_cast<uint64_t>(differ[d]) << (56 - 8 * (d - 8));
  }
  r.differ.bits = r.bits;
  for (int d = 0; d < kItemNumberWidth; ++d)
    r.same[static_cast<size_t>(d)] = static_cast<char>(ItemByte(all0, all1, d));
  // 2. each value's differing bits, high bit first, shifted into their place in the key, and
  // the way back from them to the byte
  int shift = 64;
  for (int p = 0; p < r.places; ++p) {
    const unsigned mask = differ[r.place[p]];
    r.width[p] = std::popcount(mask);
    shift -= r.width[p];
    r.shift[p] = shift;
    const unsigned same = static_cast<unsigned char>(r.same[static_cast<size_t>(r.place[p])]);
    for (unsigned v = 0; v < 256; ++v) {
      uint64_t cut = 0;
      for (int b = 7; b >= 0; --b)
        if (mask >> b & 1) cut = cut << 1 | (v >> b & 1);
      r.part[p][v] = cut << shift;
      if ((v & ~mask) == 0) r.back[p][cut] = static_cast<uint8_t>(same | v);
    }
  }
  return true;
}

// The digits the cut keys are sorted by: as few as digits of at most 12 bits allow, all of one
// width, the lowest reaching a little below the key bits into the entry's place (which orders
// only entries of equal keys, and those are not sorted here). at[k] counts the keys by digit k.
constexpr int kMostDigitBits = 12;
struct Digits {
  int count = 0, width = 0, low = 0;  // how many, their bits, where the lowest begins
  uint64_t mask = 0;
  std::vector<uint32_t> at;           // digit k's counts from k << width
  explicit Digits(int bits)
      : count((bits + kMostDigitBits - 1) / kMostDigitBits),
        width((bits + count - 1) / count),
        low(64 - count * width),
        mask((uint64_t{1} << width) - 1),
        at(static_cast<size_t>(count) << width, 0) {}
  void Count(uint64_t key) {
    for (int k = 0; k < count; ++k)
      ++at[(static_cast<size_t>(k) << width) + ((key >> (low + k * width)) & mask)];
  }
};

// Sorts the keys by their digits, keeping the order of equal ones: one counting pass per
// digit from the lowest up, a digit in which every key is the same left out.
void SortByDigits(std::vector<uint64_t>& v, Digits& d) {
  std::vector<uint64_t> other(v.size());
  for (int k = 0; k < d.count; ++k) {
    uint32_t* c = d.at.data() + (static_cast<size_t>(k) << d.width);
    uint32_t* end = c + (size_t{1} << d.width);
    if (std::find(c, end, static_cast<uint32_t>(v.size())) != end) continue;
    uint32_t sum = 0;
    for (uint32_t* n = c; n < end; ++n) {
      uint32_t here = *n;
      *n = sum;
      sum += here;
    }
    const int shift = d.low + k * d.width;
    uint64_t* to = other.data();
    for (uint64_t x : v) to[c[(x >> shift) & d.mask]++] = x;
    v.swap(other);
  }
}

// The cut key of each entry 1..count, its record number in the low bits, into keys.
void MakeCutKeys(const StockState& s, const CutKeys& r, uint64_t* keys) {
  // The kernels cut the keys in one instruction a word where the processor can; the tables do
  // it a place at a time otherwise. Either way the same keys.
  if (CutTextKeys(reinterpret_cast<const uint8_t*>(&s.index[1]), kEntryBytes, kKeyOffset,
                  static_cast<size_t>(s.count), r.differ, keys))
    return;
  for (int i = 1; i <= s.count; ++i) {
    const StockIndexEntry& e = s.index[static_cast<size_t>(i)];
    uint64_t key = static_cast<uint16_t>(e.record);
    for (int p = 0; p < r.places; ++p)
      key |= r.part[p][static_cast<uint8_t>(e.itemNumber[static_cast<size_t>(r.place[p])])];
    keys[i - 1] = key;
  }
}

// Entries 1..count written again from the keys in their order, each from its key alone.
void EntriesOfCutKeys(StockState& s, const CutKeys& r, const uint64_t* keys) {
  const size_t n = static_cast<size_t>(s.count);
  if (RowsOfCutKeys(keys, n, r.differ, reinterpret_cast<const uint8_t*>(r.same.data()),
                    reinterpret_cast<uint8_t*>(&s.index[1]), kEntryBytes, kKeyOffset))
    return;
  for (size_t k = 0; k < n; ++k) {
    const uint64_t key = keys[k];
    StockIndexEntry& e = s.index[k + 1];
    e.record = static_cast<int16_t>(static_cast<uint16_t>(key));
    e.itemNumber = r.same;
    for (int p = 0; p < r.places; ++p)
      e.itemNumber[static_cast<size_t>(r.place[p])] = static_cast<char>(
          r.back[p][(key >> r.shift[p]) & ((uint64_t{1} << r.width[p]) - 1)]);
  }
}

// Item numbers of which no two are equal leave one order whatever sort is used (equal ones
// would be left in the order of the console's sort): such an index is sorted on its cut
// keys in a few linear passes. False, with the index untouched, when the keys do not fit in
// 8 bytes or two item numbers are equal.
bool SortDistinctItemNumbers(StockState& s) {
  // 1. the cut keys, counted by digit; 2. sorted; 3. two equal ones: not sorted here;
  // 4. the entries written again from the keys in their order.
  if (s.count >= (1 << kPositionBits)) return false;
  CutKeys r;
  if (!CutItemNumbers(s, r)) return false;
  std::vector<uint64_t> keys(static_cast<size_t>(s.count));
  MakeCutKeys(s, r, keys.data());
  Digits digits(r.bits);
  for (uint64_t key : keys) digits.Count(key);
  SortByDigits(keys, digits);
  const int low = 64 - r.bits;
  for (size_t n = 1; n < keys.size(); ++n)
    if ((keys[n - 1] >> low) == (keys[n] >> low)) return false;
  EntriesOfCutKeys(s, r, keys.data());
  return true;
}
}  // namespace

namespace {
// True when every item number is above the one before: the index is in order, and since no
// two are equal any sort would leave it as it stands.
// Whether item number a is below b, byte by byte as unsigned codes (as memcmp orders them),
// from two words of each read as big-endian numbers: bytes 0-7, then 6-13 (the two bytes
// both words hold are equal by then). A call to memcmp at every entry was most of the check.
bool ItemNumberBelow(const char* a, const char* b) {
  static_assert(kItemNumberWidth == 14, "two words overlapping by two bytes");
  if constexpr (std::endian::native != std::endian::little)
    return std::memcmp(a, b, kItemNumberWidth) < 0;
  uint64_t x, y;
  std::memcpy(&x, a, 8);
  std::memcpy(&y, b, 8);
  if (x == y) {
    std::memcpy(&x, a + 6, 8);
    std::memcpy(&y, b + 6, 8);
  }
  return __builtin_bswap64(x) < __builtin_bswap64(y);
}

bool StrictlyAscending(const StockState& s) {
  for (int p = 2; p <= s.count; ++p) {
    const StockIndexEntry& a = s.index[static_cast<size_t>(p - 1)];
    const StockIndexEntry& b = s.index[static_cast<size_t>(p)];
    if (!ItemNumberBelow(a.itemNumber.data(), b.itemNumber.data())) return false;
  }
  return true;
}
}  // namespace

void SortStockIndex(StockState& s) {
  if (s.count < 2) return;
  // The lists sort the index before they print; it is usually in order already.
  if (StrictlyAscending(s)) return;
  if (s.count >= kCutSortFrom && SortDistinctItemNumbers(s)) return;
  SortEntries(&s.index[1], s.count, SortOrder::kAscending, kEntryBytes, kKeyOffset, kItemNumberWidth);
}

StockFind FindStockItem(StockState& s, const std::string& folder, const std::string& text) {
  StockFind r;
  const std::string wanted = UpperCase(text);
  int low = 1, high = s.count, middle = 0;
  bool equal = false;
  // With 5 entries the first look is at position 3; a smaller text leaves positions 1 to 2, a
  // larger one 4 to 5. An empty index skips the loop.
  while (high >= low) {
    middle = (low + high) / 2;
    int cmp = wanted.compare(EntryItemNumber(s.index[static_cast<size_t>(middle)]));
    // Among entries with the same number, the one the halving meets first is taken, which need not
    // be the lowest position.
    if (cmp == 0) {
      equal = true;
      break;
    }
    if (cmp < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  if (!equal) return r;
  const StockIndexEntry& e = s.index[static_cast<size_t>(middle)];
  // The current item is replaced only after this read has succeeded.
  StockItem item;
  r.file = ReadStockRecord(folder, e.record, item);
  if (!r.file) return r;
  s.current = item;
  s.currentRecord = e.record;
  s.currentPosition = middle;
  r.found = true;
  return r;
}

StockFileResult WriteStockRecord(const std::string& folder, int record, const StockItem& item) {
  const std::string path = StockFilePath(folder);
  if (record < 1 || record > kStockCapacity)
    return StockFileResult{false, path, "record " + std::to_string(record) + " is not in the file"};
  const int64_t offset = static_cast<int64_t>(record - 1) * kStockRecordBytes;
  // One unit of the journal of its own (flushed when it is done), or part of the invoice
  // whose line moves the stock.
  JournalUnit unit("change of stock item " + TrimRight(item.itemNumber));
  std::string reason;
  if (!WriteAt(path, offset, PackStockItem(item), &reason))
    return StockFileResult{false, path, reason.empty() ? "the disk took only part of the record" : reason};
  JournalResult done = unit.Commit();
  if (!done) return StockFileResult{false, done.path, done.reason, done.atNextStart};
  return {};
}

StockFileResult WriteStockItem(const StockState& s, const std::string& folder) {
  return WriteStockRecord(folder, s.currentRecord, s.current);
}

StockFileResult ReadStockRecord(const std::string& folder, int record, StockItem& item) {
  const std::string path = StockFilePath(folder);
  if (record < 1)
    return StockFileResult{false, path, "record " + std::to_string(record) + " is not in the file"};
  std::string bytes, reason;
  if (!ReadAt(path, static_cast<int64_t>(record - 1) * kStockRecordBytes, kStockRecordBytes,
              bytes, &reason))
    return StockFileResult{false, path, reason.empty() ? "cannot be read" : reason};
  if (bytes.size() != static_cast<size_t>(kStockRecordBytes))
    return StockFileResult{false, path, "record " + std::to_string(record) + " is not whole"};
  item = UnpackStockItem(bytes);
  return {};
}

StockFileResult ReadStockFile(const std::string& folder, std::string& bytes) {
  const std::string path = StockFilePath(folder);
  std::string reason;
  bytes.clear();
  if (!ReadWholeFile(path, bytes, static_cast<size_t>(kStockCapacity) * kStockRecordBytes,
                     &reason))
    return StockFileResult{false, path, "cannot be read: " + reason};
  return {};
}

bool StockRecordOfBytes(const std::string& bytes, int record, StockItem& item) {
  if (record < 1) return false;
  const size_t offset = static_cast<size_t>(record - 1) * kStockRecordBytes;
  if (offset + kStockRecordBytes > bytes.size()) return false;
  UnpackStockItemInto(std::string_view(bytes).substr(offset, kStockRecordBytes), item);
  return true;
}

int IndexPositionOfRecord(const StockState& s, int record) {
  // The index is in item-number order, so finding a record number takes a scan from the start.
  for (int i = 1; i <= s.count; ++i)
    if (s.index[static_cast<size_t>(i)].record == record) return i;
  return 0;
}

int FirstDeletedEntry(const StockState& s) {
  for (int i = 1; i <= s.count; ++i)
    if (IsDeletedItemNumber(EntryItemNumber(s.index[static_cast<size_t>(i)]))) return i;
  return 0;
}

void ForgetCurrentItem(StockState& s) {
  s.current = StockItem{};
  s.currentRecord = 0;
  s.currentPosition = 0;
}
