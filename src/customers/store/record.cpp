#include "customers/store/record.h"

#include <stdexcept>

#include "console/format.h"

namespace {
constexpr std::array<int, kCustomerFields> kWidths = {
    8,  11, 19, 30, 30, 27, 25, 30, 30, 30,  // fields 1-10
    30, 30, 30, 40, 40, 50, 50, 50, 50, 6,   // fields 11-20
    6,  8,  8,  8,  6,  8,  8,  8,  6,  8,   // fields 21-30: slots A, B, C
    8,  8,  6,  8,  8,  8,  8,  8,  8,  8};  // fields 31-40: slot D, then the four tax texts

constexpr std::array<int, kCustomerFields + 1> MakeOffsets() {
  std::array<int, kCustomerFields + 1> off{};
  for (int i = 0; i < kCustomerFields; ++i) off[i + 1] = off[i] + kWidths[i];
  return off;
}
constexpr std::array<int, kCustomerFields + 1> kOffsets = MakeOffsets();
static_assert(kOffsets[kCustomerFields] == kRecordBytes, "the fields fill the record exactly");
static_assert(kOffsets[20] == 616, "fields 1-20 take bytes 0-615");

void CheckField(int n) {
  if (n < 1 || n > kCustomerFields)
    throw std::out_of_range("customer field " + std::to_string(n));
}

constexpr int kNameOffset = 19, kNameWidth = 19;
}  // namespace

std::string& Field(CustomerRecord& rec, int n) {
  CheckField(n);
  return n <= 20 ? rec.set1[n - 1] : rec.set2[n - 21];
}

const std::string& Field(const CustomerRecord& rec, int n) {
  CheckField(n);
  return n <= 20 ? rec.set1[n - 1] : rec.set2[n - 21];
}

int FieldWidth(int n) {
  CheckField(n);
  return kWidths[n - 1];
}

int FieldOffset(int n) {
  CheckField(n);
  return kOffsets[n - 1];
}

std::string PackRecord(const CustomerRecord& rec) {
  std::string out;
  out.reserve(kRecordBytes);
  for (int n = 1; n <= kCustomerFields; ++n) out += PadRight(Field(rec, n), kWidths[n - 1]);
  return out;
}

CustomerRecord UnpackRecord(const std::string& bytes) {
  std::string whole = PadRight(bytes, kRecordBytes);
  CustomerRecord rec;
  for (int n = 1; n <= kCustomerFields; ++n) {
    std::string text = whole.substr(kOffsets[n - 1], kWidths[n - 1]);
    Field(rec, n) = n <= 20 ? UpperCase(text) : text;
  }
  return rec;
}

CustomerRecord BlankRecord() { return UnpackRecord(std::string()); }

CustomerRecord VacantRecord() {
  CustomerRecord rec;
  Field(rec, 2) = "~";
  Field(rec, 3) = "~";
  return rec;
}

bool IsVacantRecordBytes(const std::string& bytes) {
  std::string whole = PadRight(bytes, kRecordBytes);
  if (TrimRight(whole.substr(kNameOffset, kNameWidth)) == "~") return true;
  for (char ch : whole)
    if (ch != ' ' && ch != '\0') return false;
  return true;
}
