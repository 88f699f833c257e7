/*
 * Builds, packs, sorts and loads the array of 8-byte entries that look-ups walk before touching
 * any customer record. An entry comes from a record's fields or from its raw bytes, and both
 * routes share the same key and account conversions. Packing fixes the stored byte order; where
 * memory already has that layout, a compile-time test lets sorting and loading work on the array
 * directly, and otherwise they go through packed copies. Position 0 is skipped throughout, so
 * entry i lies at byte (i - 1) * 8 and counts are capped at the array size less one.
 */
#include "customers/store/nameindex.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "console/files.h"
#include "console/format.h"
#include "console/sort.h"

namespace {
// Only a-z is folded, by arithmetic on the byte, so other bytes pass unchanged and the locale
// plays no part.
char FirstUpper(const std::string& s) {
  if (s.empty()) return ' ';
  char ch = s[0];
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// True where an entry in memory is its 8 stored bytes (little-endian, no padding), so that
// the stored bytes can be sorted or copied as they stand.
constexpr bool kEntriesAreStoredBytes =
    std::endian::native == std::endian::little && sizeof(IndexEntry) == 8 &&
    offsetof(IndexEntry, record) == 0 && offsetof(IndexEntry, key) == 2 &&
    offsetof(IndexEntry, account) == 4 && sizeof(float) == 4 &&
    std::is_trivially_copyable_v<IndexEntry>;
}  // namespace

float AccountValue(const std::string& text) {
  double v = NumberValue(TrimLeft(UpperCase(text)));
  // A number beyond the range of a single is held as the largest single of its sign.
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  // Rounds to 24 significant bits: 16777217 is held as 16777216. An equality test against an entry
  // therefore needs a value that went through this same rounding.
  return static_cast<float>(v);
}

std::string KeyText(const IndexEntry& e) { return std::string(e.key.data(), 2); }

bool IsVacantKey(const IndexEntry& e) { return e.key[0] == '~'; }

IndexEntry EntryForRecord(int16_t n, const CustomerRecord& rec) {
  IndexEntry e;
  e.record = n;
  e.key = {FirstUpper(Field(rec, 3)), FirstUpper(Field(rec, 4))};
  e.account = AccountValue(Field(rec, 2));
  return e;
}

IndexEntry EntryForRecordBytes(int16_t n, const std::string& bytes) {
  auto fieldText = [&](int f) {
    size_t off = static_cast<size_t>(FieldOffset(f));
    // substr throws when the offset lies past the end, hence the test first; a field cut off by
    // the end keeps the bytes it has.
    return off < bytes.size() ? bytes.substr(off, static_cast<size_t>(FieldWidth(f)))
                              : std::string();
  };
  IndexEntry e;
  e.record = n;
  std::string name = fieldText(3), company = fieldText(4);
  e.key = {FirstUpper(name), FirstUpper(company)};
  e.account = AccountValue(fieldText(2));
  return e;
}

namespace {
void PackInto(const IndexEntry& e, char* out) {
  // Unsigned, so that the shift below brings in zeros: record 300 (0x012C) is stored as 2C 01.
  uint16_t r = static_cast<uint16_t>(e.record);
  out[0] = static_cast<char>(r & 0xFF);
  out[1] = static_cast<char>(r >> 8);
  out[2] = e.key[0];
  out[3] = e.key[1];
  uint32_t bits;
  std::memcpy(&bits, &e.account, sizeof bits);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}
}  // namespace

std::string PackIndexEntry(const IndexEntry& e) {
  std::string out(kIndexEntryBytes, '\0');
  PackInto(e, out.data());
  return out;
}

IndexEntry UnpackIndexEntry(const char* p) {
  // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
  // higher bytes when they are joined.
  auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
  IndexEntry e;
  e.record = static_cast<int16_t>(static_cast<uint16_t>(byte(0) | (byte(1) << 8)));
  e.key = {p[2], p[3]};
  uint32_t bits = byte(4) | (byte(5) << 8) | (byte(6) << 16) | (byte(7) << 24);
  std::memcpy(&e.account, &bits, sizeof bits);
  return e;
}


std::string PackIndexEntries(const NameIndex& index, int count) {
  // The size is made an int before 1 is taken off, so an empty index gives -1 and returns early
  // instead of wrapping round.
  count = std::min(count, static_cast<int>(index.size()) - 1);
  if (count <= 0) return std::string();
  std::string out(static_cast<size_t>(count) * kIndexEntryBytes, '\0');
  for (int i = 1; i <= count; ++i)
    PackInto(index[static_cast<size_t>(i)], out.data() + static_cast<size_t>(i - 1) * kIndexEntryBytes);
  return out;
}

void SortIndexEntries(NameIndex& index, int top, int keyOffset, int keyBytes) {
  top = std::clamp(top, 0, static_cast<int>(index.size()) - 1);
  if (top < 2) return;
  // Where the entries in memory already are their 8 stored bytes, they are sorted where they
  // stand; otherwise through a packed copy.
  if constexpr (kEntriesAreStoredBytes) {
    SortEntries(&index[1], top, SortOrder::kAscending, kIndexEntryBytes, keyOffset, keyBytes);
    return;
  }
  std::string bytes = PackIndexEntries(index, top);
  SortEntries(bytes.data(), top, SortOrder::kAscending, kIndexEntryBytes, keyOffset, keyBytes);
  // The copy holds exactly top entries, so positions above top keep what they had.
  UnpackIndexEntries(index, bytes);
}

int UnpackIndexEntries(NameIndex& index, const std::string& bytes) {
  int whole = static_cast<int>(bytes.size() / kIndexEntryBytes);
  int room = static_cast<int>(index.size()) - 1;
  // Whichever is smaller limits the copy: 20 bytes hold 2 whole entries, and the last 4 bytes are
  // ignored.
  int n = whole < room ? whole : room;
  if (n <= 0) return 0;
  // Where the entries in memory are their 8 stored bytes, the bytes are copied in one go.
  if constexpr (kEntriesAreStoredBytes) {
    std::memcpy(static_cast<void*>(&index[1]), bytes.data(), static_cast<size_t>(n) * kIndexEntryBytes);
    return n;
  }
  for (int i = 1; i <= n; ++i)
    index[static_cast<size_t>(i)] =
        UnpackIndexEntry(bytes.data() + static_cast<size_t>(i - 1) * kIndexEntryBytes);
  return n < 0 ? 0 : n;
}

int ReadIndexEntries(const std::string& path, NameIndex& index, int count) {
  count = std::min(count, static_cast<int>(index.size()) - 1);
  if (count <= 0) return 0;
  const size_t want = static_cast<size_t>(count) * kIndexEntryBytes;
  if constexpr (kEntriesAreStoredBytes) {
    size_t got = 0;
    if (!ReadAtInto(path, 0, want, reinterpret_cast<char*>(&index[1]), got)) return 0;
    // A short read counts whole entries only: 30 bytes give 3, though 6 bytes may already have
    // landed in position 4.
    return static_cast<int>(got / kIndexEntryBytes);
  }
  std::string bytes;
  if (!ReadAt(path, 0, want, bytes)) return 0;
  return UnpackIndexEntries(index, bytes);
}
