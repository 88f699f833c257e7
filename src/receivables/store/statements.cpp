#include "receivables/store/statements.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "console/format.h"
#include "customers/store/recordscan.h"

namespace {
constexpr float kCent = 0.01f;          // the statements' threshold, in single precision
constexpr float kReportFoot = 0.006f;   // the report's threshold for a customer's foot

// True when one of the 8 bytes at p is a digit 1-9, all eight looked at together: a byte below
// 128 is between "0" and ":" exactly when adding 127 - "0" sets its high bit and adding
// 127 - "9" does not (bytes of 128 and up are not digits and are masked out).
bool HasDigitOneToNine(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, sizeof x);
  constexpr uint64_t kOnes = ~uint64_t{0} / 255, kHigh = kOnes * 128;
  const uint64_t low = x & (kOnes * 127);
  return ((kOnes * (127 + '9' + 1) - low) & ~x & (low + kOnes * (127 - '0')) & kHigh) != 0;
}

// Balances are compared with the thresholds in single precision, so that a balance of
// exactly a cent counts as settled.
bool PastCent(double value) {
  float v = static_cast<float>(value);
  return v > kCent || v < -kCent;
}
}  // namespace

void SortIndexByKey(NameIndex& index, int top) {
  SortIndexEntries(index, top, 2, 2);
}

bool IsOpenBalance(double balance, StatementForm form) {
  if (form == StatementForm::kIndividual) return static_cast<float>(balance) > kCent;
  return PastCent(balance);
}

void ArrangeInIndexOrder(StatementSources& src, const NameIndex& index, int top) {
  if (src.customers.empty()) return;
  top = std::clamp(top, 0, static_cast<int>(index.size()) - 1);
  // 1. Where each customer goes: the customers the index names in its order (a record named
  // twice at its first place), then the others in record order.
  const size_t n = src.customers.size();
  std::vector<int> sourceOf;  // by place in the new order: the customer's place now
  sourceOf.reserve(n);
  std::vector<int> at(src.at.size(), 0);
  auto place = [&](int r) {
    if (r < 1 || static_cast<size_t>(r) >= src.at.size()) return;
    int& from = src.at[static_cast<size_t>(r)];
    if (from == 0) return;
    sourceOf.push_back(from - 1);
    at[static_cast<size_t>(r)] = static_cast<int>(sourceOf.size());
    from = 0;  // a record named twice is placed once
  };
  for (int i = 1; i <= top; ++i) place(index[static_cast<size_t>(i)].record);
  for (size_t r = 1; r < src.at.size() && sourceOf.size() < n; ++r) place(static_cast<int>(r));
  // 2. The customers moved there where they stand, one cycle of places at a time, each
  // customer copied once (and the first of each cycle once more): no second room for them.
  for (size_t k = 0; k < n; ++k) {
    if (sourceOf[k] < 0 || static_cast<size_t>(sourceOf[k]) == k) continue;
    StatementCustomer first = src.customers[k];
    size_t j = k;
    while (static_cast<size_t>(sourceOf[j]) != k) {
      const size_t from = static_cast<size_t>(sourceOf[j]);
      src.customers[j] = src.customers[from];
      sourceOf[j] = -1;
      j = from;
    }
    src.customers[j] = first;
    sourceOf[j] = -1;
  }
  src.at = std::move(at);
}

namespace {
// Where the fields a statement shows lie in a record's bytes.
struct RecordSpans {
  std::array<size_t, 4> balanceAt{};
  size_t headAt = 0, slotsAt = 0;
};
constexpr RecordSpans kLayout = [] {
  RecordSpans t;
  for (int s = 0; s < 4; ++s) t.balanceAt[s] = static_cast<size_t>(kFieldOffsets[23 + 4 * s]);
  t.headAt = static_cast<size_t>(kFieldOffsets[1]);
  t.slotsAt = static_cast<size_t>(kFieldOffsets[20]);
  return t;
}();

// n bytes copied with a-z made A-Z, eight at a time: a byte below 128 is a lower-case letter
// when adding 128 - "a" sets its top bit and adding 128 - "z" - 1 does not (no sum carries into
// the next byte, the top bits being masked off first).
void CopyUpperCased(char* to, const char* from, size_t n) {
  constexpr uint64_t kOnes = ~uint64_t{0} / 255, kHigh = kOnes * 128;
  size_t j = 0;
  for (; j + 8 <= n; j += 8) {
    uint64_t w;
    std::memcpy(&w, from + j, 8);
    const uint64_t low = w & ~kHigh;
    const uint64_t lower = (low + kOnes * (128 - 'a')) & ~(low + kOnes * (128 - 'z' - 1)) & ~w & kHigh;
    w ^= lower >> 2;  // the 0x20 bit of each lower-case letter
    std::memcpy(to + j, &w, 8);
  }
  for (; j < n; ++j) {
    const char ch = from[j];
    to[j] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
}

// The customer of a record's bytes: fields 2-6 upper-cased, as ReadRecord gives them; the
// slots as stored.
void FillCustomer(StatementCustomer& cu, int number, const char* bytes,
                  const SlotBalances& balances) {
  const RecordSpans& l = kLayout;
  cu.record = number;
  CopyUpperCased(cu.head.data(), bytes + l.headAt, cu.head.size());
  std::memcpy(cu.slotFields.data(), bytes + l.slotsAt, cu.slotFields.size());
  for (int s = 0; s < 4; ++s) cu.slots[static_cast<size_t>(s)].balanceValue = balances[s];
}

// The balance fields of a few records at a time, copied out of the block before any of them is
// read as a number: the copies do not wait on one another, so the block's bytes come in
// together rather than one record after another.
constexpr int kGatherRecords = 64;
using BalanceWords = std::array<std::array<uint64_t, 4>, kGatherRecords>;
static_assert(kFieldWidths[23] == 8 && kFieldWidths[27] == 8 && kFieldWidths[31] == 8 &&
                  kFieldWidths[35] == 8,
              "a balance field is one 8-byte word");

void GatherBalanceWords(const char* bytes, int count, BalanceWords& words) {
  for (int k = 0; k < count; ++k, bytes += kRecordBytes)
    for (int s = 0; s < 4; ++s)
      std::memcpy(&words[static_cast<size_t>(k)][static_cast<size_t>(s)],
                  bytes + kLayout.balanceAt[static_cast<size_t>(s)], 8);
}

// The value of a balance field as the program writes it: an optional "-", digits, a point,
// two digits and blanks to the end ("56.00   ", "-20.00  ", ".01     "), read eight bytes
// together. It is the digits as a whole number divided by 100, as NumberValue reads it. False
// for a field of any other form, left to NumberValue.
bool QuickBalance(uint64_t w, double& value) {
  constexpr uint64_t kOnes = ~uint64_t{0} / 255, kHigh = kOnes * 128, kLow = kOnes * 127;
  // 1. The bytes that are digits, the blanks, and the first point.
  const uint64_t low = w & kLow;
  const uint64_t digit = (kOnes * (127 + '9' + 1) - low) & ~w & (low + kOnes * (128 - '0')) & kHigh;
  auto bytesEqual = [&](char ch) {
    const uint64_t x = w ^ (kOnes * static_cast<unsigned char>(ch));
    return ~(((x & kLow) + kLow) | x) & kHigh;  // exact: no carry between bytes
  };
  const uint64_t points = bytesEqual('.');
  if (points == 0) return false;
  const int p = std::countr_zero(points) / 8;
  if (p > 5) return false;
  // 2. Digits before the point (the first may be "-"), two after it, blanks after those.
  const uint64_t before = (uint64_t{1} << (8 * p)) - 1;
  const uint64_t after = uint64_t{0xFFFF} << (8 * (p + 1));
  const uint64_t tail = p == 5 ? 0 : ~uint64_t{0} << (8 * (p + 3));
  const bool negative = p > 0 && (w & 0xFF) == '-';
  const uint64_t wholeDigits = negative ? before & ~uint64_t{0xFF} : before;
  if ((digit & (wholeDigits | after)) != (kHigh & (wholeDigits | after))) return false;
  if ((bytesEqual(' ') & tail) != (kHigh & tail)) return false;
  // 3. The digits moved to the last bytes, the last one last, and read as one number.
  const uint64_t d = w & (kOnes * 15) & ((digit >> 7) * 255);
  uint64_t y = ((d & before) << (8 * (6 - p))) | ((d & after) << (8 * (5 - p)));
  y = (y * 10) + (y >> 8);
  y = (((y & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
       (((y >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
  const double v = static_cast<double>(y) / 100;
  value = negative ? -v : v;
  return true;
}

// The balances of the four slots, and the slots open in the form as bits (bit s - 1 for
// slot s): 0 when none is.
unsigned OpenBalanceWords(const std::array<uint64_t, 4>& words, StatementForm form,
                          SlotBalances& balances) {
  unsigned open = 0;
  for (int s = 0; s < 4; ++s) {
    const char* field = reinterpret_cast<const char*>(&words[static_cast<size_t>(s)]);
    if (!HasDigitOneToNine(field)) {
      balances[static_cast<size_t>(s)] = 0;
      continue;
    }
    if (!QuickBalance(words[static_cast<size_t>(s)], balances[static_cast<size_t>(s)]))
      balances[static_cast<size_t>(s)] = NumberValue(std::string_view(field, 8));
    if (IsOpenBalance(balances[static_cast<size_t>(s)], form)) open |= 1u << s;
  }
  return open;
}

// The balances of the record's four slots; true when one of them is open in the form. Only the
// balances are looked at: the rest of the fields are cut out for the customers that have
// something to show.
bool OpenBalances(const char* bytes, StatementForm form, SlotBalances& balances) {
  std::array<uint64_t, 4> words;
  for (int s = 0; s < 4; ++s)
    std::memcpy(&words[static_cast<size_t>(s)],
                bytes + kLayout.balanceAt[static_cast<size_t>(s)], 8);
  return OpenBalanceWords(words, form, balances) != 0;
}
// How the walk of the balances marks each record.
enum : uint8_t {
  kNamed = 1,    // the index names it
  kKeepAll = 4,  // its customer is kept whole
};

// The room of the balances by record, kept from one run to the next: a run then writes into
// pages it has written before, not into fresh ones the system must first provide.
std::vector<SlotBalances>& BalanceRoom() {
  thread_local std::vector<SlotBalances> room;
  return room;
}

// The balances of records 1..top that are marked, by record in `balances` (set where
// something is open), with the slots open in the form in `open`; those marked kKeepAll with
// something open are kept whole in `kept`. A run of records at a time, a few records' balance
// fields gathered before any is read.
ScanResult WalkBalances(int top, StatementForm form, const std::vector<uint8_t>& marks,
                        std::vector<SlotBalances>& balances, std::vector<uint8_t>& open,
                        std::vector<StatementCustomer>& kept) {
  RecordScan walk;
  if (OpenRecordScan(walk, 1, top)) {
    ScannedRun run;
    while (NextRecordRun(walk, run)) {
      for (int r = run.first; r <= run.last; r += kGatherRecords) {
        const int last = std::min(run.last, r + kGatherRecords - 1);
        const char* bytes = run.bytes + static_cast<size_t>(r - run.first) * kRecordBytes;
        BalanceWords words;
        GatherBalanceWords(bytes, last - r + 1, words);
        for (int k = 0; k <= last - r; ++k) {
          const uint8_t m = marks[static_cast<size_t>(r + k)];
          if (m == 0) continue;
          SlotBalances& b = balances[static_cast<size_t>(r + k)];
          const unsigned o = OpenBalanceWords(words[static_cast<size_t>(k)], form, b);
          open[static_cast<size_t>(r + k)] = static_cast<uint8_t>(o);
          if (o != 0 && (m & kKeepAll))
            FillCustomer(kept.emplace_back(), r + k,
                         bytes + static_cast<size_t>(k) * kRecordBytes, b);
        }
      }
    }
  }
  return WalkEnded(walk, ScanResult{});
}
}  // namespace

StatementSources CollectStatementSources(int top, StatementForm form,
                                         const std::function<bool(int)>& wanted) {
  StatementSources src;
  top = std::max(top, 0);
  src.at.assign(static_cast<size_t>(top) + 1, 0);
  // Room for every record at once: the customers are not moved as they come, and the pages of
  // the room that no customer reaches are never touched.
  if (!wanted) src.customers.reserve(static_cast<size_t>(top));
  ScanResult scan = WalkRecordRuns(
      1, top,
      [&](int number, std::string_view bytes) {
        SlotBalances balances;
        if (!OpenBalances(bytes.data(), form, balances)) return true;
        FillCustomer(src.customers.emplace_back(), number, bytes.data(), balances);
        src.at[static_cast<size_t>(number)] = static_cast<int>(src.customers.size());
        return true;
      },
      wanted);
  src.ok = scan.ok;
  src.error = scan.error;
  return src;
}

StatementBalances CollectStatementBalances(const NameIndex& index, int top, StatementForm form,
                                           int keepLast) {
  StatementBalances src;
  top = std::max(top, 0);
  const int positions = std::min(top, static_cast<int>(index.size()) - 1);
  const size_t size = static_cast<size_t>(std::max(positions, 0)) + 1;
  // 1. The records the index names, and those at its last positions. 2. Their balances, in
  // record order, as the walk reads them. 3. Each position's balances, in the order of the
  // index. Balances are read only where something is open: they need no first value.
  std::vector<uint8_t> marks(static_cast<size_t>(top) + 1, 0);
  for (int i = 1; i <= positions; ++i) {
    const int r = index[static_cast<size_t>(i)].record;
    if (r < 1 || r > top) continue;
    marks[static_cast<size_t>(r)] |= i > positions - keepLast ? kNamed | kKeepAll : kNamed;
  }
  std::vector<SlotBalances>& balances = BalanceRoom();
  if (balances.size() < static_cast<size_t>(top) + 1) balances.resize(static_cast<size_t>(top) + 1);
  std::vector<uint8_t> open(static_cast<size_t>(top) + 1, 0);
  ScanResult scan = WalkBalances(top, form, marks, balances, open, src.last);
  src.entries.reset(new SlotBalances[size]);
  src.open.assign(size, 0);
  for (int i = 1; i <= positions; ++i) {
    const int r = index[static_cast<size_t>(i)].record;
    if (r < 1 || r > top || open[static_cast<size_t>(r)] == 0) continue;
    src.open[static_cast<size_t>(i)] = open[static_cast<size_t>(r)];
    src.entries[static_cast<size_t>(i)] = balances[static_cast<size_t>(r)];
  }
  src.ok = scan.ok;
  src.error = scan.error;
  return src;
}

bool ReadStatementCustomer(int record, StatementCustomer& cu, std::string& error) {
  std::string bytes;
  bool inFile = true;
  if (!ReadRecordBytes(record, bytes, inFile, error)) return false;
  SlotBalances balances;
  (void)OpenBalances(bytes.data(), StatementForm::kBatch, balances);
  FillCustomer(cu, record, bytes.data(), balances);
  return true;
}

namespace {
bool FootDue(double net, StatementForm form) {
  float v = static_cast<float>(net);
  if (form == StatementForm::kReport) return v > kReportFoot || v < -kReportFoot;
  return true;
}
}  // namespace

namespace {
// The slots of these balances open in the form, as bits.
unsigned OpenSlotsOf(const SlotBalances& balances, StatementForm form) {
  unsigned open = 0;
  for (int s = 0; s < 4; ++s)
    if (IsOpenBalance(balances[static_cast<size_t>(s)], form)) open |= 1u << s;
  return open;
}
}  // namespace

StatementStep StepStatement(StatementState& st, const StatementCustomer* customer, bool continues,
                            StatementForm form) {
  SlotBalances balances{};
  if (customer)
    for (size_t s = 0; s < 4; ++s) balances[s] = customer->slots[s].balanceValue;
  return StepOpenSlots(st, balances, customer ? OpenSlotsOf(balances, form) : 0, continues, form);
}

StatementStep StepStatement(StatementState& st, const SlotBalances* balances, bool continues,
                            StatementForm form) {
  static const SlotBalances kNone{};
  return StepOpenSlots(st, balances ? *balances : kNone,
                       balances ? OpenSlotsOf(*balances, form) : 0, continues, form);
}

StatementStep CloseStatement(StatementState& st, StatementForm form) {
  StatementStep step;
  if (!st.open) return step;
  if (FootDue(st.net, form)) {
    step.foot = true;
    step.footNet = PastCent(st.net) ? st.net : 0;
    if (form == StatementForm::kReport) step.footNet = st.net;
    // The run total adds what the foot prints, not the net behind it: a net of 0.008 prints
    // as 0.00 on a statement, and the total must be the sum of the figures on paper.
    st.total += PrintedAmount(step.footNet, 2);
  }
  st.open = false;
  st.net = 0;
  return step;
}
