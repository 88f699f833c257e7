/*
 * Stores invoices into group files, reads them back and checks what else a store changes: the
 * customer's record, the invoice counter and the flags. Most store tests take the same path: fill
 * the current record, start or read an invoice, fill its header and items, store it, then compare
 * bytes on disk and fields in memory. The record and the counter have to be set first, because a
 * new invoice takes its slot from one and its number from the other. The refusals and failed reads
 * check that the record, counter or invoice passed in stays as it was. The last test parses blocks
 * straight from text, without a folder.
 */
#include "invoicing/store/groupfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "console/format.h"
#include "customers/store/custdb.h"
#include "invoicing/store/totals.h"
#include "support/harness.h"

namespace {
// Reads in binary mode so that CR LF pairs and the 0xFF marker bytes compare exactly as stored. A
// missing file fails the test but still returns an empty string, so the caller runs on.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/tests/invoicing/store/golden/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Header fields as the entry screen leaves them: each blank-padded to its width.
void SetHeader(Invoice& inv, const std::vector<std::string>& fields) {
  // k counts fields from 1 while both arrays count from 0. Fields past the end of the list become
  // blanks of full width, not empty strings.
  for (int k = 1; k <= kHeaderFields; ++k)
    inv.header[k - 1] = PadRight(k <= static_cast<int>(fields.size()) ? fields[k - 1] : "",
                                 static_cast<size_t>(HeaderFieldWidth(k)));
}

// Call this before StartNewInvoice: it starts from a blank record, which wipes any slot already
// filled. The rate is a fraction held as text, so ".05" is five per cent.
void SetCustomer(CustomerRecord& rec, const std::string& name, const std::string& rate) {
  rec = BlankRecord();
  Field(rec, 1) = "01-02-95";
  Field(rec, 3) = PadRight(name, 19);
  Field(rec, 4) = PadRight("ACME TOOLS", 30);
  Field(rec, 5) = PadRight("12 ELM ST", 30);
  Field(rec, 6) = PadRight("SPRINGFIELD, IL 62701", 27);
  Field(rec, 20) = rate;
}

// A new invoice for the current record, numbered from the counter, in the first free slot.
void StartNewInvoice(Harness& h) {
  InvoiceState& st = h.prog.invoicing;
  st.flags.newInvoice = true;
  // Clearing comes before the slot and number are set, so that it cannot wipe them. For the same
  // reason tests fill the header and items only after this helper has run.
  ClearInvoice(st.invoice);
  st.invoice.itemCount = 0;
  st.invoice.slot = static_cast<int16_t>(FindFreeInvoiceSlot(h.prog.db.record));
  // Taking a number leaves the counter as it is; only a successful store moves it. A failed ASSERT
  // here leaves this helper alone, and the calling test goes on.
  ASSERT_NE(NewInvoiceNumber(h.prog.db.lastInvoice, st.invoice), 0);
}

// Passes everything a store may update: the invoice with its flags, the customer's record and the
// counter. The tests for refused and failed stores look at these to see that they did not change.
InvoiceStoreResult Store(Harness& h) {
  return StoreInvoice(h.prog.invoicing, h.prog.db.record, h.prog.db.current,
                      h.prog.db.lastInvoice);
}

// The current count picks the place, so it has to be right and below kMaxCodeItems before the
// call.
void AddItem(Invoice& inv, const CodeItem& item) { inv.items[inv.itemCount++] = item; }
}  // namespace

TEST(InvoiceGroupFile, GroupNumbersRunInTens) {
  struct Case {
    int32_t n, group;
  } cases[] = {{100001, 100001}, {100009, 100001}, {100010, 100001}, {100011, 100011},
               {100020, 100011}, {999999, 999991}, {0, 0}, {-1, 0}};
  // A group runs from a number ending in 1 to the next one ending in 0: 100010 still belongs to
  // 100001, and 100011 opens a new group. Numbers of 0 or less have no group and give 0.
  for (const Case& c : cases) EXPECT_EQ(GroupNumber(c.n), c.group) << c.n;
  EXPECT_EQ(GroupFilePath(100010), "invoice/100001");
}

TEST(InvoiceGroupFile, FirstInvoiceEverIs100001InItsGroupFileAndItsSlot) {
  Harness h;
  CustomerDb& db = h.prog.db;
  db.current = 1;
  SetCustomer(db.record, "SMITH, JOHN", ".05");
  // The store has to create the folder itself, so it must not be there yet.
  ASSERT_FALSE(h.folder.Exists("invoice"));
  StartNewInvoice(h);
  Invoice& inv = h.prog.invoicing.invoice;
  EXPECT_EQ(inv.number, 100001);
  EXPECT_EQ(inv.slot, 1);
  // With the item of 2 x 4.25 = 8.50 the charges come to 8.50 + 2.50 + 40.00 + 10.00 = 61.00. The
  // star on 40.00 keeps it out of the tax, so .05 applies to 21.00, giving 1.05 and a total of
  // 62.05.
  SetHeader(inv, {"03-04-95", "*", "ACME TOOLS", "12 ELM ST", "SPRINGFIELD, IL 62701", "2.50",
                  "LABOUR", "40.00*", "PARTS", "10.00", "", "", "", "", "", "",
                  "SAY \"HI\""});
  AddItem(inv, {"2", "B12", "WIDGET", "4.25"});

  InvoiceStoreResult r = Store(h);
  ASSERT_TRUE(r.stored()) << r.reason;
  EXPECT_EQ(h.folder.Read("invoice/100001"), Golden("first_invoice.grp"));
  EXPECT_EQ(db.lastInvoice, 100001);
  EXPECT_FALSE(h.prog.invoicing.flags.newInvoice);
  // In memory the double quotes are back and field 2 holds the customer's name.
  EXPECT_EQ(inv.header[16], "SAY \"HI\"");
  EXPECT_EQ(inv.header[1], "SMITH, JOHN");

  ASSERT_TRUE(WriteRecord(db));
  std::string bytes = h.folder.Read("record.dta");
  ASSERT_EQ(bytes.size(), 768u);
  // Slot A takes 30 bytes: number 6, date 8, total 8 and balance due 8. Nothing has been paid, so
  // both amounts are 62.05.
  EXPECT_EQ(bytes.substr(616, 30), "10000103-04-9562.05   62.05   ");
  EXPECT_EQ(bytes.substr(646, 90), std::string(90, ' '));  // slots B-D untouched
  // The sales tax of the four slots follows the slots themselves, at 616 + 4 x 30 = 736, in 8
  // bytes each. Only the first is filled.
  EXPECT_EQ(bytes.substr(736, 32), "1.05" + std::string(28, ' '));
  EXPECT_EQ(h.folder.Read("toprec.dta"), "\"1\"\"100001\"\r\n");
}

TEST(InvoiceGroupFile, StoringIntoAGroupPutsTheNewBlockFirstAndCarriesTheOthersOnOneLine) {
  Harness h;
  CustomerDb& db = h.prog.db;
  h.folder.Write("invoice/100001", Golden("group_two.grp"));
  db.current = 3;
  // The counter has to match the file, which already holds 100001 and 100002, so that the new
  // invoice becomes 100003 and falls into the same group.
  db.lastInvoice = 100002;
  SetCustomer(db.record, "ROE, AL", ".06");
  StartNewInvoice(h);
  Invoice& inv = h.prog.invoicing.invoice;
  ASSERT_EQ(inv.number, 100003);
  SetHeader(inv, {"03-06-95", "ROE, AL"});
  AddItem(inv, {"3", "C7", "BOLT", "1.50"});
  ASSERT_TRUE(Store(h).stored());
  EXPECT_EQ(h.folder.Read("invoice/100001"), Golden("group_three.grp"));
  EXPECT_EQ(db.lastInvoice, 100003);

  struct Expect {
    int32_t n;
    std::string record, date, firstItem;
    int items, transactions;
  } expects[] = {{100001, "1", "03-04-95", "B12", 1, 0},
                 {100002, "2", "03-05-95", "", 0, 1},
                 {100003, "3", "03-06-95", "C7", 1, 0}};
  // The store rewrote the whole file, so the two carried invoices are read back as well as the new
  // one. An invoice without code items has to give an empty first item.
  for (const Expect& e : expects) {
    Invoice got;
    ASSERT_TRUE(ReadInvoice(e.n, got).found()) << e.n;
    EXPECT_EQ(got.number, e.n);
    EXPECT_EQ(got.numberText, std::to_string(e.n));
    EXPECT_EQ(got.recordText, e.record);
    EXPECT_EQ(got.header[0], e.date);
    EXPECT_EQ(got.itemCount, e.items);
    EXPECT_EQ(got.items[0].itemNumber, e.firstItem);
    EXPECT_EQ(got.transactionCount, e.transactions);
  }
  Invoice first;
  ASSERT_TRUE(ReadInvoice(100001, first).found());
  EXPECT_EQ(first.header[16], PadRight("SAY \"HI\"", 50));  // padded to its width, quotes back
  EXPECT_EQ(first.header[1], PadRight("SMITH, JOHN", 29));
  EXPECT_EQ(first.totalText, "62.05");
  Invoice second;
  ASSERT_TRUE(ReadInvoice(100002, second).found());
  EXPECT_EQ(second.transactions[0].method, "CHECK 101");
  EXPECT_EQ(second.transactionCountText, "1");
}

TEST(InvoiceGroupFile, StoringAnInvoiceAgainReplacesItsBlockAndKeepsNumberSlotAndCounter) {
  Harness h;
  CustomerDb& db = h.prog.db;
  InvoiceState& st = h.prog.invoicing;
  h.folder.Write("invoice/100001", Golden("group_three.grp"));
  db.current = 2;
  db.lastInvoice = 100003;
  SetCustomer(db.record, "DOE, JANE", ".05");
  ASSERT_TRUE(ReadInvoice(100002, st.invoice).found());
  // Set after the read and before the store, as it decides which fields of the record are updated:
  // slot 2 is B, with its number, date, total and balance due in fields 25 to 28.
  st.invoice.slot = 2;
  // Marks the invoice as one already filed, so the store keeps number 100002 and leaves the
  // counter at 100003.
  st.flags.existingInvoice = true;
  st.invoice.header[16] = PadRight("PAID IN PART", 50);
  ASSERT_TRUE(Store(h).stored());
  EXPECT_EQ(h.folder.Read("invoice/100001"), Golden("group_again.grp"));
  EXPECT_EQ(db.lastInvoice, 100003);
  EXPECT_FALSE(st.flags.existingInvoice);
  EXPECT_EQ(Field(db.record, 25), "100002");
  EXPECT_EQ(Field(db.record, 28), "11.00");  // balance due after the payment of 10.00
  EXPECT_TRUE(TrimRight(Field(db.record, 21)).empty());  // slot A untouched
}

TEST(InvoiceGroupFile, TotalsAreWrittenToCentsAsMoneyText) {
  struct Case {
    std::string amount, total;
  } cases[] = {{"12.5", "12.50"}, {"12345.5", "12345.5"}, {"12", "12.00"}};
  for (const Case& c : cases) {
    Harness h;
    h.prog.db.current = 1;
    SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
    StartNewInvoice(h);
    // With a tax rate of 0 and no code items, the total is this one amount, so the text written
    // can be compared with the text typed.
    SetHeader(h.prog.invoicing.invoice, {"03-04-95", "X", "", "", "", "", "PART", c.amount});
    ASSERT_TRUE(Store(h).stored());
    std::vector<std::string> items = GroupFileItems(h.folder.Read("invoice/100001"));
    // Index 24, the amount paid, has to be there too, which shows that the line with the totals is
    // complete.
    ASSERT_GT(items.size(), 24u);
    EXPECT_EQ(items[23], c.total) << c.amount;  // line 21: record, subtotal, tax, total, paid
    EXPECT_EQ(Field(h.prog.db.record, 23), c.total);
  }
}

TEST(InvoiceGroupFile, DoubleQuotesInEveryTextAreStoredAs127AndReadBack) {
  Harness h;
  h.prog.db.current = 1;
  SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
  StartNewInvoice(h);
  Invoice& inv = h.prog.invoicing.invoice;
  SetHeader(inv, {"03-04-95", "O\"NEIL"});
  AddItem(inv, {"1\"", "B\"12", "6\" PIPE", "2\""});
  inv.transactionCount = 1;
  inv.transactionCountText = "1";
  inv.transactions[0] = {"P", "5\"", "030695", "CHECK \"7\""};
  ASSERT_TRUE(Store(h).stored());
  std::string bytes = h.folder.Read("invoice/100001");
  // Each item keeps its quotes: 4 items per line of the block are still read one by one.
  std::vector<std::string> items = GroupFileItems(bytes);
  // Index 0 is the start marker and index 1 is header field 1, so field 2 is at index 2. A plain
  // double quote inside it would end the quoted item early and shift all that follow.
  EXPECT_EQ(items[2], "O\x7FNEIL");
  Invoice got;
  ASSERT_TRUE(ReadInvoice(100001, got).found());
  // Header fields are padded to their width and need trimming before the comparison. Item and
  // transaction texts come back at the length they were entered.
  EXPECT_EQ(TrimRight(got.header[1]), "O\"NEIL");
  EXPECT_EQ(got.items[0].quantity, "1\"");
  EXPECT_EQ(got.items[0].itemNumber, "B\"12");
  EXPECT_EQ(got.items[0].description, "6\" PIPE");
  EXPECT_EQ(got.items[0].unitPrice, "2\"");
  EXPECT_EQ(got.transactions[0].amount, "5\"");
  EXPECT_EQ(got.transactions[0].method, "CHECK \"7\"");
}

TEST(InvoiceGroupFile, A0xFFTypedIntoATextCannotFakeABlockMarker) {
  Harness h;
  h.prog.db.current = 1;
  SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
  StartNewInvoice(h);
  Invoice& inv = h.prog.invoicing.invoice;
  SetHeader(inv, {"03-04-95", "\xFF"});  // would otherwise end the block after field 1
  // The literal is in two parts because a hex escape takes in every hex digit after it, and the
  // digits of 100002 would become part of it.
  inv.header[16] = "\xFF" "100002";        // would otherwise start a block of 100002
  ASSERT_TRUE(Store(h).stored());
  std::string bytes = h.folder.Read("invoice/100001");
  // One marker opens the block and one closes it, so a third would mean that a typed byte got
  // through.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\xFF'), 2);  // the two markers alone
  Invoice got;
  // 100002 belongs to the same group file, so a faked marker would be found by this read.
  EXPECT_FALSE(ReadInvoice(100002, got).found());
  ASSERT_TRUE(ReadInvoice(100001, got).found());
  EXPECT_EQ(got.itemCount, 0);
}

TEST(InvoiceGroupFile, AnInvoiceNotOfTheCurrentRecordIsNotStored) {
  // Number 0 and slot 0 (what the code-item edit would find after "Create Invoice") would
  // give invoice/-9 and overwrite record fields 17-20 and 36; an invoice read for another
  // customer would land in this customer's slot.
  struct Case {
    const char* what;
    int32_t number;
    int16_t slot;
    std::string recordText;
    bool existing, fresh;
  } cases[] = {
      {"number 0, slot 0", 0, 0, "1", true, false},
      {"number -1 while choosing", -1, 2, "1", false, false},
      {"slot 0", 100001, 0, "1", true, false},
      {"slot 5", 100001, 5, "1", true, false},
      {"another record's invoice", 100001, 1, "7", true, false},
      {"past six digits", 1000001, 1, "1", false, true},
      {"below the numbering", 99999, 1, "1", false, true},
  };
  for (const Case& c : cases) {
    Harness h;
    h.prog.db.current = 1;
    SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
    CustomerRecord before = h.prog.db.record;
    InvoiceState& st = h.prog.invoicing;
    st.invoice.number = c.number;
    // The case with -1 gets an empty number text and still expects kNotCurrentInvoice, so the
    // number has to be checked before the empty text is.
    st.invoice.numberText = c.number > 0 ? std::to_string(c.number) : "";
    if (c.number == 0) st.invoice.numberText = "0";
    st.invoice.slot = c.slot;
    st.invoice.recordText = c.recordText;
    st.flags.existingInvoice = c.existing;
    st.flags.newInvoice = c.fresh;
    // A counter above every valid number in the cases, so that a store which wrongly moved it
    // would show.
    h.prog.db.lastInvoice = 100005;
    InvoiceStoreResult r = Store(h);
    EXPECT_EQ(r.outcome, InvoiceStoreOutcome::kNotCurrentInvoice) << c.what;
    EXPECT_FALSE(h.folder.Exists("invoice")) << c.what;
    // Packing turns the whole record into bytes, so one comparison covers every slot and not just
    // the one the case names.
    EXPECT_EQ(PackRecord(h.prog.db.record), PackRecord(before)) << c.what;
    EXPECT_EQ(h.prog.db.lastInvoice, 100005) << c.what;
  }
}

TEST(InvoiceGroupFile, ANewInvoiceAlwaysRebuildsItsNumberText) {
  // A cancelled header edit leaves the existing-invoice flag and the old number text; the
  // new invoice must still be filed under its own number.
  Harness h;
  h.prog.db.current = 1;
  SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
  InvoiceState& st = h.prog.invoicing;
  st.invoice.numberText = "100001";
  // StartNewInvoice sets newInvoice but does not reset this flag, so both are set when the store
  // runs, and newInvoice has to win.
  st.flags.existingInvoice = true;
  h.prog.db.lastInvoice = 100001;
  StartNewInvoice(h);
  SetHeader(st.invoice, {"03-04-95", "X"});
  ASSERT_TRUE(Store(h).stored());
  EXPECT_EQ(st.invoice.numberText, "100002");
  Invoice got;
  EXPECT_TRUE(ReadInvoice(100002, got).found());
  EXPECT_FALSE(ReadInvoice(100001, got).found());
}

TEST(InvoiceGroupFile, AnEmptyNumberTextStoresNothing) {
  Harness h;
  h.prog.db.current = 1;
  SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
  InvoiceState& st = h.prog.invoicing;
  // Number and slot are both in range here, so the empty number text is what the store reports.
  st.invoice.number = 100001;
  st.invoice.slot = 1;
  st.flags.existingInvoice = true;
  EXPECT_EQ(Store(h).outcome, InvoiceStoreOutcome::kNoNumber);
  EXPECT_FALSE(h.folder.Exists("invoice"));
}

TEST(InvoiceGroupFile, AFailedWriteChangesNeitherCounterNorSlot) {
  Harness h;
  // A plain file with the folder's name keeps the folder from being created, so the group file
  // cannot be written.
  h.folder.Write("invoice", "not a folder");
  h.prog.db.current = 1;
  SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
  CustomerRecord before = h.prog.db.record;
  StartNewInvoice(h);
  SetHeader(h.prog.invoicing.invoice, {"03-04-95", "X"});
  InvoiceStoreResult r = Store(h);
  EXPECT_EQ(r.outcome, InvoiceStoreOutcome::kWriteFailed);
  EXPECT_EQ(r.path, "invoice/100001");
  EXPECT_FALSE(r.reason.empty());
  // Still the starting value: 100001 was handed out but not used up, and the next attempt gets it
  // again.
  EXPECT_EQ(h.prog.db.lastInvoice, 100000);
  EXPECT_TRUE(h.prog.invoicing.flags.newInvoice);
  EXPECT_EQ(PackRecord(h.prog.db.record), PackRecord(before));
  EXPECT_EQ(h.folder.Read("invoice"), "not a folder");
}

TEST(InvoiceGroupFile, DamagedOrShortFilesAreNotFoundAndLeaveTheInvoiceAlone) {
  std::string whole = Golden("first_invoice.grp");
  std::string manyItems = whole;
  // The text found is the item count followed by the first item's quantity, 2. Only the 3
  // characters of the count are replaced, so the rest of the block stays valid.
  manyItems.replace(manyItems.find("\"1\"\r\n\"2\""), 3, "\"31\"");
  std::string manyTransactions = whole;
  // Finds the empty transaction count by the end marker right after it, and replaces just its two
  // quotes.
  manyTransactions.replace(manyTransactions.find("\"\"\r\n\"\xFF\"\r\n"), 2, "\"26\"");
  std::string negative = whole;
  negative.replace(negative.find("\"1\"\r\n\"2\""), 3, "\"-1\"");
  struct Case {
    const char* what;
    std::string bytes;
    // A block that runs out before it is complete counts as not in the file. kDamaged is for a
    // count outside the range an invoice can hold.
    InvoiceReadOutcome outcome;
  } cases[] = {
      {"empty", "", InvoiceReadOutcome::kNotInFile},
      {"marker only", "\"\xFF" "100001\"\r\n", InvoiceReadOutcome::kNotInFile},
      {"cut in the header", whole.substr(0, 60), InvoiceReadOutcome::kNotInFile},
      {"cut in the items", whole.substr(0, whole.find("WIDGET")), InvoiceReadOutcome::kNotInFile},
      {"31 code items", manyItems, InvoiceReadOutcome::kDamaged},
      {"26 transactions", manyTransactions, InvoiceReadOutcome::kDamaged},
      {"negative count", negative, InvoiceReadOutcome::kDamaged},
      {"other invoice only", "\"\xFF" "100002\"\r\n", InvoiceReadOutcome::kNotInFile},
  };
  for (const Case& c : cases) {
    Harness h;
    h.folder.Write("invoice/100001", c.bytes);
    Invoice inv;
    // Values that match none of the files, so that a failed read which had already copied part of
    // a block would show.
    inv.number = 100007;
    inv.numberText = "100007";
    inv.header[0] = "KEEP";
    InvoiceReadResult r = ReadInvoice(100001, inv);
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(inv.number, 100007) << c.what;
    EXPECT_EQ(inv.numberText, "100007") << c.what;
    EXPECT_EQ(inv.header[0], "KEEP") << c.what;
  }
  // A new harness has no group file at all, which has its own outcome, apart from a file that
  // lacks the invoice.
  Harness h;
  Invoice inv;
  EXPECT_EQ(ReadInvoice(100001, inv).outcome, InvoiceReadOutcome::kNoGroupFile);
}

TEST(InvoiceGroupFile, ABlockWithoutItsEndMarkerDoesNotTakeTheNextInvoiceWithIt) {
  Harness h;
  std::string two = Golden("group_two.grp");
  // 100002's end marker lost: storing 100002 again must keep 100001.
  size_t end = two.find("\"\xFF\"\r\n");
  // The 5 bytes are quote, 0xFF, quote, CR and LF. Start markers have a number before the closing
  // quote, so the search finds only end markers, and the first one belongs to 100002, whose block
  // comes first.
  two.erase(end, 5);
  h.folder.Write("invoice/100001", two);
  // Leaving out 100002 has to stop at the next start marker as well as at an end marker, or 100001
  // would be dropped with it.
  std::vector<std::string> others = ItemsOfOtherInvoices(GroupFileItems(two), "100002");
  ASSERT_FALSE(others.empty());
  EXPECT_EQ(others[0], "\xFF" "100001");
}

TEST(InvoiceGroupFile, HeaderFieldsLongerThanTheirWidthAreCutWhenRead) {
  Harness h;
  std::string bytes = Golden("first_invoice.grp");
  bytes.replace(bytes.find("03-04-95"), 8, "03-04-1995");
  h.folder.Write("invoice/100001", bytes);
  Invoice inv;
  ASSERT_TRUE(ReadInvoice(100001, inv).found());
  // The date field is 8 wide, so the last two of the 10 characters are lost.
  EXPECT_EQ(inv.header[0], "03-04-19");
}

TEST(InvoiceGroupFile, HeaderFieldsLeftWithTheCopyMarkTakeTheCustomersDataWhole) {
  Harness h;
  h.prog.db.current = 1;
  SetCustomer(h.prog.db.record, "SMITH, JOHN", "0");
  // 26 characters in a field of 27, so any shorter limit on the way to the header would cut the
  // ZIP.
  Field(h.prog.db.record, 6) = PadRight("SPRINGFIELD, IL 62701-1234", 27);
  StartNewInvoice(h);
  // Header field 1 takes record field 1, and header fields 2 to 5 take record fields 3 to 6.
  SetHeader(h.prog.invoicing.invoice, {"*", "*", "*", "*", "*"});
  ASSERT_TRUE(Store(h).stored());
  Invoice got;
  ASSERT_TRUE(ReadInvoice(100001, got).found());
  EXPECT_EQ(TrimRight(got.header[0]), "01-02-95");
  EXPECT_EQ(TrimRight(got.header[1]), "SMITH, JOHN");
  EXPECT_EQ(TrimRight(got.header[2]), "ACME TOOLS");
  EXPECT_EQ(TrimRight(got.header[3]), "12 ELM ST");
  EXPECT_EQ(TrimRight(got.header[4]), "SPRINGFIELD, IL 62701-1234");  // the whole ZIP kept
}

// Invoice after invoice read into one Invoice, as the export reads a group file, each comes out
// as a read of that invoice alone: nothing of a bigger invoice read before it is left over.
TEST(InvoiceGroupFile, BlocksReadInPlaceOneAfterAnotherLeaveNothingOfTheOneBefore) {
  // The bigger invoice is read first, with three items and two transactions against one and none,
  // so that anything left over has a place to show.
  Invoice big;
  big.numberText = "100001";
  SetHeader(big, {"03-04-95", "SMITH JOHN", "ACME TOOLS", "12 ELM ST", "SPRINGFIELD", "2.50",
                  "DELIVERY", "5.00*", "RUSH", "1"});
  big.recordText = "1", big.subtotalText = "40.00", big.salesTaxText = "2.40";
  big.totalText = "42.40", big.amountPaidText = "10.00";
  for (const CodeItem& c : {CodeItem{"3", "B12", "WIDGET, \"LARGE\"", "9.95"},
                            CodeItem{"1", "SVC1*", "LABOUR HOUR", "25"}, CodeItem{"2", "N7", "NUT", ".05"}})
    AddItem(big, c);
  big.transactionCount = 2;
  big.transactions[0] = {"P", "5.00", "03-05-95", "CASH"};
  big.transactions[1] = {"P", "5.00", "03-06-95", "CHECK 12"};
  Invoice small;
  small.numberText = "100002";
  SetHeader(small, {"03-07-95", "DOE JANE"});
  small.recordText = "2", small.subtotalText = "1.00", small.salesTaxText = "0";
  small.totalText = "1.00", small.amountPaidText = "0";
  AddItem(small, {"1", "N7", "NUT", "1"});
  // Two blocks joined give the same run of items as a group file, with no need to write one.
  std::vector<std::string> items = GroupFileItems(InvoiceBlockText(big) + InvoiceBlockText(small));
  auto same = [](const Invoice& a, const Invoice& b) {
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.numberText, b.numberText);
    EXPECT_EQ(a.recordText, b.recordText);
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.itemCount, b.itemCount);
    EXPECT_EQ(a.itemCountText, b.itemCountText);
    // Goes through the whole array and not just up to itemCount, because leftovers would sit past
    // the count.
    for (int i = 0; i < kMaxCodeItems; ++i) {
      EXPECT_EQ(a.items[i].quantity, b.items[i].quantity) << i;
      EXPECT_EQ(a.items[i].itemNumber, b.items[i].itemNumber) << i;
      EXPECT_EQ(a.items[i].description, b.items[i].description) << i;
      EXPECT_EQ(a.items[i].unitPrice, b.items[i].unitPrice) << i;
    }
    EXPECT_EQ(a.transactionCount, b.transactionCount);
    EXPECT_EQ(a.transactionCountText, b.transactionCountText);
    for (int t = 0; t < kMaxTransactions; ++t) {
      EXPECT_EQ(a.transactions[t].type, b.transactions[t].type) << t;
      EXPECT_EQ(a.transactions[t].amount, b.transactions[t].amount) << t;
      EXPECT_EQ(a.transactions[t].date, b.transactions[t].date) << t;
      EXPECT_EQ(a.transactions[t].method, b.transactions[t].method) << t;
    }
    EXPECT_EQ(a.subtotalText, b.subtotalText);
    EXPECT_EQ(a.salesTaxText, b.salesTaxText);
    EXPECT_EQ(a.totalText, b.totalText);
    EXPECT_EQ(a.amountPaidText, b.amountPaidText);
  };
  Invoice inPlace, alone;
  // Takes the index of the block's start marker, while ParseInvoiceBlock looks the block up by
  // number. Both have to give the same invoice.
  ASSERT_EQ(ParseInvoiceBlockAt(items, 0, inPlace), InvoiceReadOutcome::kFound);
  ASSERT_EQ(ParseInvoiceBlock(items, "100001", alone), InvoiceReadOutcome::kFound);
  same(inPlace, alone);
  EXPECT_EQ(inPlace.items[0].description, "WIDGET, \"LARGE\"");
  size_t second = static_cast<size_t>(
      std::find(items.begin(), items.end(), std::string("\xFF") + "100002") - items.begin());
  // inPlace still holds the bigger invoice here, and that is what the comparison with a fresh one
  // tests.
  ASSERT_EQ(ParseInvoiceBlockAt(items, second, inPlace), InvoiceReadOutcome::kFound);
  Invoice fresh;
  ASSERT_EQ(ParseInvoiceBlock(items, "100002", fresh), InvoiceReadOutcome::kFound);
  same(inPlace, fresh);
  // The bigger invoice had "1" here and "P" in its first transaction; both have to be gone.
  EXPECT_EQ(inPlace.items[1].quantity, "");
  EXPECT_EQ(inPlace.transactions[0].type, "");
}
