#include "stock/screens/inventoryreport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/keys.h"
#include "stock/screens/inventory.h"
#include "stock/stock_fixture.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// The location is made from the first character of the item number, so R6 is placed in BAY R. The
// usage quantity is left as StockItem sets it.
StockItem Stock(const std::string& number, const std::string& description, int16_t reorder,
                float price, float cost, int16_t onHand, const std::string& notes = "") {
  StockItem item;
  item.itemNumber = number;
  item.description = description;
  item.location = "BAY " + number.substr(0, 1);
  item.usageDate = "01-02-93";
  item.notes = notes;
  item.reorderPoint = reorder;
  item.unitPrice = price;
  item.unitCost = cost;
  item.onHand = onHand;
  return item;
}

std::string FileOf(const std::vector<StockItem>& items) {
  std::string file;
  for (const StockItem& item : items) file += PackStockItem(item);
  return file;
}

// Reorder edge cases, a service code, a deleted item and two items sharing an item number.
std::string ReorderFixture() {
  // On hand against reorder point: R6 has 6 against 5 and stays off the reorder list, while R4 (4)
  // and R5 (5, the equal case) belong on it. S1 has 0 against 5 but is a service code. BIG has the
  // lowest int16_t value on both sides, so the comparison and the printed columns meet their
  // extremes.
  return FileOf({Stock("R6", "ROLLER 6IN", 5, 3.5f, 2.f, 6),
                 Stock("R4", "ROLLER 4IN", 5, 2.5f, 1.25f, 4),
                 DeletedStockItem(),
                 Stock("S1", "CALL-OUT", 5, 45.f, 0.f, 0, "SVC CALL-OUT CHARGE"),
                 Stock("R5", "ROLLER 5IN", 5, 12.75f, 10.f, 5),
                 Stock("DUP", "DUPLICATE ONE", 1, 1.f, 1.f, 1),
                 Stock("DUP", "DUPLICATE TWO", 2, 1.f, 1.f, -2),
                 Stock("BIG", "BIG SPENDER", -32768, 99999.99f, 0.5f, -32768)});
}

std::string Golden(const std::string& name) {
  // Binary mode keeps the carriage returns and control bytes of the printed text as they are. A
  // file that cannot be opened gives an empty string.
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/tests/stock/screens/golden/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct InventoryReportTest : ::testing::Test {
  Harness h;
  // Needs h to be declared first, because the path is taken from its folder; members are built in
  // order of declaration and destroyed in reverse.
  ScopedEnv printer{"QUILLON_PRINTER", (h.folder.path() / "lpt1.prn").string()};
  StockState s;

  InventoryReportTest() {
    // Earlier screens are kept so that Shown can find text which a later screen has replaced.
    h.term.keepScreens = true;
    h.prog.settings.companyHeader = {"ACME HARDWARE", "12 MAIN ST", "SPRINGFIELD", "555-1234"};
  }
  // The file has to be written before the index is built, since the index is read from it.
  void Load(const std::string& file) {
    h.folder.Write("STOCK.DAT", file);
    BuildStockIndex(s, "");
  }
  // Prints the report of the key and gives the printed bytes.
  std::string Print(const std::string& key) {
    // The first x passes the printer notice, the key chooses the report, and the last x is taken
    // after it. The empty script checked below shows that the run used up all three.
    h.term.Type("x" + key + "x");
    EXPECT_TRUE(h.Run([&] { RunInventory(StockDesk{h.con, s, h.prog.settings, ""}, kInventoryPrint); }));
    EXPECT_TRUE(h.term.script.empty());
    return h.folder.Read("lpt1.prn");
  }
  // On a mismatch the printed bytes are saved under /tmp with the golden file's name, so the two
  // can be compared.
  void ExpectGolden(const std::string& printed, const std::string& name) {
    EXPECT_EQ(printed, Golden(name)) << name;
    if (printed != Golden(name)) std::ofstream("/tmp/" + name, std::ios::binary) << printed;
  }
};

TEST_F(InventoryReportTest, ReorderListHoldsLiveGoodsAtOrBelowTheirReorderPoint) {
  Load(ReorderFixture());
  const std::string printed = Print("r");
  ExpectGolden(printed, "inventory_reorder.txt");
  // Z~ is the item number of a deleted item. The blank after R6 and S1 below ties those searches
  // to the padded item number column.
  EXPECT_EQ(printed.find("Z~"), std::string::npos);
  EXPECT_EQ(printed.find("R6 "), std::string::npos);
  EXPECT_EQ(printed.find("S1 "), std::string::npos);
}

TEST_F(InventoryReportTest, AllRecordsListsEveryItemOnceServiceCodesAndDeletedItemsIncluded) {
  Load(ReorderFixture());
  const std::string printed = Print("a");
  ExpectGolden(printed, "inventory_all.txt");
  EXPECT_NE(printed.find("Item Number>>>  Z~            \r\n"), std::string::npos);
  EXPECT_NE(printed.find("DUPLICATE ONE"), std::string::npos);
  EXPECT_NE(printed.find("DUPLICATE TWO"), std::string::npos);
}

TEST_F(InventoryReportTest, CostAnalysisGivesTheTotalValueExactly) {
  Load(FileOf({Stock("C2", "TEN DOLLAR PART", 0, 15.f, 10.f, 1),
               Stock("S9", "LABOUR", 0, 35.f, 20.f, 3, "svc per hour"), DeletedStockItem(),
               Stock("C1", "HALF FIVE PART", 0, 4.f, 2.5f, 4)}));
  const std::string printed = Print("c");
  ExpectGolden(printed, "inventory_cost.txt");
  // The deleted item keeps its line, of zeros.
  EXPECT_NE(printed.find("Z~                  $    0.00           0        $      0.00\r\n"),
            std::string::npos);
  EXPECT_NE(printed.find("The total value of inventory is $     20.00"), std::string::npos);
  // The lines are shown on the screen as they are printed.
  EXPECT_TRUE(h.term.Shown(" Cost analysis of stock items.:    12-20-2026"));
  EXPECT_TRUE(h.term.Shown("C1                  $    2.50           4        $     10.00"));
  EXPECT_TRUE(h.term.Shown("The total value of inventory is $     20.00"));
}

// Lists longer than the blocks the job is handed in keep every line, in index order, between
// their heading and their end: 12 000 items stored back to front, each line known.
TEST_F(InventoryReportTest, LongListsKeepEveryLineInIndexOrder) {
  constexpr int kItems = 12000;
  std::vector<std::string> numbers;
  for (int i = kItems - 1; i >= 0; --i) {
    char n[8];
    std::snprintf(n, sizeof n, "P%05d", i);
    numbers.push_back(n);
  }
  Load(StockFileOf(numbers));
  const std::string blanks(14 - 6, ' ');
  struct Case {
    const char* key;
    const char* firstLine;  // the first printed line of the items
    std::string (*lines)(const std::string& number, const std::string& blanks);
    const char* after;  // what follows the last item's lines
  } cases[] = {
      {"a", "Item Number>>>  P00000",
       [](const std::string& n, const std::string& b) {
         return "Item Number>>>  " + n + b + "\r\nITEM " + n + std::string(14 + 12 + 10, ' ') +
                "   0 " + std::string(10, ' ') + " $    0.00  1 \r\n";
       },
       "\f\r\n"},
      {"c", "P00000",
       [](const std::string& n, const std::string& b) {
         return n + b + "      $    0.00           1        $      0.00\r\n";
       },
       "\r\r\nThe total value of inventory is $      0.00\r\n\f\r\n"},
  };
  for (const Case& k : cases) {
    h.folder.Write("lpt1.prn", "");
    const std::string printed = Print(k.key);
    std::string items;
    for (int i = 0; i < kItems; ++i) items += k.lines(numbers[static_cast<size_t>(kItems - 1 - i)], blanks);
    const size_t first = printed.find(k.firstLine);
    ASSERT_NE(first, std::string::npos) << k.key;
    EXPECT_EQ(printed.substr(first), items + k.after) << k.key;
  }
}

// Figures the lists' templates cannot hold (prices and values of a million and more, counts
// at the ends of their range, a cost whose value lies on a half cent, texts at their full
// widths): each figure takes the room it needs and pushes the rest of its line on.
std::string WideFiguresFixture() {
  return FileOf({Stock("WIDEITEMNUMBER", "A DESCRIPTION OF 25 BYTES", -32768, 1234567.f, 3.0e7f,
                       32767),
                 Stock("NEG", "NEGATIVE COST", 32767, -99999.99f, -12.5f, -32768),
                 Stock("HALF", "HALF A CENT", 1, 0.125f, 0.125f, 1),
                 Stock("HALF3", "THREE HALVES", 1, 0.375f, 0.375f, 3),
                 Stock("HUGE", "BEYOND ANY FIELD", 0, 3.0e38f, 3.0e38f, 32767),
                 Stock("FRACTION", "A THIRD", 0, 1.f / 3, 1.f / 3, 7)});
}

TEST_F(InventoryReportTest, FiguresWiderThanTheirFieldsPushTheLineOn) {
  const struct {
    const char* key;
    const char* golden;
  } cases[] = {{"a", "inventory_wide_all.txt"},
               {"c", "inventory_wide_cost.txt"},
               {"r", "inventory_wide_reorder.txt"}};
  for (const auto& k : cases) {
    Load(WideFiguresFixture());
    h.folder.Write("lpt1.prn", "");
    ExpectGolden(Print(k.key), k.golden);
  }
  EXPECT_TRUE(h.term.Shown("NEG                 $  -12.50          -32768    $ 409600.00"));
}

// A list whose lines are all much longer than a list's line usually is keeps every one of
// them whole and in order: the room made for a short list grows as its lines come.
TEST_F(InventoryReportTest, ShortListsOfWideLinesKeepEveryLine) {
  std::vector<StockItem> items;
  for (int i = 0; i < 40; ++i) {
    char n[8];
    std::snprintf(n, sizeof n, "H%02d", i);
    items.push_back(Stock(n, "BEYOND ANY FIELD", 0, 3.0e38f, 3.0e38f, 32767));
  }
  Load(FileOf(items));
  const std::string cost = "$%300000000549775600000000000000000000000.00  32767  "
                           "$%9830100018014496000000000000000000000000000.00";
  const std::string price = "$%300000000549775600000000000000000000000.00  32767 ";
  struct Case {
    const char* key;
    std::string (*lines)(const std::string& number, const std::string& cost, const std::string& price);
  } cases[] = {
      {"c", [](const std::string& n, const std::string& c, const std::string&) {
         return n + std::string(14 - n.size() + 5, ' ') + " " + c + "\r\n";
       }},
      {"a", [](const std::string& n, const std::string&, const std::string& p) {
         return "Item Number>>>  " + n + std::string(14 - n.size(), ' ') +
                "\r\nBEYOND ANY FIELD" + std::string(21, ' ') + "BAY H        0            " + p +
                "\r\n";
       }},
  };
  for (const Case& k : cases) {
    h.folder.Write("lpt1.prn", "");
    const std::string printed = Print(k.key);
    std::string expected;
    for (int i = 0; i < 40; ++i) {
      char n[8];
      std::snprintf(n, sizeof n, "H%02d", i);
      expected += k.lines(n, cost, price);
    }
    const size_t first = printed.find(k.key[0] == 'c' ? "H00 " : "Item Number>>>  H00");
    ASSERT_NE(first, std::string::npos) << k.key;
    EXPECT_EQ(printed.substr(first, expected.size()), expected) << k.key;
  }
  // The cost analysis's last lines are on the screen at its end, wrapped at column 80.
  EXPECT_TRUE(h.term.Shown("H39" + std::string(17, ' ') + cost.substr(0, 80 - 20)));
}

// The cost analysis shows its lines on the screen as it prints them. Nothing looks at the
// screen until it is done, so the screen it shows then must be the one printing each line in
// turn gives: lists shorter than the screen, about as long as it, far longer, and lists whose
// last screenful of lines is printed partly before and partly after the printer is handed a
// full block of them (a block holds 16 913 of these lines).
TEST_F(InventoryReportTest, CostAnalysisEndsOnTheScreenThatPrintingEveryLineGives) {
  for (int items : {1, 20, 22, 23, 24, 25, 26, 27, 300, 16915, 16925, 16935}) {
    std::vector<std::string> numbers;
    for (int i = 0; i < items; ++i) {
      char n[16];
      std::snprintf(n, sizeof n, "P%05d", i);
      numbers.push_back(n);
    }
    Load(StockFileOf(numbers));
    h.term.screens.clear();
    h.folder.Write("lpt1.prn", "");
    Print("c");
    // The same lines printed one by one on a console of its own.
    Program reference;
    Console& r = reference.con;
    ClearScreen(r);
    PrintLine(r, " Cost analysis of stock items.:    12-20-2026");
    for (const std::string& n : numbers)
      PrintLine(r, n + std::string(14 - n.size(), ' ') +
                       "      $    0.00           1        $      0.00");
    NewLine(r);
    PrintLine(r, "The total value of inventory is $      0.00");
    const auto shown = std::find_if(h.term.screens.rbegin(), h.term.screens.rend(),
                                    [](const std::string& screen) {
                                      return screen.find("The total value") != std::string::npos;
                                    });
    ASSERT_NE(shown, h.term.screens.rend()) << items;
    // Row 25 then holds the report's "Press Any Key" prompt.
    const std::string expected = ScreenText(r);
    EXPECT_EQ(shown->substr(0, shown->rfind('\n')), expected.substr(0, expected.rfind('\n')))
        << items;
  }
}

TEST_F(InventoryReportTest, ItemNumbersFiveToALineDeletedItemsIncluded) {
  std::vector<std::string> numbers;
  for (int i = 11; i >= 1; --i) numbers.push_back("P" + std::to_string(100 + i));
  std::string file = StockFileOf(numbers);
  file.insert(111 * 3, PackStockItem(DeletedStockItem()));
  Load(file);
  const std::string printed = Print("x");  // any other key
  ExpectGolden(printed, "inventory_numbers.txt");
  // Twelve records with one deleted: lines of five, five and two, the deleted one last.
  EXPECT_NE(printed.find("\r\n  P111            Z~            \r\n\f"), std::string::npos);
}

TEST_F(InventoryReportTest, PageLengthCommandIsTheFormsLengthUnlessALaserPrinter) {
  Load(GoldenStockBytes());
  h.prog.settings.formsLength = 72;
  // ESC C and the number of lines: 72 is 0x48. The literal is split because C is a hex digit and
  // would otherwise be read as part of the \x1b escape.
  EXPECT_EQ(Print("x").substr(0, 3), "\x1b" "C" "\x48");
  // Emptied so that the next check sees the second run's bytes and not those of the first.
  h.folder.Write("lpt1.prn", "");
  h.prog.settings.laserFlag = -1;
  EXPECT_EQ(Print("x").substr(0, 3), "\r\r\n");
}

// The notice naming the PDF file a job became is the report's one wait: the key after it is
// the menu's again.
TEST_F(InventoryReportTest, OneKeyEndsTheNoticeOfAPdfFile) {
  Load(GoldenStockBytes());
  ScopedEnv pdf("QUILLON_PRINTER", "pdf:" + (h.folder.path() / "pdfs").string());
  std::filesystem::create_directory(h.folder.path() / "pdfs");
  h.term.Type("xa").Key(' ');
  ASSERT_TRUE(h.Run([&] { RunInventory(StockDesk{h.con, s, h.prog.settings, ""}, kInventoryPrint); }))
      << h.Screen();
  EXPECT_TRUE(h.term.Shown(" Printed to the PDF file: "));
  EXPECT_FALSE(std::filesystem::is_empty(h.folder.path() / "pdfs"));
  EXPECT_EQ(h.Screen().find("Printed to the PDF file"), std::string::npos);
}

TEST_F(InventoryReportTest, EscAtTheChoicePrintsNothing) {
  Load(GoldenStockBytes());
  h.term.Type("x").Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] { RunInventory(StockDesk{h.con, s, h.prog.settings, ""}, kInventoryPrint); }));
  EXPECT_FALSE(h.folder.Exists("lpt1.prn"));
  EXPECT_TRUE(h.term.Shown("Be sure printer is on-line..."));
  EXPECT_TRUE(h.term.Shown("Press 'R' for reorder report."));
  EXPECT_TRUE(h.term.Shown("Any other key for` All partnumbers only`."));
}

TEST_F(InventoryReportTest, ChoiceByClicks) {
  Load(ReorderFixture());
  h.term.Type("x").Click(11, 40).Click(10, 40).Type("x");  // row 11 means nothing
  ASSERT_TRUE(h.Run([&] { RunInventory(StockDesk{h.con, s, h.prog.settings, ""}, kInventoryPrint); }));
  // The click on row 10 has to print the same bytes as the R key, hence the shared golden file.
  EXPECT_EQ(h.folder.Read("lpt1.prn"), Golden("inventory_reorder.txt"));
}

TEST_F(InventoryReportTest, PrinterNotReadyPrintsNothing) {
  Load(GoldenStockBytes());
  // Replaces the fixture's printer path for this test. The parent folders do not exist, so the
  // printer file cannot be opened, and the last check makes sure that they are not created. Esc
  // answers the failure.
  ScopedEnv missing("QUILLON_PRINTER", (h.folder.path() / "no" / "such" / "lpt1.prn").string());
  h.term.Type("xa").Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] { RunInventory(StockDesk{h.con, s, h.prog.settings, ""}, kInventoryPrint); }));
  EXPECT_FALSE(h.folder.Exists("no"));
}

TEST_F(InventoryReportTest, ReportLeavesTheFileAndTheCurrentItemAlone) {
  Load(ReorderFixture());
  ASSERT_TRUE(FindStockItem(s, "", "R4"));
  Print("a");
  EXPECT_EQ(h.folder.Read("STOCK.DAT"), ReorderFixture());
  // R4 is record 2. The report goes through the whole stock, yet the item that was current before
  // it must still be current afterwards.
  EXPECT_EQ(s.currentRecord, 2);
}
}  // namespace
