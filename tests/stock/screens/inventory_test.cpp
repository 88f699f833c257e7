/*
 * Drives the stock screens of RunInventory with scripted keys and clicks, then checks the texts
 * shown, the bytes of STOCK.DAT, the sorted index and the item remembered between runs. The cases
 * start from a stock file with B12, C7 and A9 in records 1 to 3, which the index sorts as A9, B12,
 * C7, so a record number and an index position are different things. Delete acts on the item an
 * earlier Find left current, so those tests run Find first on the same StockState. Edit asks for
 * its item itself, after the security code. The last tests make a write fail and follow the
 * quantity into memory, the notice and the journal.
 */
#include "stock/screens/inventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include "console/files.h"
#include "console/format.h"
#include "console/journal.h"
#include "console/keys.h"
#include "stock/screens/stocknotices.h"
#include "stock/stock_fixture.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
constexpr const char* kCode = "4321";

// Holds the simulated console, the temporary folder and the one StockState that successive runs of
// a test share, as successive menu choices would. The environment variable is a member ahead of
// the harness, so it is set before the harness is built and restored after the harness is gone.
struct InventoryTest : ::testing::Test {
  ScopedEnv code{"QUILLON_DEFAULT_CODE", kCode};
  Harness h;
  StockState s;

  InventoryTest() {
    h.term.keepScreens = true;
    h.prog.settings.securityCode.clear();  // the default code is in force
    Load(GoldenStockBytes());
  }
  // Replaces the whole stock file and then rebuilds the index from it. The order matters: an index
  // built before the write would describe the previous file.
  void Load(const std::string& file) {
    h.folder.Write("STOCK.DAT", file);
    BuildStockIndex(s, "");
  }
  // Returns false when the screens still want a key after the script has run out. Tests use that
  // on purpose to stop at a prompt and look at the screen as it stands. Clearing the kept screens
  // first makes Shown answer for this run alone, so a text from an earlier run cannot satisfy a
  // later check.
  bool Go(int choice) {
    h.term.screens.clear();
    return h.Run([&] { RunInventory(StockDesk{h.con, s, h.prog.settings, ""}, choice); });
  }
  // Runs the choice with these keys; the script must be used up exactly.
  void Run(int choice, const std::string& keys) {
    h.term.script.clear();
    h.term.Type(keys);
    // A failed ASSERT leaves just this helper, not the test that called it, so the checks after a
    // Run still execute and may report follow-on failures.
    ASSERT_TRUE(Go(choice)) << "the screens asked for more keys than: " << keys;
  }
  std::string File() const { return h.folder.Read("STOCK.DAT"); }
  std::string Record(int n) const { return StockRecordBytes(File(), n); }
  StockItem Item(int n) const { return UnpackStockItem(Record(n)); }
  // Searches through a copy because a find changes the current item in the state it is given. On s
  // itself, this check would alter what a following Delete or Edit acts on.
  bool Finds(const std::string& number) {
    StockState copy = s;
    return FindStockItem(copy, "", number).found;
  }
  bool Beeped(int effect) const {
    return std::count(h.term.effectsPlayed.begin(), h.term.effectsPlayed.end(), effect) > 0;
  }
};

// Keys: no pick list, an item number typed at the find prompt and the key after its display.
std::string Typed(const std::string& number) { return "n" + number + "\rx"; }
// In a longer script this ends the find prompt, which comes back after each item. The n is needed
// first because the pick list question precedes every entry of a number.
const std::string kNoListEsc = std::string("n") + '\x1b';  // no pick list, Esc at the prompt

// ---- Find --------------------------------------------------------------------------------------

TEST_F(InventoryTest, FindShowsTheFullDisplayOfTheItemTyped) {
  // The key that would dismiss the display is left out, so the run stops with all ten lines still
  // on the screen.
  h.term.Type("nb12\r");
  EXPECT_FALSE(Go(kInventoryFind));  // waiting at the press-any-key
  const std::vector<std::string> expected = {
      "Item Number:   B12", "Description:   WIDGET, BRASS 12MM", "   Location:   SHELF 4",
      " Usage date:   01-02-93", " Usage qty.:    0", "      Notes:", "Reorder pt.:    5",
      " Unit Price:     $9.95", "       Cost:     $5.00", "  Quantity :    10"};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(TrimRight(h.Row(12 + static_cast<int>(i))), expected[i]) << i;
  EXPECT_EQ(h.Text(25, 48, 30), " Press Any Key To Continue... ");
}

// B1 is the beginning of B12, so this also shows that a number must match as a whole and not by
// its first characters.
TEST_F(InventoryTest, FindOfAnUnknownItemNumberSaysSoWithTheErrorSound) {
  h.term.Type("nB1\r");
  EXPECT_FALSE(Go(kInventoryFind));
  EXPECT_EQ(h.Text(12, 10, 35), "B1 NOT FOUND IN CURRENT INVENTORY. ");
  EXPECT_TRUE(Beeped(1));
}

// Two finds in a row and then Esc: the prompt repeats without returning to the menu. A9 sorts
// first in the index but lies third in the file, so the 3 expected here is a record number, not an
// index position.
TEST_F(InventoryTest, FindPromptGoesOnUntilEscWithTheHintOfItsCaller) {
  Run(kInventoryFind, Typed("C7") + Typed("A9") + kNoListEsc);
  EXPECT_TRUE(h.term.Shown(" Type an item number (SKU)... Then Press <Enter> "));
  EXPECT_TRUE(h.term.Shown(" or Press <Esc> for Current Menu. "));
  EXPECT_FALSE(h.term.Shown("for Edit options"));
  EXPECT_EQ(h.Text(4, 1, 60), std::string(60, '_'));
  EXPECT_EQ(s.currentRecord, 3);  // A9, the item found last
}

TEST_F(InventoryTest, FindWithAnEmptyFileSaysThereAreNoRecords) {
  Load("");
  Run(kInventoryFind, "x");
  EXPECT_EQ(h.Text(16, 28, 24), "No records in file yet. ");
  EXPECT_EQ(h.Text(17, 28, 26), "Press any key to continue.");
}

TEST_F(InventoryTest, ControlScreenShowsTheItemCount) {
  Load("");
  Run(kInventoryFind, "x");
  EXPECT_EQ(h.Text(6, 27, 26), " INVENTORY CONTROL MODULE ");
  EXPECT_EQ(h.Attr(6, 27), 112);
  EXPECT_EQ(h.Text(14, 28, 25), "<Esc> Main Menu.         ");
  EXPECT_EQ(h.Text(23, 21, 37), " Top Number of Inventory Records:  0 ");
}

// ---- Delete --------------------------------------------------------------------------------------

TEST_F(InventoryTest, DeleteTurnsTheRecordIntoZTildeAndTheItemCannotBeFound) {
  // The old bytes are kept to show that a delete overwrites record 2 in place: the file keeps its
  // length and both neighbours stay byte for byte the same.
  const std::string before = File();
  Run(kInventoryFind, Typed("C7") + kNoListEsc);
  Run(kInventoryDelete, std::string(kCode) + "\rD");
  EXPECT_TRUE(h.term.Shown(" Current Inventory Record: "));
  EXPECT_TRUE(h.term.Shown("Item-number: C7"));
  EXPECT_TRUE(h.term.Shown("Item record deleted... Re-sorting Index"));
  // The 111 bytes of a deleted record: Z~ and 55 blanks cover the item number, description,
  // location and date (14 + 25 + 10 + 8 = 57), then come 4 zero bytes of usage quantity, 38 blanks
  // of notes, and 12 zero bytes for reorder point, price, cost and quantity (2 + 4 + 4 + 2).
  EXPECT_EQ(Record(2), "Z~" + std::string(55, ' ') + std::string(4, '\0') +
                           std::string(38, ' ') + std::string(12, '\0'));
  EXPECT_EQ(File().size(), before.size());
  EXPECT_EQ(Record(1), StockRecordBytes(before, 1));
  EXPECT_EQ(Record(3), StockRecordBytes(before, 3));
  EXPECT_FALSE(Finds("C7"));
  EXPECT_EQ(EntryItemNumber(s.index[3]), "Z~");  // sorted behind A9 and B12
  // Record 0 means that no item is current, so a second Delete cannot act on the record just
  // cleared.
  EXPECT_EQ(s.currentRecord, 0);
}

TEST_F(InventoryTest, DeleteAsksForTheSecurityCode) {
  const std::string before = File();
  Run(kInventoryFind, Typed("C7") + kNoListEsc);
  // A wrong code, a bare Enter, and the right code with one more digit, which must not pass as a
  // match on its beginning. C7 is looked up once for all three runs: a refused code leaves the
  // item current, or the next run would not get as far as asking for the code.
  for (const std::string& typed : {std::string("1234"), std::string(""), std::string("43210")}) {
    Run(kInventoryDelete, typed + "\r");
    EXPECT_TRUE(h.term.Shown(" Please enter security code...or just Enter to Escape "));
    EXPECT_FALSE(h.term.Shown("Current Inventory Record")) << typed;
    EXPECT_EQ(File(), before) << typed;
    EXPECT_EQ(TrimRight(h.Row(16)), "") << "the screen is cleared";
  }
}

TEST_F(InventoryTest, DeleteNeedsDToGoAhead) {
  const std::string before = File();
  Run(kInventoryFind, Typed("C7") + kNoListEsc);
  // The code is right here, but any key other than D at the confirmation must leave the record
  // alone; x stands for such a key.
  Run(kInventoryDelete, std::string(kCode) + "\rx");
  EXPECT_EQ(File(), before);
  EXPECT_TRUE(Finds("C7"));
}

TEST_F(InventoryTest, DeleteWithoutAFoundItemSaysSo) {
  Run(kInventoryDelete, "x");
  EXPECT_TRUE(h.term.Shown(" No Item number found - Look up Item number to delete.."));
  EXPECT_FALSE(h.term.Shown("security code"));
}

// The remembered position can be out of date while the remembered record is still right. The index
// runs A9, B12, C7, so C7 is at position 3 and forcing position 1 points at A9. Delete has to go
// by the record, or A9's entry would be marked and C7 would still be found.
TEST_F(InventoryTest, DeleteMarksTheEntryOfTheItemsRecordWhateverItsPosition) {
  ASSERT_TRUE(FindStockItem(s, "", "C7"));
  s.currentPosition = 1;  // remembered before a sort: now A9's entry
  Run(kInventoryDelete, std::string(kCode) + "\rD");
  EXPECT_FALSE(Finds("C7"));
  EXPECT_TRUE(Finds("A9"));
  EXPECT_EQ(IsDeletedItemNumber(Item(3).itemNumber), false);
  EXPECT_EQ(IsDeletedItemNumber(Item(2).itemNumber), true);
}

// ---- Add --------------------------------------------------------------------------------------

// The keys of one item at the add screen, without the answer to "Add another?".
std::string AddKeys(const std::string& number, const std::string& reorder, const std::string& price,
                    const std::string& cost, const std::string& qty) {
  // The answers follow the order of the prompts: number, description, location, usage date, notes,
  // reorder point, price, cost, quantity. The bare Enter after the date leaves the notes empty. A
  // change in the order of the prompts has to be made here too.
  return number + "\rdoor stop\rRACK 2\r01-05-93\r\r" + reorder + "\r" + price + "\r" + cost +
         "\r" + qty + "\r";
}

// The item that AddKeys should produce, so the two must be changed together. The texts are in
// capitals although AddKeys types the description in small letters, because the screen stores them
// upper-cased. Notes and usage quantity keep the defaults of StockItem.
StockItem DoorStop(const std::string& number, int16_t reorder, float price, float cost,
                   int16_t qty) {
  StockItem item;
  item.itemNumber = number;
  item.description = "DOOR STOP";
  item.location = "RACK 2";
  item.usageDate = "01-05-93";
  item.reorderPoint = reorder;
  item.unitPrice = price;
  item.unitCost = cost;
  item.onHand = qty;
  return item;
}

TEST_F(InventoryTest, AddAfterADeleteReusesTheDeletedRecordInPlace) {
  const std::string before = File();
  Run(kInventoryFind, Typed("C7") + kNoListEsc);
  Run(kInventoryDelete, std::string(kCode) + "\rD");
  Run(kInventoryAdd, AddKeys("d4", "2", "1.25", ".5", "7") + "n");
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(File().size(), before.size());
  EXPECT_EQ(Record(2), PackStockItem(DoorStop("D4", 2, 1.25f, 0.5f, 7)));
  // Checks the stored bytes directly, since comparing with PackStockItem alone would miss an error
  // in the packing itself. The price is a little-endian 4-byte float at offset 101: 1.25 is
  // 3FA00000 in hexadecimal, stored as 00 00 A0 3F. The quantity 7 is a 2-byte integer at offset
  // 109.
  EXPECT_EQ(Record(2).substr(101, 4), std::string("\x00\x00\xA0\x3F", 4));  // 1.25
  EXPECT_EQ(Record(2).substr(109, 2), std::string("\x07\x00", 2));
  EXPECT_EQ(Record(1), StockRecordBytes(before, 1));
  EXPECT_EQ(Record(3), StockRecordBytes(before, 3));
  // Three records of 111 bytes end at 333. Reusing a deleted record does not touch what follows
  // them, unlike an append, which starts at that very offset.
  EXPECT_EQ(File().substr(333), "JUNK!");
  EXPECT_TRUE(Finds("D4"));
  EXPECT_EQ(EntryItemNumber(s.index[3]), "D4");
}

TEST_F(InventoryTest, AddWithoutADeletedItemAppendsOverTheTrailingBytes) {
  // The y after the first item answers "Add another?" and leads straight into the second. Records
  // 4 and 5 take the new items in the order typed, while the index puts A1 first and E5 last.
  Run(kInventoryAdd, AddKeys("A1", "0", "3", "1", "4") + "y" + AddKeys("E5", "1", "2", "1", "1") + "n");
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(File().size(), 5u * 111);
  EXPECT_EQ(Item(4).itemNumber, "A1            ");
  EXPECT_EQ(Item(5).itemNumber, "E5            ");
  std::vector<std::string> order;
  for (int i = 1; i <= s.count; ++i) order.push_back(EntryItemNumber(s.index[static_cast<size_t>(i)]));
  EXPECT_EQ(order, (std::vector<std::string>{"A1", "A9", "B12", "C7", "E5"}));
}

TEST_F(InventoryTest, AddScreenTextsAndTheEmptyItemNumberEndsIt) {
  Run(kInventoryAdd, "\r");
  EXPECT_TRUE(h.term.Shown(" Press <Enter> to escape. "));
  EXPECT_TRUE(h.term.Shown("Code Item: "));
  EXPECT_EQ(File(), GoldenStockBytes());
  h.term.screens.clear();
  Run(kInventoryAdd, AddKeys("Q1", "0", "1", "1", "1") + "n");
  for (const char* text : {"Description: ", "Location   : ", "Usage Start Date: ",
                           "Type in svc for the first 3 characters for the following Item Notes",
                           "if the item is a service code instead of inventory stock.",
                           "Item Notes: ", "Reorder pt.: ", "Unit Price : ", "Unit Vendor cost : ",
                           "Quantity   : ", "Add another?"})
    EXPECT_TRUE(h.term.Shown(text)) << text;
}

TEST_F(InventoryTest, AddAtTheCapacityWritesNothing) {
  // The file already holds three items, so the capacity is full before the add. The script has no
  // answer to "Add another?" because the refusal ends the add without asking.
  s.capacity = 3;
  Run(kInventoryAdd, AddKeys("X1", "0", "1", "1", "1"));
  EXPECT_TRUE(Beeped(2));
  EXPECT_TRUE(h.term.Shown("Exceeds available record space"));
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(File(), GoldenStockBytes());
  EXPECT_FALSE(Finds("X1"));
}

TEST_F(InventoryTest, AddRefusesSixteenBitOverflowAndAsksAgain) {
  // Each refusal waits for a key, then the entry is asked again.
  Run(kInventoryAdd, "X1\r\r\r\r\r40000\rx3\r1\r1\r-99999\rx-7\rn");
  EXPECT_TRUE(h.term.Shown("Quantities must stay between -32768 and 32767."));
  EXPECT_EQ(Item(4).reorderPoint, 3);
  EXPECT_EQ(Item(4).onHand, -7);
}

TEST_F(InventoryTest, AfterAnAddTheItemFoundBeforeIsForgotten) {
  // Find C7, add A1, delete: C7's remembered position would now be B12's.
  const std::string before = File();
  Run(kInventoryFind, Typed("C7") + kNoListEsc);
  Run(kInventoryAdd, AddKeys("A1", "0", "1", "1", "1") + "n");
  // The single x answers the notice that no item was found. Adding A1 turns the order A9, B12, C7
  // into A1, A9, B12, C7, which moves B12 to position 3, where C7 was.
  Run(kInventoryDelete, "x");
  EXPECT_TRUE(h.term.Shown(" No Item number found - Look up Item number to delete.."));
  EXPECT_TRUE(Finds("B12"));
  EXPECT_TRUE(Finds("C7"));
  EXPECT_EQ(Record(1), StockRecordBytes(before, 1));
  EXPECT_EQ(Record(2), StockRecordBytes(before, 2));
}

// ---- Edit --------------------------------------------------------------------------------------

// Into the edit of an item: the code, the item typed, Esc at the next prompt.
std::string EditOf(const std::string& number) {
  return std::string(kCode) + "\r" + Typed(number) + kNoListEsc;
}

// The entry is rounded down before it is added or taken away. 2.9 counts as 2, so 10 becomes 12,
// and -1.5 counts as -2, so adding it gives 8 and deleting it gives 12. Cutting off the decimals
// instead would give 9 and 11 for the last two. An empty entry counts as 0.
TEST_F(InventoryTest, QuantityChangesRoundTheEntryTowardMinusInfinity) {
  struct Case {
    char choice;
    const char* entry;
    int onHand;
  } cases[] = {{'a', "2.9", 12}, {'d', "2.5", 8}, {'a', "-1.5", 8}, {'d', "-1.5", 12},
               {'a', "", 10}};
  for (const Case& k : cases) {
    // Every case starts again from 10 on hand; without this the changes would add up from case to
    // case.
    Load(GoldenStockBytes());
    Run(kInventoryEdit, EditOf("B12") + k.choice + k.entry + "\rn");
    EXPECT_EQ(Item(1).onHand, k.onHand) << k.choice << " " << k.entry;
    EXPECT_EQ(Record(2), StockRecordBytes(GoldenStockBytes(), 2));
  }
  EXPECT_TRUE(h.term.Shown("Enter qty. to add:  "));
}

TEST_F(InventoryTest, QuantityChangeOutsideSixteenBitsIsRefused) {
  // 10 + 99999 does not fit into the 16-bit quantity field. Both the file and the item in memory
  // must keep the old figure, or a later write of the current item would store a value the user
  // was told was refused.
  Run(kInventoryEdit, EditOf("B12") + "a99999\rn");
  EXPECT_TRUE(h.term.Shown("Quantities must stay between -32768 and 32767."));
  EXPECT_EQ(File(), GoldenStockBytes());
  EXPECT_EQ(s.current.onHand, 10);
}

TEST_F(InventoryTest, EditMenuTextsAndEscReturns) {
  Run(kInventoryEdit, EditOf("B12") + "\x1b");
  for (const char* text : {" (A)dd quantity", " (D)elete quantity ", " (E)dit item",
                           " <Esc> to Menu", " SELECT A, D, E, or <Esc> ",
                           " or Press <Esc> for Edit options. "})
    EXPECT_TRUE(h.term.Shown(text)) << text;
  // Eight empty lines after the display scroll it up five rows.
  EXPECT_EQ(TrimRight(h.Row(7)), "Item Number:   B12");
  EXPECT_EQ(h.Text(18, 30, 15), " (A)dd quantity");
  EXPECT_EQ(File(), GoldenStockBytes());
}

TEST_F(InventoryTest, EditMenuByClicks) {
  h.term.Type(EditOf("B12"));
  // A click on row 19 stands for the D key: the menu's first line, Add, is on row 18 and Delete is
  // below it. The 3 typed next takes the quantity from 10 to 7, where an add would have made it
  // 13.
  h.term.Click(19, 40);
  h.term.Type("3\rn");
  ASSERT_TRUE(Go(kInventoryEdit));
  EXPECT_EQ(Item(1).onHand, 7);
}

TEST_F(InventoryTest, WrongSecurityCodeChangesNothing) {
  Run(kInventoryEdit, "0000\r");
  EXPECT_FALSE(h.term.Shown("Type an item number"));
  EXPECT_EQ(TrimRight(h.Row(16)), "");
  EXPECT_EQ(File(), GoldenStockBytes());
}

TEST_F(InventoryTest, SecurityCodeIsTypedHidden) {
  // Enter is left out so that the run stops at the prompt with the code typed but not yet judged,
  // the moment when an echo would be visible.
  h.term.Type(kCode);
  EXPECT_FALSE(Go(kInventoryEdit));
  EXPECT_EQ(h.Text(16, 14, 54), " Please enter security code...or just Enter to Escape ");
  EXPECT_EQ(h.Attr(16, 14), 15);
  EXPECT_FALSE(h.term.Shown(kCode));
}

TEST_F(InventoryTest, EditAfterAFailedFindCannotEdit) {
  // With no item found, the edit menu is skipped, so the n after Esc answers the question about
  // another item and not a menu choice.
  Run(kInventoryEdit, std::string(kCode) + "\r" + Typed("B1") + kNoListEsc + "n");
  EXPECT_TRUE(h.term.Shown("Can not edit...  Item selected was not found..."));
  EXPECT_TRUE(h.term.Shown("Find and Edit another stock item?"));
  EXPECT_EQ(File(), GoldenStockBytes());
}

TEST_F(InventoryTest, EditActsOnTheItemTypedNotTheLastOneListed) {
  // The pick list's look-ups leave C7 current; the item typed was B12.
  h.term.Type(std::string(kCode) + "\r" + Typed("B12") + "y");
  // The first Esc leaves the pick list that the y opened, the second leaves the find prompt. The
  // listing must not replace B12 as the item to edit, so the add of 1 has to change 10 to 11 in
  // record 1 and leave C7's 20 alone.
  h.term.Key(Key::Esc).Key(Key::Esc);
  h.term.Type("a1\rn");
  ASSERT_TRUE(Go(kInventoryEdit));
  EXPECT_EQ(Item(1).onHand, 11);
  EXPECT_EQ(Item(2).onHand, 20);
}

TEST_F(InventoryTest, ChangingTheUsageDateResetsTheUsageQuantity) {
  // e opens the field list and 4 picks the usage date. Esc then leaves the list, which is when the
  // record is written, and n declines another item.
  Run(kInventoryEdit, EditOf("C7") + "e4" + "02-01-93\r" + "\x1b" + "n");
  EXPECT_TRUE(h.term.Shown("Enter New Usage Date or press <F2> "));
  EXPECT_EQ(Item(2).usageDate, "02-01-93");
  EXPECT_EQ(Item(2).usageQty, 0.0f);
}

TEST_F(InventoryTest, EveryFieldIsEditedInPlaceAndWrittenAtEsc) {
  // Each TextField holds the current value; the keys overwrite it from its first character.
  Run(kInventoryEdit, EditOf("C7") + "e" + "2hinge pins, steel\r" + "3BIN 9\r" +
                          "5\x1b" + "6" "7\r" + "7" "4.75\r" + "8" "2.50\r" + "9" "21\r" + "\x1bn");
  StockItem c7 = Item(2);
  EXPECT_EQ(c7.description, PadRight("HINGE PINS, STEEL", 25));
  EXPECT_EQ(c7.location, PadRight("BIN 9", 10));
  EXPECT_EQ(c7.notes, PadRight("ORDER FROM ACME", 38));  // Esc keeps the field as it was
  EXPECT_EQ(c7.reorderPoint, 7);
  EXPECT_EQ(c7.unitPrice, 4.75f);
  EXPECT_EQ(c7.unitCost, 2.5f);
  EXPECT_EQ(c7.onHand, 21);
  EXPECT_EQ(c7.usageQty, 2.5f);
  for (const char* text : {"Select Edit Field:", "4. Usage Reference Date", "9. Quantity On Hand",
                           "  <Esc>  Escape", "New Description: ", "New location: ",
                           "Enter New Item notes: ", "Enter New Reorder-point: 3",
                           "Enter New Unit Price: 4.5", "Enter Unit Cost: 2.25",
                           "Quantity on hand: 20"})
    EXPECT_TRUE(h.term.Shown(text)) << text;
}

TEST_F(InventoryTest, ReorderPointOutsideSixteenBitsIsRefused) {
  // The refused entry is followed by Esc, which is the point where the record is written, so the
  // unchanged file shows that 99999 did not reach the item being edited.
  Run(kInventoryEdit, EditOf("B12") + "e6" "99999\r" "\x1bn");
  EXPECT_TRUE(h.term.Shown("Quantities must stay between -32768 and 32767."));
  EXPECT_EQ(Item(1).reorderPoint, 5);
  EXPECT_EQ(File(), GoldenStockBytes());
}

TEST_F(InventoryTest, ChangedItemNumberIsFoundUnderItsNewNumberAfterTheSort) {
  // The new number overwrites the old one in the field, and leaving with Esc sorts the index
  // again. The item stays in record 1; what moves is its entry, from position 2 to position 3.
  Run(kInventoryEdit, EditOf("B12") + "e1" "D12\r" "\x1bn");
  EXPECT_NE(h.Screen().find("SORTING...PLEASE WAIT..."), std::string::npos);
  EXPECT_EQ(Item(1).itemNumber, PadRight("D12", 14));
  EXPECT_TRUE(Finds("D12"));
  EXPECT_FALSE(Finds("B12"));
  EXPECT_EQ(EntryItemNumber(s.index[3]), "D12");  // behind A9 and C7
}

TEST_F(InventoryTest, EditAnotherGoesBackToTheFindPrompt) {
  // After the y the script goes straight to the find prompt with no second security code, so one
  // code covers the whole series of edits.
  Run(kInventoryEdit, EditOf("B12") + "a1\ry" + Typed("C7") + kNoListEsc + "d1\rn");
  EXPECT_EQ(Item(1).onHand, 11);
  EXPECT_EQ(Item(2).onHand, 19);
}

// A scripted terminal that runs a step of the test's own when its script is down to `at` events.
struct HookedTerminal : ScriptedTerminal {
  // The number of events left in the script at which the hook runs, counted before the next event
  // is taken.
  size_t at = 0;
  std::function<void()> hook;
  bool Read(TermEvent& ev, int timeoutMs) override {
    if (hook && script.size() == at) {
      hook();
      // Cleared after its run, so that another Read at the same script length, such as one that
      // only polls, does not repeat the step.
      hook = nullptr;
    }
    return ScriptedTerminal::Read(ev, timeoutMs);
  }
};

TEST_F(InventoryTest, FailedWriteIsShownAndTheQuantityStaysAsItWas) {
  HookedTerminal term;
  term.keepScreens = true;
  SetTerminal(h.con, &term);
  term.Type(EditOf("B12"));
  term.Type("a5\rxn");
  // Once the quantity is being typed, STOCK.DAT becomes a folder: the write cannot happen.
  term.at = 5;
  term.hook = [&] {
    std::filesystem::remove(h.folder.path() / "STOCK.DAT");
    std::filesystem::create_directories(h.folder.path() / "STOCK.DAT");
  };
  ASSERT_TRUE(Go(kInventoryEdit));
  EXPECT_TRUE(term.Shown("The quantity was not changed: STOCK.DAT: Is a directory"));
  // The item in memory must not show 15 when the file never received it. The x in the script
  // dismisses the failure notice and the n ends the edit.
  EXPECT_EQ(s.current.onHand, 10);
}

// The quantity's write fails and STOCK.DAT cannot be put back either: the change stays in the
// journal, the notice says the next start completes it (not that it was not made), and the next
// start does.
TEST_F(InventoryTest, AChangeThatCannotBePutBackIsCompletedAtTheNextStart) {
  h.term.Type(EditOf("B12"));
  h.term.Type("a5\rxn");
  SetWriteFailureAfter(1);  // the journal is written, STOCK.DAT is not
  SetJournalPutBackFailure(true);
  // The result is kept and checked further down, so that both failure switches are turned off
  // before an ASSERT can leave the test. They are not tied to the fixture, and left on they would
  // also upset the recovery below and the tests after this one.
  const bool returned = Go(kInventoryEdit);
  SetJournalPutBackFailure(false);
  SetWriteFailureAfter(-1);
  ASSERT_TRUE(returned);
  EXPECT_TRUE(h.term.Shown("The change will be completed at the next start:"));
  EXPECT_FALSE(h.term.Shown("The quantity was not changed:"));
  ASSERT_TRUE(h.folder.Exists("quillon.jnl"));
  JournalRecovery rec = RecoverJournal();
  ASSERT_EQ(rec.notice.size(), 1u);
  EXPECT_EQ(rec.notice[0], "An interrupted change of stock item B12 was completed.");
  // The recovery writes the 10 on hand plus the 5 typed, although the screens had ended with the
  // change still pending.
  EXPECT_EQ(UnpackStockItem(Record(s.currentRecord)).onHand, 15);
}
}  // namespace
