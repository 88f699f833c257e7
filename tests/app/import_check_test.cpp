// What an import checks before it stores anything: a table of bad rows, each with the problem
// it must be reported with; every problem of a file in one run; the usual spreadsheet headers;
// --update; the stock import; and the limits on what is read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/csvio.h"
#include "app/import_check.h"
#include "console/files.h"
#include "console/journal.h"
#include "console/format.h"
#include "customers/store/record.h"
#include "stock/store/stockindex.h"
#include "stock/store/stockitem.h"
#include "support/harness.h"
#include "support/run_command.h"
#include "support/time_limit.h"

namespace {
// One stored customer, record 1, with an invoice in slot B.
std::string StoredCustomer() {
  // BlankRecord gives the empty form and only these fields are set. Later tests reach the same
  // numbers through column names: 1 is DATE, 2 ACCOUNT #, 3 the name, 7 the phone, 18 REMARKS and
  // 20 TAX RATE.
  CustomerRecord rec = BlankRecord();
  Field(rec, 1) = "05-12-95";
  Field(rec, 2) = "32001";
  Field(rec, 3) = "SMITH,JOHN";
  Field(rec, 7) = "555-0101";
  Field(rec, 18) = "KEEP THIS REMARK";
  Field(rec, 20) = ".06";
  Field(rec, 25) = "100002";
  Field(rec, 26) = "06-01-95";
  Field(rec, 27) = "106.00";
  Field(rec, 28) = "56.00";
  Field(rec, 38) = "6.00";
  return PackRecord(rec);
}
// The first value in toprec.dta is the number of customer records and the second matches the
// invoice number in slot B. An import that adds customers raises the first and must leave the
// second alone.
void WriteStoredCustomer(const TempFolder& folder) {
  folder.Write("record.dta", StoredCustomer());
  folder.Write("toprec.dta", "\"1\"\"100002\"\r\n");
}

// Records are 768 bytes and numbered from 1, so record 2 starts at byte 768. The padding at the
// end of the field is trimmed, so callers compare plain text. A file that ends before the record
// starts makes substr throw.
std::string StoredField(const std::string& file, int record, int field) {
  return TrimRight(Field(UnpackRecord(file.substr(static_cast<size_t>(record - 1) * 768, 768)), field));
}

// The program is stopped after 20 s: an import that waits on a file fails its test.
int RunQuillon(const std::string& words, std::string& out) {
  // Error output is merged into out, so a test can look for a message without knowing which stream
  // it went to. When timeout has to stop the program it returns 124, which matches none of the
  // statuses 0, 1 and 2 that the tests expect.
  return RunCommand("timeout 20 " + std::string(QUILLON_BINARY) + " " + words + " 2>&1", out);
}
}  // namespace

TEST(ImportCheck, EveryBadValueIsNamedWithItsLineColumnAndValue) {
  const std::string header = "ACCOUNT #,\"NAME/Last,1st\",DATE,TAX RATE,SLOT A TOTAL,SLOT A INVOICE\r\n";
  // Each row has one fault and leaves the columns it does not need blank, so exactly one problem
  // is due. 2023-02-29 has the right form but 2023 is no leap year. One case spans two rows, to
  // repeat an account number within the file. A long value is quoted only up to 40 characters, yet
  // its full length of 45 is given.
  struct Case {
    std::string row, problem;
  } cases[] = {
      {"32100,\"KIM,LEE\",,6,,", "line 2, column 4 (TAX RATE): \"6\" is not a tax rate: a number from 0 to 1 (0.06) "
                                  "or a percentage with % (6%)"},
      {"32100,\"KIM,LEE\",,1.5,,", "line 2, column 4 (TAX RATE): \"1.5\" is not a tax rate: a number from 0 to 1 "
                                    "(0.06) or a percentage with % (6%)"},
      {"32100,\"KIM,LEE\",,-1%,,", "line 2, column 4 (TAX RATE): \"-1%\" is not a tax rate: a number from 0 to 1 "
                                    "(0.06) or a percentage with % (6%)"},
      {"32100,\"KIM,LEE\",13-01-95,,,", "line 2, column 3 (DATE): \"13-01-95\" is not a date: dates are mm-dd-yy "
                                         "or yyyy-mm-dd (1966 to 2065)"},
      {"32100,\"KIM,LEE\",2023-02-29,,,", "line 2, column 3 (DATE): \"2023-02-29\" is not a date: dates are "
                                           "mm-dd-yy or yyyy-mm-dd (1966 to 2065)"},
      {"32100,\"KIM,LEE\",1/5/95,,,", "line 2, column 3 (DATE): \"1/5/95\" is not a date: dates are mm-dd-yy or "
                                       "yyyy-mm-dd (1966 to 2065)"},
      {"32100,\"KIM,LEE\",,,\"12,50\",", "line 2, column 5 (SLOT A TOTAL): \"12,50\" is not an amount: a number "
                                          "such as 125.50"},
      {"32100,\"KIM,LEE\",,,,10000000", "line 2, column 6 (SLOT A INVOICE): \"10000000\" is not an invoice number: "
                                         "a whole number from 0 to 999999"},
      {"A-100,\"KIM,LEE\",,,,", "line 2, column 1 (ACCOUNT #): \"A-100\" is not an ACCOUNT #: a whole number of "
                                 "up to 11 digits"},
      {"32100,\"KIM \xE2\x82\xAC\",,,,", "line 2, column 2 (NAME/Last,1st): \"KIM \xE2\x82\xAC\" holds U+20AC EURO "
                                          "SIGN, which code page 437 has no form for"},
      {"32100,\"KIM \xF0\x9F\x98\x80\",,,,", "line 2, column 2 (NAME/Last,1st): \"KIM \xF0\x9F\x98\x80\" holds "
                                                "U+1F600 GRINNING FACE, which code page 437 has no form for"},
      {"32001,\"KIM,LEE\",,,,", "line 2, column 1 (ACCOUNT #): \"32001\" is the ACCOUNT # of record 1 already "
                                 "(--update replaces that customer's fields)"},
      {"32100,\"KIM,LEE\",,,,\r\n32100,\"DOE,JO\",,,,", "line 3, column 1 (ACCOUNT #): \"32100\" is also the "
                                                          "ACCOUNT # of line 2"},
      {"32100,\"" + std::string(45, 'K') + "\",,,,",
       "line 2, column 2 (NAME/Last,1st): \"" + std::string(40, 'K') +
           "...\" is 45 characters, the field holds 19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TempFolder folder;
    WriteStoredCustomer(folder);
    ImportReport r = ImportCustomersCsv(header + c.row + "\r\n", false);
    EXPECT_FALSE(r.ok);
    // The message is built only when the count is wrong. A list that is not empty then has at
    // least two entries, so index 1 exists and shows the problem that was not expected.
    ASSERT_EQ(r.errors.size(), 1u) << (r.errors.empty() ? "" : r.errors[1]);
    EXPECT_EQ(r.errors[0], c.problem);
    // A refused import must leave both files byte for byte as they were, not merely without the
    // bad row.
    EXPECT_EQ(folder.Read("record.dta"), StoredCustomer());
    EXPECT_EQ(folder.Read("toprec.dta"), "\"1\"\"100002\"\r\n");
  }
}

TEST(ImportCheck, ValuesAreStoredInTheirFieldsForms) {
  // A percentage is divided by 100 and stored without a leading zero, so 7.25 % becomes .0725 and
  // 100% becomes 1, while a plain 0.0825 stays as typed. Dates all end as mm-dd-yy. Two digits are
  // enough for the year because 1966 to 2065 is exactly a hundred years, so 65 can only mean 2065.
  struct Case {
    std::string column, value;
    int field;
    std::string stored;
  } cases[] = {
      {"TAX RATE", "6%", 20, ".06"},       {"TAX RATE", "7.25 %", 20, ".0725"},
      {"TAX RATE", "0.0825", 20, "0.0825"}, {"TAX RATE", "100%", 20, "1"},
      {"DATE", "2024-02-29", 1, "02-29-24"}, {"DATE", "1995-12-31", 1, "12-31-95"},
      {"DATE", "07-04-65", 1, "07-04-65"},   {"SLOT A DATE", "2001-09-09", 22, "09-09-01"},
      {"Phone", "555-0199", 7, "555-0199"},  {"ACCOUNT #", " 32100 ", 2, "32100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + " " + c.value);
    TempFolder folder;
    // The folder starts empty, so the import has to create record.dta and the one customer becomes
    // record 1.
    ImportReport r = ImportCustomersCsv("NAME," + c.column + "\r\nKIM," + c.value + "\r\n", false);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(StoredField(folder.Read("record.dta"), 1, c.field), c.stored);
  }
}

TEST(ImportCheck, EveryProblemOfTheFileIsReportedInOneRun) {
  TempFolder folder;
  WriteStoredCustomer(folder);
  ImportReport r = ImportCustomersCsv("NAME,TAX RATE,DATE\r\n"
                                      "GOOD,.06,01-02-95\r\n"
                                      "BAD1,6,01-02-95\r\n"
                                      "GOOD2,,\r\n"
                                      "BAD2,x,99-99-99\r\n",
                                      false);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.errors.size(), 3u);
  // rfind with position 0 can match only at the very start, so this checks how the message begins
  // without repeating its explanation.
  EXPECT_EQ(r.errors[0].rfind("line 3, column 2 (TAX RATE): \"6\"", 0), 0u) << r.errors[0];
  EXPECT_EQ(r.errors[1].rfind("line 5, column 2 (TAX RATE): \"x\"", 0), 0u) << r.errors[1];
  EXPECT_EQ(r.errors[2].rfind("line 5, column 3 (DATE): \"99-99-99\"", 0), 0u) << r.errors[2];
  EXPECT_EQ(folder.Read("record.dta"), StoredCustomer());

  // Past the first hundred the problems are counted.
  std::string many = "NAME,TAX RATE\r\n";
  for (int i = 0; i < 150; ++i) many += "N" + std::to_string(i) + ",6\r\n";
  r = ImportCustomersCsv(many, false);
  ASSERT_EQ(r.errors.size(), 101u);
  EXPECT_EQ(r.errors[99].rfind("line 101, ", 0), 0u) << r.errors[99];
  EXPECT_EQ(r.errors[100], "and 50 more problems");
  EXPECT_EQ(folder.Read("record.dta"), StoredCustomer());
}

TEST(ImportCheck, AFileThatIsNotUtf8IsCalledThatWithItsFirstBadLine) {
  TempFolder folder;
  // Latin-1: "é" is the single byte E9.
  ImportReport r = ImportCustomersCsv("NAME,COMPANY\r\nSMITH,ACME\r\nREN\xE9" "E,CAFE\r\nA\xE9,B\r\n", false);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0],
            "the file is not UTF-8: line 3 is the first that is not (save it from the spreadsheet as CSV UTF-8)");
  // There was no record.dta before, and a refused file must not leave an empty one behind.
  EXPECT_FALSE(folder.Exists("record.dta"));
}

// Several columns can feed one field. First and last name are joined as BROWN,AMY, and city, state
// and zip as DUBLIN, OH 43017. Parts that are blank take their separators with them, so the second
// row gives plain GREEN and CORK. Text is stored in capitals.
TEST(ImportCheck, TheUsualSpreadsheetHeadersFillTheirFields) {
  TempFolder folder;
  ImportReport r = ImportCustomersCsv(
      "Account,First name,Last name,Company,Address,City,State,Zip,Phone\r\n"
      "32100,Amy,Brown,Brown & Co,1 Elm St,Dublin,OH,43017,555-0100\r\n"
      "32101,,Green,,,Cork,,,\r\n",
      false);
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  std::string file = folder.Read("record.dta");
  EXPECT_EQ(StoredField(file, 1, 2), "32100");
  EXPECT_EQ(StoredField(file, 1, 3), "BROWN,AMY");
  EXPECT_EQ(StoredField(file, 1, 4), "BROWN & CO");
  EXPECT_EQ(StoredField(file, 1, 5), "1 ELM ST");
  EXPECT_EQ(StoredField(file, 1, 6), "DUBLIN, OH 43017");
  EXPECT_EQ(StoredField(file, 1, 7), "555-0100");
  EXPECT_EQ(StoredField(file, 2, 3), "GREEN");
  EXPECT_EQ(StoredField(file, 2, 6), "CORK");

  struct Case {
    std::string header, problem;
  } bad[] = {
      {"Name,Email\r\nKIM,k@example.com\r\n", "line 1: unknown columns 'Email'"},
      {"Name,Phone,Telephone\r\nKIM,1,2\r\n", "line 1: columns named twice 'Telephone'"},
      {"Name,First name\r\nKIM,LEE\r\n", "line 1: NAME/Last,1st has a column of its own and columns for its parts"},
  };
  for (const Case& c : bad) {
    ImportReport b = ImportCustomersCsv(c.header, false);
    ASSERT_EQ(b.errors.size(), 1u) << c.header;
    EXPECT_EQ(b.errors[0], c.problem);
  }
  // Parts that together are longer than their field are one problem naming the columns.
  ImportReport b = ImportCustomersCsv("Name,City,State,Zip\r\nKIM,Llanfairpwllgwyngyll,Gwynedd,LL61 5UJ\r\n", false);
  // No part is too long by itself; only the joined text is: 20 characters of city, 2 for the comma
  // and space, 7 of state, 1 space and 8 of zip make 38 against the 27 the field holds.
  ASSERT_EQ(b.errors.size(), 1u);
  EXPECT_EQ(b.errors[0], "line 2, columns City, State, Zip: together \"LLANFAIRPWLLGWYNGYLL, GWYNEDD LL61 5UJ\", "
                         "38 characters; CITY,ST,ZIP holds 27");
}

TEST(ImportCheck, UpdateReplacesTheNamedFieldsAndKeepsTheInvoiceSlots) {
  TempFolder folder;
  WriteStoredCustomer(folder);
  // The content of this name index does not matter here, only that it exists: an import that
  // changes or adds names has to remove it, which is checked below.
  folder.Write("nameindx.dat", std::string(8, '\0'));
  ImportReport r = ImportCustomersCsv("ACCOUNT #,NAME,TELEPHONE/s,SLOT B TOTAL\r\n"
                                      "32001,\"SMITH,JOHNNY\",555-0999,1.00\r\n"
                                      "32002,\"NEW,ONE\",555-0002,\r\n",
                                      false, /*update=*/true);
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  // The account number decides what happens to a row. 32001 is stored already and is updated in
  // place, while 32002 is unknown and is added. firstRecord gives the number of the first added
  // record, not of the updated one.
  EXPECT_EQ(r.updated, 1);
  EXPECT_EQ(r.imported, 1);
  EXPECT_EQ(r.firstRecord, 2);
  std::string file = folder.Read("record.dta");
  ASSERT_EQ(file.size(), 2u * 768);
  EXPECT_EQ(StoredField(file, 1, 3), "SMITH,JOHNNY");
  EXPECT_EQ(StoredField(file, 1, 7), "555-0999");
  EXPECT_EQ(StoredField(file, 1, 18), "KEEP THIS REMARK");  // no column: kept
  // The slots take the last 152 bytes of the record, from 616 to 768. The row gave SLOT B TOTAL as
  // 1.00, but an update does not touch the slots, so the stored 106.00 has to survive.
  EXPECT_EQ(file.substr(616, 152), StoredCustomer().substr(616));  // slots as they were
  EXPECT_EQ(StoredField(file, 2, 3), "NEW,ONE");
  // One record was added, so the first value goes from 1 to 2. The invoice number stays.
  EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\"100002\"\r\n");
  EXPECT_FALSE(folder.Exists("nameindx.dat"));

  // An update alone adds no record and leaves the counters.
  r = ImportCustomersCsv("ACCOUNT #,REMARKS\r\n32001,CALLED\r\n", false, true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.imported, 0);
  EXPECT_EQ(StoredField(folder.Read("record.dta"), 1, 18), "CALLED");
  EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\"100002\"\r\n");
}

namespace {
// onHand is an int16_t, which is where the range from -32768 to 32767 in the import's messages
// comes from. Tests compare whole packed records, so each field set here takes part in the
// comparison.
StockItem Item(const std::string& number, int16_t onHand, float price, float cost = 0.5f) {
  StockItem item;
  item.itemNumber = number;
  item.description = "PART " + number;
  item.location = "A-1";
  item.usageDate = "01-01-95";
  item.notes = "";
  item.reorderPoint = 2;
  item.onHand = onHand;
  item.unitPrice = price;
  item.unitCost = cost;
  return item;
}
// RECORD comes first, so rows written under this header begin with a comma to leave it blank, and
// ITEM NUMBER is column 2 while ON HAND is column 11.
const std::string kStockHeader =
    "RECORD,ITEM NUMBER,DESCRIPTION,LOCATION,USAGE DATE,USAGE QUANTITY,NOTES,REORDER POINT,UNIT PRICE,"
    "UNIT COST,ON HAND\r\n";
}  // namespace

TEST(ImportStock, TheExportComesBackAndNewItemsTakeDeletedRecordsFirst) {
  TempFolder folder;
  // The deleted item lies between two live ones as record 2. The export has to skip it, and the
  // later import has to fill it.
  folder.Write("STOCK.DAT", PackStockItem(Item("B12", 10, 9.95f)) + PackStockItem(DeletedStockItem()) +
                                PackStockItem(Item("C7", 4, 1.5f)));
  std::string csv, error;
  ASSERT_TRUE(StockCsv(csv, error)) << error;
  // This copy is what the inner block imports into a folder of its own, so the round trip does not
  // depend on the items already stored here.
  const std::string exported = csv;
  {
    // The import takes no folder argument and works in the current one. While this second folder
    // lives it is the current one, and the first has to be current again once the block ends,
    // since the next import must find the STOCK.DAT written above.
    TempFolder other;
    ImportReport r = ImportStockCsv(exported, false);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(r.imported, 2);
    // The bytes must match exactly, so prices such as 9.95f have to pass through the CSV text and
    // come back as the same float. C7 moves up from record 3 to record 2 because the deleted one
    // was not exported.
    EXPECT_EQ(other.Read("STOCK.DAT"), PackStockItem(Item("B12", 10, 9.95f)) + PackStockItem(Item("C7", 4, 1.5f)));
  }
  // The short headers stand for ITEM NUMBER, DESCRIPTION, ON HAND and UNIT PRICE. The first new
  // item goes into the deleted record 2, and the second finds no other gap and is appended as
  // record 4. A negative quantity is accepted, and a blank price or description is no problem.
  ImportReport r = ImportStockCsv("Item,Desc,Qty,Price\r\nd4,drill bit,-3,2.25\r\nE5,,7,\r\n", false);
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  EXPECT_EQ(r.imported, 2);
  std::string file = folder.Read("STOCK.DAT");
  // Two new items make the file only one record longer, from three to four, because one of them
  // reused a record.
  ASSERT_EQ(file.size(), 4u * kStockRecordBytes);
  StockItem d4 = UnpackStockItem(file.substr(kStockRecordBytes, kStockRecordBytes));  // the deleted record
  EXPECT_EQ(TrimRight(d4.itemNumber), "D4");
  EXPECT_EQ(TrimRight(d4.description), "DRILL BIT");
  EXPECT_EQ(d4.onHand, -3);
  EXPECT_FLOAT_EQ(d4.unitPrice, 2.25f);
  EXPECT_EQ(TrimRight(UnpackStockItem(file.substr(3 * kStockRecordBytes)).itemNumber), "E5");
}

TEST(ImportStock, EveryBadValueIsNamedAndNothingIsWritten) {
  // 40000 is a whole number but does not fit 16 bits. Item numbers are compared without regard to
  // case, so x1 repeats X1, yet the message quotes the value as typed. Z~ is refused because
  // storing it would make the new item read as a deleted one.
  struct Case {
    std::string rows, problem;
  } cases[] = {
      {",X1,,,,,,,,,40000", "line 2, column 11 (ON HAND): \"40000\" is not a whole number from -32768 to 32767"},
      {",X1,,,,,,1.5,,,", "line 2, column 8 (REORDER POINT): \"1.5\" is not a whole number from -32768 to 32767"},
      {",X1,,,,,,,abc,,", "line 2, column 9 (UNIT PRICE): \"abc\" is not a number from -1000000000 to 1000000000"},
      {",X1,,,31-12-95,,,,,,", "line 2, column 5 (USAGE DATE): \"31-12-95\" is not a date: dates are mm-dd-yy or "
                               "yyyy-mm-dd (1966 to 2065)"},
      {",,WIDGET,,,,,,,,", "line 2, column 2 (ITEM NUMBER): \"\" is blank; every item needs its number"},
      {",Z~,,,,,,,,,", "line 2, column 2 (ITEM NUMBER): \"Z~\" marks a deleted item; it cannot be an item number"},
      {",B12,,,,,,,,,", "line 2, column 2 (ITEM NUMBER): \"B12\" is stored already, as record 1 (--update replaces "
                        "that item's fields)"},
      {",X1,,,,,,,,,\r\n,x1,,,,,,,,,", "line 3, column 2 (ITEM NUMBER): \"x1\" is also the item number of line 2"},
      {",X1,\"" + std::string(26, 'D') + "\",,,,,,,,", "line 2, column 3 (DESCRIPTION): \"" + std::string(26, 'D') +
                                                        "\" is 26 characters, the field holds 25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    TempFolder folder;
    // B12 is stored for the case that names it again. In the other cases it shows that a refused
    // import leaves existing stock unchanged.
    const std::string before = PackStockItem(Item("B12", 10, 9.95f));
    folder.Write("STOCK.DAT", before);
    ImportReport r = ImportStockCsv(kStockHeader + c.rows + "\r\n", false);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], c.problem);
    EXPECT_EQ(folder.Read("STOCK.DAT"), before);
  }
  // These two faults lie in the header itself. Without an ITEM NUMBER column no row could say
  // which item it means, so the file is refused once rather than once for each row.
  TempFolder folder;
  ImportReport r = ImportStockCsv("ITEM NUMBER,Colour\r\nX1,red\r\n", false);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "line 1: unknown columns 'Colour'");
  r = ImportStockCsv("DESCRIPTION\r\nWIDGET\r\n", false);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "line 1: no ITEM NUMBER column; every item needs its number");
}

TEST(ImportStock, UpdateReplacesTheNamedFieldsOfAStoredItem) {
  TempFolder folder;
  folder.Write("STOCK.DAT", PackStockItem(Item("B12", 10, 9.95f)));
  // The lower-case b12 has to find the stored B12 instead of adding a second item.
  ImportReport r = ImportStockCsv("ITEM NUMBER,ON HAND,UNIT PRICE\r\nb12,25,11.5\r\n", false, /*update=*/true);
  ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
  EXPECT_EQ(r.updated, 1);
  EXPECT_EQ(r.imported, 0);
  // The expected record differs from the stored one only in quantity and price. Comparing the
  // whole packed record also proves that description, location, notes and cost, which have no
  // column in the file, were kept.
  StockItem expected = Item("B12", 25, 9.95f);
  expected.unitPrice = 11.5f;
  EXPECT_EQ(folder.Read("STOCK.DAT"), PackStockItem(expected));
}

TEST(ImportCommand, RefusesAFileOverItsLimitsWithTheLimitNamed) {
  TempFolder folder;
  WriteStoredCustomer(folder);
  std::string out;
  {
    // One byte over the size limit: refused whole, whatever it holds.
    std::FILE* f = std::fopen("big.csv", "wb");
    ASSERT_NE(f, nullptr);
    // The header and first row take 9 bytes, so filling up with 2^20 - 9 line ends makes the block
    // exactly 1 MiB. Sixty-four blocks reach the limit of 64 MiB and the single byte written after
    // them passes it.
    std::string block = "NAME\r\nA\r\n" + std::string((1u << 20) - 9, '\n');
    for (int i = 0; i < 64; ++i) std::fwrite(block.data(), 1, block.size(), f);
    std::fputc('\n', f);
    // The file must be closed before the program runs; until then the last bytes may still sit in
    // the stream's buffer and the size on disk could be under the limit.
    std::fclose(f);
  }
  EXPECT_EQ(RunQuillon("import customers big.csv", out), 1);
  EXPECT_NE(out.find("big.csv is larger than 64 MiB, the most an import reads; nothing was imported"),
            std::string::npos) << out;
  EXPECT_EQ(folder.Read("record.dta"), StoredCustomer());

  struct Case {
    std::string text, problem;
  } cases[] = {
      {"NAME\r\nA\r\n" + std::string(1001, ',') + "\r\n", "line 3: the row has more than 1000 values, the limit of a row"},
      {"NAME\r\nA\r\n\"" + std::string(70000, 'x') + "\"\r\n",
       "line 3: the row is longer than 65536 bytes, the limit of a row"},
  };
  for (const Case& c : cases) {
    ImportReport r = ImportCustomersCsv(c.text, false);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], c.problem);
  }
  EXPECT_EQ(folder.Read("record.dta"), StoredCustomer());
}

// Opening a FIFO for reading normally blocks until something opens it for writing, and here
// nothing does. An import that opened it that way would hang until the time limit and return
// another status than 1.
TEST(ImportCommand, NeverWaitsOnADataFileThatIsNotAPlainFile) {
  for (const char* name : {"record.dta", "toprec.dta"}) {
    SCOPED_TRACE(name);
    TempFolder folder;
    WriteStoredCustomer(folder);
    // mkfifo fails when the name already exists, so the plain file that WriteStoredCustomer made
    // has to go first.
    std::filesystem::remove(folder.path() / name);
    ASSERT_EQ(::mkfifo(name, 0644), 0);
    folder.Write("in.csv", "NAME\r\nKIM\r\n");
    std::string out;
    EXPECT_EQ(RunQuillon("import customers in.csv", out), 1);
    EXPECT_NE(out.find(std::string(name) + " cannot be read: it is not a regular file"), std::string::npos) << out;
  }
}

TEST(ImportCommand, SaysWhatItImportedAndUpdated) {
  TempFolder folder;
  WriteStoredCustomer(folder);
  folder.Write("in.csv", "ACCOUNT #,NAME\r\n32001,\"SMITH,J\"\r\n32002,KIM\r\n");
  folder.Write("stock.csv", "ITEM NUMBER,ON HAND\r\nB1,3\r\nB2,4\r\n");
  std::string out;
  // A check reports what would happen but stores nothing, which is why the real import after it
  // still adds record 2. On the third run 32002 is stored too, so both rows are updates and the
  // message changes.
  EXPECT_EQ(RunQuillon("import customers in.csv --update --check", out), 0);
  EXPECT_EQ(out, "Would import 1 customer as records 2 to 2 and update 1.\n");
  EXPECT_EQ(RunQuillon("import customers in.csv --update", out), 0);
  EXPECT_EQ(out, "Imported 1 customer as records 2 to 2 and updated 1.\n");
  EXPECT_EQ(RunQuillon("import customers in.csv --update", out), 0);
  EXPECT_EQ(out, "Updated 2 customers.\n");
  EXPECT_EQ(RunQuillon("import stock stock.csv", out), 0);
  EXPECT_EQ(out, "Imported 2 stock items.\n");
  // Without --update, items that are stored already are refused with status 1. Words the command
  // does not know end with status 2.
  EXPECT_EQ(RunQuillon("import stock stock.csv", out), 1);
  EXPECT_NE(out.find("\"B1\" is stored already, as record 1"), std::string::npos) << out;
  EXPECT_EQ(RunQuillon("import bogus stock.csv", out), 2);
}

// The import's writes made, its flush fails: the import is not reported done, and the journal
// it leaves makes the next start put every file back, so that running it again imports each
// customer or item once.
TEST(ImportCommand, AFlushThatFailsIsAFailedImportUndoneAtTheNextStart) {
  for (const bool stock : {false, true}) {
    SCOPED_TRACE(stock ? "stock" : "customers");
    TempFolder folder;
    // Both imports run against the same three files, so the checks at the end can cover the files
    // the current import should not have touched as well.
    WriteStoredCustomer(folder);
    const std::string items = PackStockItem(Item("B12", 10, 9.95f));
    folder.Write("STOCK.DAT", items);
    SetJournalCheckpointFailure(true);
    ImportReport r = stock ? ImportStockCsv("ITEM NUMBER,ON HAND\r\nB12,1\r\nC1,2\r\n", false, true)
                           : ImportCustomersCsv("ACCOUNT #,NAME\r\n32002,KIM\r\n", false);
    // The switch stays on until it is turned off, so it is cleared before the recovery below and
    // before later tests run.
    SetJournalCheckpointFailure(false);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("Input/output error; the next start puts the files back as they were"),
              std::string::npos) << r.errors[0];
    ASSERT_TRUE(folder.Exists("quillon.jnl"));
    // This stands in for the next start. Recovery puts back the files, gives one line of notice
    // and removes the journal, and it has to do so before the contents are compared.
    JournalRecovery rec = RecoverJournal();
    ASSERT_EQ(rec.notice.size(), 1u);
    EXPECT_NE(rec.notice[0].find("was undone."), std::string::npos) << rec.notice[0];
    EXPECT_FALSE(folder.Exists("quillon.jnl"));
    EXPECT_EQ(folder.Read("record.dta"), StoredCustomer());
    EXPECT_EQ(folder.Read("toprec.dta"), "\"1\"\"100002\"\r\n");
    EXPECT_EQ(folder.Read("STOCK.DAT"), items);
  }
}

// An import is one unit of the journal: whichever of its writes fails, every file is as it was.
TEST(ImportCommand, AWriteFailingAnywhereLeavesEveryFileAsItWas) {
  int failed = 0;
  bool wentThrough = false;
  // failing is the number of writes that still succeed before one fails. It grows by one each
  // round until both imports get through, so each write has had its turn as the failing one. The
  // bound of 12 ends the loop if they never do, and the last check then fails.
  for (int failing = 0; failing < 12 && !wentThrough; ++failing) {
    SCOPED_TRACE(failing);
    TempFolder folder;
    WriteStoredCustomer(folder);
    const std::string stock = PackStockItem(Item("B12", 10, 9.95f)) + PackStockItem(DeletedStockItem());
    folder.Write("STOCK.DAT", stock);
    SetWriteFailureAfter(failing);
    ImportReport c = ImportCustomersCsv("ACCOUNT #,NAME\r\n32001,\"SMITH,J\"\r\n32002,KIM\r\n", false, true);
    // The customer import has used up some or all of the allowed writes, so the count is set again
    // for the stock import to start from the same number.
    SetWriteFailureAfter(failing);
    ImportReport s = ImportStockCsv("ITEM NUMBER,ON HAND\r\nB12,1\r\nC1,2\r\nC2,3\r\n", false, true);
    SetWriteFailureAfter(-1);
    // A failed write is undone on the spot, unlike a failed flush, so no journal may be left for
    // the next start.
    EXPECT_FALSE(folder.Exists("quillon.jnl"));
    if (!c.ok) {
      ++failed;
      ASSERT_FALSE(c.errors.empty());
      EXPECT_NE(c.errors[0].find("No space left on device"), std::string::npos) << c.errors[0];
      // The closing line is the command's, said once after the problems.
      EXPECT_EQ(c.errors[0].find("nothing was imported"), std::string::npos) << c.errors[0];
      EXPECT_EQ(folder.Read("record.dta"), StoredCustomer());
      EXPECT_EQ(folder.Read("toprec.dta"), "\"1\"\"100002\"\r\n");
    } else {
      EXPECT_EQ(folder.Read("record.dta").size(), 2u * 768);
      EXPECT_EQ(folder.Read("toprec.dta"), "\"2\"\"100002\"\r\n");
    }
    if (!s.ok) {
      EXPECT_EQ(folder.Read("STOCK.DAT"), stock);
    } else {
      // C1 takes the deleted record 2 and C2 is appended, so two stored records become three.
      EXPECT_EQ(folder.Read("STOCK.DAT").size(), 3u * kStockRecordBytes);
    }
    wentThrough = c.ok && s.ok;
  }
  // Without this the test could pass although no write had ever failed.
  EXPECT_GT(failed, 0);
  EXPECT_TRUE(wentThrough);
}

// An import of more customers than a block holds stores its new records while the rows are
// still being checked. Whatever stops it after that (a problem in a later row, a write that
// fails, the flush at the end, the program killed anywhere), nothing of it stays once the
// journal is dealt with: record.dta and toprec.dta are as they were, or hold all of it. The
// stored customer it updates comes last in the file, after the blocks were stored.
TEST(ImportCommand, RecordsStoredWhileCheckingAreTakenBackWhateverStopsTheImport) {
  // Two full blocks and ten more rows make sure that records were stored while checking went on,
  // and that some rows remain for the end.
  const int fresh = 2 * kImportBlockRecords + 10;
  std::string csv = "ACCOUNT #,NAME\r\n";
  for (int i = 0; i < fresh; ++i) csv += std::to_string(40000 + i) + ",NEW " + std::to_string(i) + "\r\n";
  const std::string good = csv + "32001,\"SMITH,J\"\r\n";
  const std::string top = "\"1\"\"100002\"\r\n";
  auto asBefore = [&](const TempFolder& folder) {
    return folder.Read("record.dta") == StoredCustomer() && folder.Read("toprec.dta") == top;
  };
  // New customer i becomes record i + 2, since record 1 is the stored one. The last record is
  // therefore fresh + 1 and holds the name NEW followed by fresh - 1. Record 1 must carry the
  // updated name as well, so a file with only the new records does not count as finished.
  auto allDone = [&](const TempFolder& folder) {
    const std::string records = folder.Read("record.dta");
    return records.size() == static_cast<size_t>(fresh + 1) * 768 && StoredField(records, 1, 3) == "SMITH,J" &&
           StoredField(records, fresh + 1, 3) == "NEW " + std::to_string(fresh - 1) &&
           folder.Read("toprec.dta") == "\"" + std::to_string(fresh + 1) + "\"\"100002\"\r\n";
  };
  {
    SCOPED_TRACE("a problem in the last row");
    TempFolder folder;
    WriteStoredCustomer(folder);
    ImportReport r = ImportCustomersCsv(csv + "x1,KIM\r\n", false, true);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("line " + std::to_string(fresh + 2) + ", column 1 (ACCOUNT #)"), std::string::npos)
        << r.errors[0];
    EXPECT_TRUE(asBefore(folder));
    EXPECT_FALSE(folder.Exists("quillon.jnl"));
  }
  {
    SCOPED_TRACE("the flush at the end fails");
    TempFolder folder;
    WriteStoredCustomer(folder);
    SetJournalCheckpointFailure(true);
    ImportReport r = ImportCustomersCsv(good, false, true);
    SetJournalCheckpointFailure(false);
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(folder.Exists("quillon.jnl"));
    JournalRecovery rec = RecoverJournal();
    ASSERT_EQ(rec.notice.size(), 1u);
    // The count covers the new customers and the one update.
    EXPECT_EQ(rec.notice[0], "An interrupted import of " + std::to_string(fresh + 1) + " customers was undone.");
    EXPECT_TRUE(asBefore(folder));
  }
  bool wentThrough = false;
  for (int failing = 0; !wentThrough; ++failing) {
    SCOPED_TRACE("write " + std::to_string(failing + 1) + " fails");
    // The loop ends only when an import succeeds, so this stops the test if that never happens.
    ASSERT_LT(failing, 40);
    TempFolder folder;
    WriteStoredCustomer(folder);
    SetWriteFailureAfter(failing);
    ImportReport r = ImportCustomersCsv(good, false, true);
    SetWriteFailureAfter(-1);
    EXPECT_FALSE(folder.Exists("quillon.jnl"));
    if (r.ok) {
      wentThrough = true;
      EXPECT_TRUE(allDone(folder));
    } else {
      ASSERT_FALSE(r.errors.empty());
      EXPECT_NE(r.errors[0].find("No space left on device"), std::string::npos) << r.errors[0];
      EXPECT_TRUE(asBefore(folder));
    }
  }
  long steps = 0;
  {
    TempFolder folder;
    WriteStoredCustomer(folder);
    // The counter keeps running across imports, so the difference is the number of steps one
    // complete import takes. The loop below uses it to place a kill at each of them.
    const long before = FileStepsTaken();
    ASSERT_TRUE(ImportCustomersCsv(good, false, true).ok);
    steps = FileStepsTaken() - before;
    EXPECT_TRUE(allDone(folder));
  }
  ASSERT_GT(steps, 10);
  for (long k = 0; k < steps; ++k) {
    SCOPED_TRACE("killed at point " + std::to_string(k + 1));
    TempFolder folder;
    WriteStoredCustomer(folder);
    // The import runs in a child process so that the kill does not end the test itself. The parent
    // then finds the folder as the dead process left it and runs the recovery.
    ChildEnd end = RunInChild(30, [&] {
      SetKillAtFileStep(static_cast<int>(k));
      (void)ImportCustomersCsv(good, false, true);
      return 0;
    });
    // Had the child got through, it would have returned normally, so the signal proves that the
    // kill point was reached.
    EXPECT_EQ(end.signal, SIGKILL);
    // This has to be read before the recovery, which removes the journal, because the last check
    // depends on whether there was one.
    const bool journal = folder.Exists("quillon.jnl");
    (void)RecoverJournal();
    EXPECT_FALSE(folder.Exists("quillon.jnl"));
    // Found in the journal, the import is undone; without one it was done or never begun.
    EXPECT_TRUE(asBefore(folder) || (!journal && allDone(folder)));
  }
}

// The manual page lists every header name the imports take, and the help names the options.
TEST(ImportCommand, TheManualPageAndTheHelpDescribeIt) {
  std::string page;
  ASSERT_EQ(RunCommand("cat " + std::string(QUILLON_SOURCE_DIR) + "/quillon.1", page), 0);
  // Each entry pairs a list of header names, separated by a comma and a space, with the field they
  // fill. Customer and stock names are checked in one pass.
  auto names = CustomerHeaderAliases();
  auto stock = StockHeaderAliases();
  names.insert(names.end(), stock.begin(), stock.end());
  for (const auto& [list, field] : names)
    for (size_t at = 0; at != std::string::npos;) {
      // For a list such as "Phone, Telephone" the comma is found at 5, the name is the first 5
      // characters and the next search starts at 7. When no comma is left, npos makes substr take
      // the rest and then ends the loop.
      size_t comma = list.find(", ", at);
      std::string name = list.substr(at, comma == std::string::npos ? comma : comma - at);
      EXPECT_NE(page.find(name), std::string::npos) << name << " (" << field << ")";
      at = comma == std::string::npos ? comma : comma + 2;
    }
  std::string help;
  ASSERT_EQ(RunCommand(std::string(QUILLON_BINARY) + " --help", help), 0);
  for (const char* word : {"--iso-dates", "--update", "import customers|stock", "Last name"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}
