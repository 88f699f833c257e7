#include "receivables/store/statements.h"

#include <gtest/gtest.h>

#include <string>

#include "console/format.h"
#include "customers/store/record.h"
#include "support/harness.h"

namespace {
IndexEntry E(const char* key, float account, int16_t record = 1) {
  IndexEntry e;
  e.record = record;
  e.key = {key[0], key[1]};
  e.account = account;
  return e;
}

StatementCustomer WithBalances(std::initializer_list<double> balances) {
  StatementCustomer cu;
  int s = 0;
  for (double b : balances) cu.slots[static_cast<size_t>(s++)].balanceValue = b;
  return cu;
}
}  // namespace

TEST(StatementGrouping, NeighboursOfOneAccountShareAStatement) {
  struct Case {
    IndexEntry a, b;
    bool continues;
  } cases[] = {
      {E("AA", 1001), E("AA", 1001), true},
      {E("AA", 1001), E("AB", 1001), false},
      {E("AA", 1001), E("AA", 1002), false},
      {E("~ ", 1001), E("~ ", 1001), false},
      {E("AA", 1001), E("~ ", 1001), false},
      // Customers without an account number are never one customer.
      {E("B ", 0), E("B ", 0), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContinuesInto(c.a, c.b), c.continues) << KeyText(c.a) << "/" << KeyText(c.b);
}

TEST(StatementGrouping, OpenBalancesByForm) {
  struct Case {
    double balance;
    bool batch, individual;
  } cases[] = {
      {0.01, false, false}, {-0.01, false, false}, {0.011, true, true},
      {-0.02, true, false}, {0.02, true, true},    {0, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOpenBalance(c.balance, StatementForm::kBatch), c.batch) << c.balance;
    EXPECT_EQ(IsOpenBalance(c.balance, StatementForm::kReport), c.batch) << c.balance;
    EXPECT_EQ(IsOpenBalance(c.balance, StatementForm::kIndividual), c.individual) << c.balance;
  }
}

TEST(StatementGrouping, AStatementWithAHeadAlwaysCloses) {
  StatementState st;
  StatementCustomer even = WithBalances({50.00, -50.00});
  StatementStep step = StepStatement(st, &even, false, StatementForm::kBatch);
  EXPECT_TRUE(step.head);
  ASSERT_EQ(step.slotCount, 2);
  EXPECT_EQ(step.slots[0], 1);
  EXPECT_EQ(step.slots[1], 2);
  EXPECT_TRUE(step.foot);
  EXPECT_EQ(step.footNet, 0);
  EXPECT_FALSE(st.open);
  // The next customer starts a statement of its own, its net not carried from the last one.
  StatementCustomer next = WithBalances({0, 12.5});
  step = StepStatement(st, &next, false, StatementForm::kBatch);
  EXPECT_TRUE(step.head);
  EXPECT_EQ(step.footNet, 12.5);
  EXPECT_EQ(st.total, 12.5);
}

TEST(StatementGrouping, ReportFootOnlyPastItsThreshold) {
  StatementState st;
  StatementCustomer small = WithBalances({0.02, -0.016});  // net .004
  StatementStep step = StepStatement(st, &small, false, StatementForm::kReport);
  EXPECT_TRUE(step.head);
  EXPECT_FALSE(step.foot);
  StatementCustomer other = WithBalances({0.02, -0.012});  // net .008
  step = StepStatement(st, &other, false, StatementForm::kReport);
  EXPECT_TRUE(step.head);
  EXPECT_TRUE(step.foot);
  EXPECT_NEAR(step.footNet, 0.008, 1e-12);
  EXPECT_EQ(st.total, 0.01);  // what the foot prints, not the net behind it
}

TEST(StatementGrouping, AContinuingStatementClosesAtItsLastRecord) {
  StatementState st;
  StatementCustomer a = WithBalances({10}), b = WithBalances({0}), c = WithBalances({5});
  StatementStep s1 = StepStatement(st, &a, true, StatementForm::kBatch);
  StatementStep s2 = StepStatement(st, &b, true, StatementForm::kBatch);
  StatementStep s3 = StepStatement(st, &c, false, StatementForm::kBatch);
  EXPECT_TRUE(s1.head);
  EXPECT_FALSE(s1.foot || s2.head || s2.foot || s3.head);
  EXPECT_TRUE(s3.foot);
  EXPECT_EQ(s3.footNet, 15);
  EXPECT_FALSE(CloseStatement(st, StatementForm::kBatch).foot);
}

// The walk reads only the balances of every record and copies out the rest for the customers
// with something open: each balance reads as NumberValue of its field when the field holds a
// digit 1-9 and as 0 otherwise, whatever other bytes stand in it, and the fields come out as
// ReadRecord gives them.
TEST(StatementSources, BalancesAndFieldsAsTheRecordHoldsThem) {
  const std::string balances[] = {"56.00",   "0.00",  "",        ".01",      "-.02",   "0.0:",
                                  "/9",      "\xb9", "  1.00",  "1e2",      "abc",    "0 0 0 5",
                                  "-0.00",   "9",     "00000001", "\xff\xfe" "1", "12345678", ":::::::1",
                                  // as the program writes them, and near misses of that form
                                  "-20.00",  "12345.67", "-1234.56", "99999.99", ".5",  "-.5",
                                  "1.2.3",   "1.234",  "12.3",    "- 1.00",   "1.00 x", "1.0-",
                                  "-1-2.00", "1.00\t",  "123456.7", "-12345.6", "1..00", "9.99"};
  TempFolder tmp;
  std::string file;
  const int count = static_cast<int>(std::size(balances));
  for (int n = 1; n <= count; ++n) {
    CustomerRecord rec = BlankRecord();
    Field(rec, 2) = "a" + std::to_string(n);
    Field(rec, 3) = "smith, ann " + std::to_string(n);
    Field(rec, 6) = "springfield";
    Field(rec, 21) = std::to_string(100000 + n);
    Field(rec, 22) = "03-01-95";
    Field(rec, 23) = "9.00";
    Field(rec, 24) = balances[n - 1];
    Field(rec, 36) = n % 2 ? "" : "0.00";
    file += PackRecord(rec);
  }
  tmp.Write(kRecordFile, file);
  StatementSources src = CollectStatementSources(count, StatementForm::kBatch);
  ASSERT_TRUE(src.ok) << src.error;
  for (int n = 1; n <= count; ++n) {
    const std::string field = PadRight(balances[n - 1], 8);
    bool digit = field.find_first_of("123456789") != std::string::npos;
    double value = digit ? NumberValue(field) : 0;
    const StatementCustomer* cu = src.Find(n);
    ASSERT_EQ(cu != nullptr, IsOpenBalance(value, StatementForm::kBatch)) << "[" << field << "]";
    if (!cu) continue;
    EXPECT_EQ(cu->record, n);
    EXPECT_EQ(cu->slots[0].balanceValue, value) << "[" << field << "]";
    EXPECT_EQ(cu->slots[3].balanceValue, 0);
    std::string name = "SMITH, ANN " + std::to_string(n);
    EXPECT_EQ(cu->account(), PadRight("A" + std::to_string(n), 11));
    EXPECT_EQ(cu->name(), PadRight(name, 19));
    EXPECT_EQ(cu->company(), std::string(30, ' '));
    EXPECT_EQ(cu->city(), PadRight("SPRINGFIELD", 27));
    EXPECT_EQ(cu->number(1), PadRight(std::to_string(100000 + n), 6));
    EXPECT_EQ(cu->date(1), "03-01-95");
    EXPECT_EQ(cu->total(1), "9.00    ");
    EXPECT_EQ(cu->balance(1), field);
    EXPECT_EQ(cu->balance(4), n % 2 ? "        " : "0.00    ");
  }
  EXPECT_EQ(src.Find(0), nullptr);
  EXPECT_EQ(src.Find(count + 1), nullptr);
}

// Arranged in the order of the index, every customer is still found under its record with
// the same figures, and the customers the index names lie one after another in its order; a
// record the index names twice, or not at all, keeps its one customer.
TEST(StatementSources, ArrangedInIndexOrderEachCustomerStaysItsRecords) {
  TempFolder tmp;
  std::string file;
  const int count = 7;
  for (int n = 1; n <= count; ++n) {
    CustomerRecord rec = BlankRecord();
    Field(rec, 3) = "customer " + std::to_string(n);
    Field(rec, 24) = n == 4 ? "0.00" : std::to_string(n) + ".00";  // record 4 has nothing open
    file += PackRecord(rec);
  }
  tmp.Write(kRecordFile, file);
  StatementSources src = CollectStatementSources(count, StatementForm::kBatch);
  ASSERT_TRUE(src.ok) << src.error;
  NameIndex index(count + 1);
  const int order[] = {6, 2, 4, 2, 7, 1, 3};  // record 5 not named, record 2 twice
  for (int i = 1; i <= count; ++i) index[static_cast<size_t>(i)].record = static_cast<int16_t>(order[i - 1]);
  ArrangeInIndexOrder(src, index, count);
  EXPECT_EQ(src.customers.size(), 6u);
  for (int n = 1; n <= count; ++n) {
    const StatementCustomer* cu = src.Find(n);
    ASSERT_EQ(cu != nullptr, n != 4) << n;
    if (!cu) continue;
    EXPECT_EQ(cu->record, n);
    EXPECT_EQ(cu->slots[0].balanceValue, n);
    EXPECT_EQ(cu->name(), PadRight("CUSTOMER " + std::to_string(n), 19));
  }
  // 6, 2, 7, 1, 3 in the index's order, then 5.
  const int laidOut[] = {6, 2, 7, 1, 3, 5};
  for (int k = 1; k < 6; ++k)
    EXPECT_EQ(src.Find(laidOut[k]), src.Find(laidOut[k - 1]) + 1) << k;
}

// Every byte the head fields can hold comes out as ReadRecord gives it (a-z upper-cased, every
// other byte as stored), whether the customer comes from the walk or is read on its own.
TEST(StatementSources, HeadFieldsOfEveryByteAsReadRecordGivesThem) {
  TempFolder tmp;
  std::string file;
  const int count = 3;  // 256 byte values over the 117 bytes of fields 2-6, three records
  for (int n = 1; n <= count; ++n) {
    std::string bytes = PackRecord(BlankRecord());
    for (int k = 0; k < StatementCustomer::kHeadBytes; ++k)
      bytes[static_cast<size_t>(FieldOffset(2) + k)] =
          static_cast<char>(((n - 1) * StatementCustomer::kHeadBytes + k) % 256);
    bytes.replace(static_cast<size_t>(FieldOffset(24)), 4, "1.50");
    file += bytes;
  }
  tmp.Write(kRecordFile, file);
  StatementSources src = CollectStatementSources(count, StatementForm::kBatch);
  ASSERT_TRUE(src.ok) << src.error;
  for (int n = 1; n <= count; ++n) {
    const CustomerRecord rec = UnpackRecord(file.substr(static_cast<size_t>(n - 1) * kRecordBytes, kRecordBytes));
    StatementCustomer alone;
    std::string error;
    ASSERT_TRUE(ReadStatementCustomer(n, alone, error)) << error;
    const StatementCustomer* walked = src.Find(n);
    ASSERT_NE(walked, nullptr) << n;
    for (const StatementCustomer* cu : {walked, static_cast<const StatementCustomer*>(&alone)}) {
      for (int f = 2; f <= 6; ++f) EXPECT_EQ(cu->Field(f), Field(rec, f)) << "record " << n << " field " << f;
      EXPECT_EQ(cu->record, n);
      EXPECT_EQ(cu->slots[0].balanceValue, 1.5);
    }
  }
}

// The balances alone, laid out in the order of the index: each position holds its record's
// balances, a record named twice at both its places, a record with nothing open at none, and
// positions naming no record of the file hold nothing.
TEST(StatementBalances, LaidOutInIndexOrder) {
  TempFolder tmp;
  std::string file;
  const int count = 7;
  for (int n = 1; n <= count; ++n) {
    CustomerRecord rec = BlankRecord();
    Field(rec, 24) = n == 4 ? "0.00" : std::to_string(n) + ".00";  // record 4 has nothing open
    Field(rec, 36) = n == 3 ? "-7.25" : "";
    file += PackRecord(rec);
  }
  tmp.Write(kRecordFile, file);
  NameIndex index(count + 2);
  const int order[] = {6, 2, 4, 2, 7, 0, 3, 9};  // record 5 not named, 2 twice, 0 and 9 none
  const int top = count + 1;                     // the index holds one position more
  for (int i = 1; i <= top; ++i)
    index[static_cast<size_t>(i)].record = static_cast<int16_t>(order[i - 1]);
  StatementBalances b = CollectStatementBalances(index, count, StatementForm::kBatch);
  ASSERT_TRUE(b.ok) << b.error;
  for (int i = 1; i <= count; ++i) {
    const int r = order[i - 1];
    const SlotBalances* at = b.AtEntry(i);
    const bool open = r >= 1 && r <= count && r != 4;
    ASSERT_EQ(at != nullptr, open) << "position " << i;
    if (!at) continue;
    EXPECT_EQ((*at)[0], r) << "position " << i;
    EXPECT_EQ((*at)[3], r == 3 ? -7.25 : 0) << "position " << i;
  }
  EXPECT_EQ(b.AtEntry(0), nullptr);
  EXPECT_EQ(b.AtEntry(count + 1), nullptr);
}

// The customers of the records named at the last positions asked for, and only those with
// something open, are kept whole, as ReadStatementCustomer reads them.
TEST(StatementBalances, TheLastPositionsCustomersAreKeptWhole) {
  TempFolder tmp;
  std::string file;
  const int count = 6;
  for (int n = 1; n <= count; ++n) {
    CustomerRecord rec = BlankRecord();
    Field(rec, 2) = "a" + std::to_string(n);
    Field(rec, 3) = "smith, ann " + std::to_string(n);
    Field(rec, 21) = std::to_string(100000 + n);
    Field(rec, 24) = n == 5 ? "0.00" : std::to_string(n) + ".25";  // record 5 has nothing open
    Field(rec, 36) = n == 2 ? "-7.25" : "";
    file += PackRecord(rec);
  }
  tmp.Write(kRecordFile, file);
  NameIndex index(count + 1);
  const int order[] = {3, 1, 6, 5, 2, 4};
  for (int i = 1; i <= count; ++i)
    index[static_cast<size_t>(i)].record = static_cast<int16_t>(order[i - 1]);
  for (int keepLast : {0, 1, 3, count}) {
    StatementBalances b = CollectStatementBalances(index, count, StatementForm::kReport, keepLast);
    ASSERT_TRUE(b.ok) << b.error;
    for (int i = 1; i <= count; ++i) {
      const int r = order[i - 1];
      const bool kept = i > count - keepLast && r != 5;
      const StatementCustomer* cu = b.LastCustomer(r);
      ASSERT_EQ(cu != nullptr, kept) << "keep " << keepLast << ", record " << r;
      if (!cu) continue;
      StatementCustomer read;
      std::string error;
      ASSERT_TRUE(ReadStatementCustomer(r, read, error)) << error;
      EXPECT_EQ(cu->head, read.head) << r;
      EXPECT_EQ(cu->slotFields, read.slotFields) << r;
      for (size_t s = 0; s < 4; ++s)
        EXPECT_EQ(cu->slots[s].balanceValue, read.slots[s].balanceValue) << r << " slot " << s;
    }
    EXPECT_EQ(b.last.size(), static_cast<size_t>(std::max(0, keepLast - (keepLast >= 3 ? 1 : 0))))
        << keepLast;
  }
}
