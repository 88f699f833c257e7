#include "customers/store/record.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "console/format.h"

namespace {
static_assert(kFieldOffsets[20] == 616, "fields 1-20 take bytes 0-615");

void CheckField(int n) {
  if (n < 1 || n > kCustomerFields) ThrowNoSuchField(n);
}

// NAME is field 3, so it starts after fields 1 and 2: 8 + 11 = 19. A change to those widths must
// be repeated here.
constexpr int kNameOffset = 19, kNameWidth = 19;
}  // namespace

void ThrowNoSuchField(int n) { throw std::out_of_range("customer field " + std::to_string(n)); }

int FieldWidth(int n) {
  CheckField(n);
  return kFieldWidths[n - 1];
}

int FieldOffset(int n) {
  CheckField(n);
  return kFieldOffsets[n - 1];
}

std::string PackRecord(const CustomerRecord& rec) {
  std::string out;
  out.reserve(kRecordBytes);
  for (int n = 1; n <= kCustomerFields; ++n) {
    // Each field cut or padded with spaces to its width.
    const std::string& f = Field(rec, n);
    const size_t width = static_cast<size_t>(kFieldWidths[n - 1]);
    out.append(f, 0, std::min(f.size(), width));
    if (f.size() < width) out.append(width - f.size(), ' ');
  }
  return out;
}

namespace {
constexpr int kSet1Bytes = 616;  // fields 1-20

// a-z made A-Z in one byte, without a branch.
inline char UpperByte(char c) {
  const unsigned char ch = static_cast<unsigned char>(c);
  return static_cast<char>(ch - (static_cast<unsigned char>(ch - 'a') < 26 ? 32 : 0));
}

// a-z made A-Z in the bytes, sixteen at a time: a fixed run of the same steps that the
// compiler does on all sixteen together.
void UpperCaseBytes(char* p, size_t n) {
  constexpr size_t kRun = 16;
  size_t j = 0;
  for (; j + kRun <= n; j += kRun) {
    char run[kRun];
    std::memcpy(run, p + j, kRun);
    for (size_t i = 0; i < kRun; ++i) run[i] = UpperByte(run[i]);
    std::memcpy(p + j, run, kRun);
  }
  for (; j < n; ++j) p[j] = UpperByte(p[j]);
}
}  // namespace

void ReadableRecordBytes(std::string_view bytes, char* whole) {
  // A short record is filled out with blanks; bytes beyond a whole record are not looked at.
  // Fields 1-20 are upper-cased in the copy.
  const size_t given = std::min(bytes.size(), static_cast<size_t>(kRecordBytes));
  std::memcpy(whole, bytes.data(), given);
  if (given < kRecordBytes) std::memset(whole + given, ' ', kRecordBytes - given);
  UpperCaseBytes(whole, kSet1Bytes);
}

void UnpackRecordInto(std::string_view bytes, CustomerRecord& rec) {
  char whole[kRecordBytes];
  ReadableRecordBytes(bytes, whole);
  UnpackReadableBytesInto(whole, rec);
}

namespace {
// Field n from the readable bytes, its width known where it is compiled, so that the copy is a
// few moves rather than a call. A field already at its width (every field of a reused record)
// is copied over in place.
template <int n>
void UnpackField(const char* whole, CustomerRecord& rec) {
  std::string& text = n <= 20 ? rec.set1[n - 1] : rec.set2[n - 21];
  constexpr size_t width = static_cast<size_t>(kFieldWidths[n - 1]);
  if (text.size() != width) text.resize(width);
  std::memcpy(text.data(), whole + kFieldOffsets[n - 1], width);
}

// Fields first + i for each i of the sequence.
template <int first, int... i>
void UnpackFields(const char* whole, CustomerRecord& rec, std::integer_sequence<int, i...>) {
  (UnpackField<first + i>(whole, rec), ...);
}
}  // namespace

void UnpackReadableBytesInto(const char* whole, CustomerRecord& rec) {
  UnpackFields<1>(whole, rec, std::make_integer_sequence<int, kCustomerFields>());
}

void UnpackHeadAndSlotsInto(const char* whole, CustomerRecord& rec) {
  UnpackFields<1>(whole, rec, std::make_integer_sequence<int, 2>());
  UnpackFields<21>(whole, rec, std::make_integer_sequence<int, 20>());
}

CustomerRecord UnpackRecord(const std::string& bytes) {
  CustomerRecord rec;
  UnpackRecordInto(bytes, rec);
  return rec;
}

CustomerRecord BlankRecord() {
  static const CustomerRecord blank = UnpackRecord(std::string());
  return blank;
}

CustomerRecord VacantRecord() {
  CustomerRecord rec;
  Field(rec, 2) = "~";
  Field(rec, 3) = "~";
  return rec;
}

bool IsVacantRecordBytes(const std::string& bytes) {
  std::string whole = PadRight(bytes, kRecordBytes);
  // NAME alone decides here; "~A" would not count as vacant.
  if (TrimRight(whole.substr(kNameOffset, kNameWidth)) == "~") return true;
  for (char ch : whole)
    if (ch != ' ' && ch != '\0') return false;
  return true;
}

std::string NameInReadingOrder(const std::string& filed) {
  const std::string name = Trim(filed);
  const size_t comma = name.find(',');
  if (comma == std::string::npos) return name;
  const std::string last = Trim(name.substr(0, comma)), first = Trim(name.substr(comma + 1));
  if (last.empty()) return first;
  if (first.empty()) return last;
  return first + " " + last;
}
