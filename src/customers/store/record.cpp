#include "customers/store/record.h"

#include <algorithm>
#include <stdexcept>

#include "console/format.h"

namespace {
static_assert(kFieldOffsets[20] == 616, "fields 1-20 take bytes 0-615");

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

CustomerRecord UnpackRecord(const std::string& bytes) {
  std::string whole = PadRight(bytes, kRecordBytes);
  CustomerRecord rec;
  for (int n = 1; n <= kCustomerFields; ++n) {
    std::string text = whole.substr(kFieldOffsets[n - 1], kFieldWidths[n - 1]);
    Field(rec, n) = n <= 20 ? UpperCase(text) : text;
  }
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
