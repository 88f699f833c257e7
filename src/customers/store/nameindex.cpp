#include "customers/store/nameindex.h"

#include <cstring>
#include <limits>

#include "console/format.h"

namespace {
char FirstUpper(const std::string& s) {
  if (s.empty()) return ' ';
  char ch = s[0];
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

float AccountValue(const std::string& text) {
  double v = NumberValue(TrimLeft(UpperCase(text)));
  // A number beyond the range of a single is held as the largest single of its sign.
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}
}  // namespace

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

std::string PackIndexEntry(const IndexEntry& e) {
  std::string out(kIndexEntryBytes, '\0');
  uint16_t r = static_cast<uint16_t>(e.record);
  out[0] = static_cast<char>(r & 0xFF);
  out[1] = static_cast<char>(r >> 8);
  out[2] = e.key[0];
  out[3] = e.key[1];
  uint32_t bits;
  std::memcpy(&bits, &e.account, sizeof bits);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

IndexEntry UnpackIndexEntry(const char* p) {
  auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
  IndexEntry e;
  e.record = static_cast<int16_t>(static_cast<uint16_t>(byte(0) | (byte(1) << 8)));
  e.key = {p[2], p[3]};
  uint32_t bits = byte(4) | (byte(5) << 8) | (byte(6) << 16) | (byte(7) << 24);
  std::memcpy(&e.account, &bits, sizeof bits);
  return e;
}

std::string PackIndexEntries(const NameIndex& index, int count) {
  std::string out;
  if (count <= 0) return out;
  out.reserve(static_cast<size_t>(count) * kIndexEntryBytes);
  for (int i = 1; i <= count && i < static_cast<int>(index.size()); ++i)
    out += PackIndexEntry(index[static_cast<size_t>(i)]);
  return out;
}

int UnpackIndexEntries(NameIndex& index, const std::string& bytes) {
  int whole = static_cast<int>(bytes.size() / kIndexEntryBytes);
  int room = static_cast<int>(index.size()) - 1;
  int n = whole < room ? whole : room;
  for (int i = 1; i <= n; ++i)
    index[static_cast<size_t>(i)] =
        UnpackIndexEntry(bytes.data() + static_cast<size_t>(i - 1) * kIndexEntryBytes);
  return n < 0 ? 0 : n;
}
