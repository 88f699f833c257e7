#include "receivables/store/statements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/format.h"
#include "customers/store/recordscan.h"

namespace {
constexpr float kCent = 0.01f;          // the statements' threshold, in single precision
constexpr float kReportFoot = 0.006f;   // the report's threshold for a customer's foot

// The value of a balance field: a field without a digit 1-9 is 0 whatever else it holds, and
// most settled slots are blank or 0.00, so the full reading is saved for the others.
double BalanceValue(std::string_view field) {
  for (char ch : field)
    if (ch >= '1' && ch <= '9') return NumberValue(field);
  return 0;
}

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

bool ContinuesInto(const IndexEntry& entry, const IndexEntry& next) {
  return entry.key == next.key && !IsVacantKey(next) && entry.account == next.account &&
         entry.account != 0;
}

void ArrangeInIndexOrder(StatementSources& src, const NameIndex& index, int top) {
  if (src.customers.empty()) return;
  top = std::clamp(top, 0, static_cast<int>(index.size()) - 1);
  std::vector<StatementCustomer> arranged;
  arranged.reserve(src.customers.size());
  std::vector<int> at(src.at.size(), 0);
  auto move = [&](int r) {
    if (r < 1 || static_cast<size_t>(r) >= src.at.size()) return;
    int& from = src.at[static_cast<size_t>(r)];
    if (from == 0) return;
    arranged.push_back(src.customers[static_cast<size_t>(from - 1)]);
    at[static_cast<size_t>(r)] = static_cast<int>(arranged.size());
    from = 0;  // a record named twice is moved once
  };
  for (int i = 1; i <= top; ++i) move(index[static_cast<size_t>(i)].record);
  for (size_t r = 1; r < src.at.size() && arranged.size() < src.customers.size(); ++r)
    move(static_cast<int>(r));
  src.customers = std::move(arranged);
  src.at = std::move(at);
}

namespace {
// Where the fields a statement shows lie in a record's bytes.
struct RecordSpans {
  std::array<size_t, 4> balanceAt{};
  size_t width = 0, headAt = 0, slotsAt = 0;
};
constexpr RecordSpans kLayout = [] {
  RecordSpans t;
  for (int s = 0; s < 4; ++s) t.balanceAt[s] = static_cast<size_t>(kFieldOffsets[23 + 4 * s]);
  t.width = static_cast<size_t>(kFieldWidths[23]);
  t.headAt = static_cast<size_t>(kFieldOffsets[1]);
  t.slotsAt = static_cast<size_t>(kFieldOffsets[20]);
  return t;
}();

// The balances of the record's four slots; true when one of them is open in the form. Only the
// balances are looked at: the rest of the fields are cut out for the customers that have
// something to show.
bool OpenBalances(const char* bytes, StatementForm form, SlotBalances& balances) {
  const RecordSpans& l = kLayout;
  balances = {};
  bool any = false;
  for (int s = 0; s < 4; ++s) {
    if (l.width == 8 && !HasDigitOneToNine(bytes + l.balanceAt[s])) continue;
    balances[s] = BalanceValue(std::string_view(bytes + l.balanceAt[s], l.width));
    any = any || IsOpenBalance(balances[s], form);
  }
  return any;
}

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

StatementBalances CollectStatementBalances(const NameIndex& index, int top,
                                           StatementForm form) {
  StatementBalances src;
  top = std::max(top, 0);
  const int positions = std::min(top, static_cast<int>(index.size()) - 1);
  src.entries.assign(static_cast<size_t>(std::max(positions, 0)) + 1, SlotBalances{});
  src.open.assign(src.entries.size(), 0);
  // Where each record's balances go: its first position in the index; a record named again
  // further down gets a copy once the walk is over.
  std::vector<int> firstAt(static_cast<size_t>(top) + 1, 0);
  std::vector<int> again;
  for (int i = 1; i <= positions; ++i) {
    const int r = index[static_cast<size_t>(i)].record;
    if (r < 1 || r > top) continue;
    int& first = firstAt[static_cast<size_t>(r)];
    if (first == 0) first = i;
    else again.push_back(i);
  }
  ScanResult scan = WalkRecordRuns(1, top, [&](int number, std::string_view bytes) {
    const int at = firstAt[static_cast<size_t>(number)];
    if (at == 0) return true;
    SlotBalances& balances = src.entries[static_cast<size_t>(at)];
    if (OpenBalances(bytes.data(), form, balances)) src.open[static_cast<size_t>(at)] = 1;
    return true;
  });
  for (int i : again) {
    const int at = firstAt[static_cast<size_t>(index[static_cast<size_t>(i)].record)];
    src.entries[static_cast<size_t>(i)] = src.entries[static_cast<size_t>(at)];
    src.open[static_cast<size_t>(i)] = src.open[static_cast<size_t>(at)];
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
// One entry's step along the walk; balance(s) gives the balance of slot s (1-4).
template <typename Balance>
StatementStep Step(StatementState& st, bool has, const Balance& balance, bool continues,
                   StatementForm form) {
  StatementStep step;
  if (has) {
    for (int s = 1; s <= 4; ++s) {
      const double b = balance(s);
      if (!IsOpenBalance(b, form)) continue;
      if (!st.open) {
        step.head = true;
        st.open = true;
      }
      step.slots[static_cast<size_t>(step.slotCount++)] = s;
      st.net += b;
    }
  }
  if (st.open && !continues) {
    StatementStep close = CloseStatement(st, form);
    step.foot = close.foot;
    step.footNet = close.footNet;
  }
  return step;
}
}  // namespace

StatementStep StepStatement(StatementState& st, const StatementCustomer* customer, bool continues,
                            StatementForm form) {
  return Step(
      st, customer != nullptr,
      [&](int s) { return customer->slots[static_cast<size_t>(s - 1)].balanceValue; }, continues,
      form);
}

StatementStep StepStatement(StatementState& st, const SlotBalances* balances, bool continues,
                            StatementForm form) {
  return Step(
      st, balances != nullptr, [&](int s) { return (*balances)[static_cast<size_t>(s - 1)]; },
      continues, form);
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
