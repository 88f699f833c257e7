// One customer: 40 text fields, held as two sets of 20 (set 1 = fields 1-20, the customer data;
// set 2 = fields 21-40, the four invoice slots and their sales-tax texts), stored in record.dta
// as one 768-byte record of the fields laid end to end, each blank-padded or cut to its width.
#pragma once
#include <array>
#include <string>
#include <string_view>

constexpr int kCustomerFields = 40;
constexpr int kRecordBytes = 768;
extern const char* const kRecordFile;  // "record.dta"

struct CustomerRecord {
  std::array<std::string, 20> set1;  // fields 1-20
  std::array<std::string, 20> set2;  // fields 21-40
};

// Field n (1-40); any other n is a programming error and throws std::out_of_range.
[[noreturn]] void ThrowNoSuchField(int n);  // the throw
inline std::string& Field(CustomerRecord& rec, int n) {
  if (n < 1 || n > kCustomerFields) ThrowNoSuchField(n);
  return n <= 20 ? rec.set1[static_cast<size_t>(n - 1)] : rec.set2[static_cast<size_t>(n - 21)];
}
inline const std::string& Field(const CustomerRecord& rec, int n) {
  if (n < 1 || n > kCustomerFields) ThrowNoSuchField(n);
  return n <= 20 ? rec.set1[static_cast<size_t>(n - 1)] : rec.set2[static_cast<size_t>(n - 21)];
}

// The widths of fields 1-40 in record.dta, and where each begins in the record.
constexpr std::array<int, kCustomerFields> kFieldWidths = {
    8,  11, 19, 30, 30, 27, 25, 30, 30, 30,  // fields 1-10
    30, 30, 30, 40, 40, 50, 50, 50, 50, 6,   // fields 11-20
    6,  8,  8,  8,  6,  8,  8,  8,  6,  8,   // fields 21-30: slots A, B, C
    8,  8,  6,  8,  8,  8,  8,  8,  8,  8};  // fields 31-40: slot D, then the four tax texts
constexpr std::array<int, kCustomerFields + 1> kFieldOffsets = [] {
  std::array<int, kCustomerFields + 1> off{};
  for (int i = 0; i < kCustomerFields; ++i) off[i + 1] = off[i] + kFieldWidths[i];
  return off;
}();  // kFieldOffsets[n - 1] is where field n begins; the last entry is the record's length
static_assert(kFieldOffsets[kCustomerFields] == kRecordBytes, "the fields fill the record exactly");

// Width of field n (1-40) in record.dta and its byte offset within the record.
int FieldWidth(int n);
int FieldOffset(int n);

// The 768 bytes of a record: every field left-justified, blank-padded or cut to its width.
std::string PackRecord(const CustomerRecord& rec);
// The fields of a record's bytes, each at its full width; fields 1-20 upper-cased (a-z only),
// fields 21-40 as stored. Bytes missing at the end read as blanks.
CustomerRecord UnpackRecord(const std::string& bytes);
// The same into a record whose fields are reused (no new text is made when they have room).
void UnpackRecordInto(std::string_view bytes, CustomerRecord& rec);
// The 768 bytes the fields are unpacked from, into whole: the record's bytes, blanks for bytes
// missing at the end, fields 1-20 upper-cased (field n at kFieldOffsets[n - 1]).
void ReadableRecordBytes(std::string_view bytes, char* whole);
// UnpackRecordInto from the readable bytes already made.
void UnpackReadableBytesInto(const char* whole, CustomerRecord& rec);
// The same for fields 1, 2 and 21-40 alone (the account, the name, the invoice slots and their
// tax texts: what a listing's head line and its invoice figures are made of); fields 3-20 are
// left as they were.
void UnpackHeadAndSlotsInto(const char* whole, CustomerRecord& rec);
// All 40 fields blank at their full widths (a record that is not in the file).
CustomerRecord BlankRecord();
// The vacant (deleted) record: ACCOUNT # and NAME hold "~", every other field is empty.
CustomerRecord VacantRecord();
// True when the record's bytes are those of a vacant record, or hold nothing but blanks and
// NULs (a slot that never held a customer).
bool IsVacantRecordBytes(const std::string& bytes);

// A NAME as it is filed, "last,first" (CHEN,ANNE), in reading order (ANNE CHEN): the part
// after the first comma, a blank, the part before it, each trimmed. A name without a comma, or
// with nothing on one side of it, stays as it is, trimmed.
std::string NameInReadingOrder(const std::string& filed);
