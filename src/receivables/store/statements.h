// Statements are made from the invoice slots of the customer records, walked in the order of
// the name index sorted on the two-letter keys. Neighbours in that order with the same key and
// the same account number share one statement. This holds the figures of one run: the open
// slots of every customer, read in one sequential walk of record.dta, and the steps that open
// and close statements along the walk.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "customers/store/nameindex.h"
#include "customers/store/record.h"

// Sorts positions 1..top of the index in place on the two-letter key, ascending, with the
// system's one sort; the order stays until the index is rebuilt.
void SortIndexByKey(NameIndex& index, int top);

enum class StatementForm {
  kBatch,       // slots with a balance above 0.01 or below -0.01
  kIndividual,  // only balances above 0.01
  kReport,      // as the batch; a customer's foot only when the net is past 0.006
};

struct StatementSlot {
  double balanceValue = 0;
};

// One customer's part of a statement: the fields of its head and its slots, copied out of the
// record's bytes as ReadRecord gives them (fields 2-6 upper-cased, the slots as stored), each
// at its full width.
struct StatementCustomer {
  static constexpr int kHeadBytes = 117;  // fields 2-6: account, name, company, address, city
  static constexpr int kSlotBytes = 120;  // fields 21-36: number, date, total, balance of A-D

  int record = 0;
  std::array<char, kHeadBytes> head{};
  std::array<char, kSlotBytes> slotFields{};
  std::array<StatementSlot, 4> slots;  // A-D

  // Field 2-6 or 21-36 of the record (any other field: empty).
  std::string_view Field(int n) const {
    if (n >= 2 && n <= 6)
      return {head.data() + kFieldOffsets[n - 1] - kFieldOffsets[1],
              static_cast<size_t>(kFieldWidths[n - 1])};
    if (n >= 21 && n <= 36)
      return {slotFields.data() + kFieldOffsets[n - 1] - kFieldOffsets[20],
              static_cast<size_t>(kFieldWidths[n - 1])};
    return {};
  }
  std::string_view account() const { return Field(2); }
  std::string_view name() const { return Field(3); }
  std::string_view company() const { return Field(4); }
  std::string_view address() const { return Field(5); }
  std::string_view city() const { return Field(6); }
  // Slot s (1-4): its invoice number, date, total and balance due.
  std::string_view number(int s) const { return Field(17 + 4 * s); }
  std::string_view date(int s) const { return Field(18 + 4 * s); }
  std::string_view total(int s) const { return Field(19 + 4 * s); }
  std::string_view balance(int s) const { return Field(20 + 4 * s); }
};

static_assert(kFieldOffsets[6] - kFieldOffsets[1] == StatementCustomer::kHeadBytes &&
                  kFieldOffsets[36] - kFieldOffsets[20] == StatementCustomer::kSlotBytes,
              "the statement fields match the record layout");

// True when a slot of this balance is listed in the form.
bool IsOpenBalance(double balance, StatementForm form);

// True when the statement of `entry` goes on over the record of `next` (the next index
// entry): same two-letter key, the next key not vacant, and the same account number. Records
// without an account number are never taken as one customer.
// (Taken at every entry of a walk: defined here, so that it costs no call.)
inline bool ContinuesInto(const IndexEntry& entry, const IndexEntry& next) {
  // The account first: neighbours in the sorted index mostly share their key, seldom their
  // account. (The key's two letters compared one by one: comparing the arrays calls memcmp.)
  return entry.account == next.account && entry.account != 0 && entry.key[0] == next.key[0] &&
         entry.key[1] == next.key[1] && !IsVacantKey(next);
}

// The customers of a run that have at least one open slot in the form, by record number.
struct StatementSources {
  std::vector<StatementCustomer> customers;  // in record order (in index order once arranged)
  std::vector<int> at;  // by record number: 1 + its customer's place in `customers` (0: none)
  bool ok = true;
  std::string error;  // "path: reason" when record.dta could not be read
  const StatementCustomer* Find(int record) const {
    if (record < 1 || record >= static_cast<int>(at.size())) return nullptr;
    int k = at[static_cast<size_t>(record)];
    return k == 0 ? nullptr : &customers[static_cast<size_t>(k - 1)];
  }
};
// Moves the customers into the order of the index (positions 1..top), where a run prints
// them: the run then finds each customer just after the one before in memory, rather than
// anywhere. Customers the index does not name keep their place at the end.
void ArrangeInIndexOrder(StatementSources& src, const NameIndex& index, int top);
// One walk of record.dta over records 1..top; only records wanted (when given) are looked at.
StatementSources CollectStatementSources(int top, StatementForm form,
                                         const std::function<bool(int)>& wanted = {});

// The balances of slots A-D of one record (0 for a settled slot).
using SlotBalances = std::array<double, 4>;

// The balances of the records the index names (positions 1..top), laid out in the order of
// the index, without their texts: for a run that shows the texts of only some of its customers
// and reads those again when it shows them (ReadStatementCustomer). A run going down the index
// then finds each entry's balances just after the one before in memory.
struct StatementBalances {
  // By index position: its record's balances, where one of them is open (elsewhere unset).
  std::unique_ptr<SlotBalances[]> entries;
  // By index position: the slots of its record open in the form, bit s - 1 for slot s.
  std::vector<uint8_t> open;
  // The customers (texts and balances) of the records named at the last positions asked for
  // that have something open, as ReadStatementCustomer reads them: the end of a run shows
  // those without reading them again.
  std::vector<StatementCustomer> last;
  bool ok = true;
  std::string error;  // "path: reason" when record.dta could not be read
  // The balances of index entry i's record, or nullptr when nothing of it is open.
  const SlotBalances* AtEntry(int i) const {
    if (i < 1 || i >= static_cast<int>(open.size()) || !open[static_cast<size_t>(i)])
      return nullptr;
    return &entries[static_cast<size_t>(i)];
  }
  // The slots of index entry i's record open in the form (bit s - 1 for slot s), 0 for none.
  unsigned OpenSlots(int i) const {
    return i < 1 || i >= static_cast<int>(open.size()) ? 0 : open[static_cast<size_t>(i)];
  }
  // The customer of record r among `last`, or nullptr.
  const StatementCustomer* LastCustomer(int r) const {
    for (const StatementCustomer& cu : last)
      if (cu.record == r) return &cu;
    return nullptr;
  }
};
// One walk of record.dta over records 1..top, as CollectStatementSources walks it; the
// customers of the records named at the last `keepLast` positions are kept whole.
StatementBalances CollectStatementBalances(const NameIndex& index, int top, StatementForm form,
                                           int keepLast = 0);

// One record's customer as the walk collects it (texts and balances), read on its own; false,
// with "path: reason", when record.dta could not be read.
bool ReadStatementCustomer(int record, StatementCustomer& cu, std::string& error);

// Where the walk stands: a statement is open once its head has been written.
struct StatementState {
  bool open = false;
  double net = 0;    // sum of the balances the open statement lists
  double total = 0;  // sum of the amounts the feet of the statements closed so far print
};

// What to write for one index entry: a head before its first listed slot (when no statement
// is open), the slots listed, and a foot after them when the statement closes here.
struct StatementStep {
  bool head = false;
  int slotCount = 0;
  std::array<int, 4> slots{};  // the first slotCount: slot numbers 1-4 in order
  bool foot = false;
  double footNet = 0;      // the net of the closed statement (0 when within a cent)
};
// Takes one entry's customer (nullptr: nothing open) along the walk. continues: the statement
// goes on over the next entry. A printed statement that has a head always gets its foot when
// it closes, whatever its net, so that the next customer starts on a fresh page. The report
// closes a customer with a foot only when its net is past 0.006, but never carries a net on
// to the next customer.
StatementStep StepStatement(StatementState& st, const StatementCustomer* customer, bool continues,
                            StatementForm form);
// The same for a record known by its balances alone (nullptr: nothing open).
StatementStep StepStatement(StatementState& st, const SlotBalances* balances, bool continues,
                            StatementForm form);
// A statement still open when the walk ends (it was aborted after a customer that goes on):
// the foot that closes it, or no foot when none is open.
StatementStep CloseStatement(StatementState& st, StatementForm form);

// The step of an entry whose open slots in the form are known already (bit s - 1 for slot s,
// as StatementBalances::OpenSlots gives them; 0: nothing open), with their balances. The other
// steps come down to this one; a run that walks the whole index takes it where it stands.
// The step is made in `step` where it is to stay (a walk's own place for it): a step made
// apart a field at a time and then copied on as a whole would have the copy wait for those
// writes.
inline void StepOpenSlotsInto(StatementStep& step, StatementState& st,
                              const SlotBalances& balances, unsigned open, bool continues,
                              StatementForm form) {
  step = StatementStep{};
  // The open slots in order, lowest bit first. (Going by the bits that are set, rather than
  // testing each slot in turn: which slots are open varies from one entry to the next.)
  if (open != 0 && !st.open) {
    step.head = true;
    st.open = true;
  }
  for (unsigned left = open & 15; left != 0; left &= left - 1) {
    const int s = std::countr_zero(left) + 1;
    step.slots[static_cast<size_t>(step.slotCount++)] = s;
    st.net += balances[static_cast<size_t>(s - 1)];
  }
  if (st.open && !continues) {
    const StatementStep close = CloseStatement(st, form);
    step.foot = close.foot;
    step.footNet = close.footNet;
  }
}
inline StatementStep StepOpenSlots(StatementState& st, const SlotBalances& balances,
                                   unsigned open, bool continues, StatementForm form) {
  StatementStep step;
  StepOpenSlotsInto(step, st, balances, open, continues, form);
  return step;
}
