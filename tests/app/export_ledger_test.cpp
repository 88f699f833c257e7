/*
 * Feeds month-file bytes to two ways of making the ledger's CSV rows and requires the same output
 * from both, byte for byte. One helper runs either way into a fresh string, so the two results
 * share no state. The first test sends a table of inputs, some built in loops, through both ways
 * under both date settings. That shows only agreement, so the second test compares one way with
 * rows written out by hand.
 */
#include "app/export_ledger.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {
// The sink is built on csv, which already holds a header line, so a result also shows that rows
// are added after existing text. Finish comes before csv is returned, so the comparison sees the
// finished output.
std::string Rows(const std::string& bytes, bool iso, bool fused) {
  std::string csv = "HEADER\r\n";
  CsvOut out(csv);
  if (fused) {
    AddLedgerRows(out, "05/95", bytes, iso);
  } else {
    AddLedgerRowsOneByOne(out, "05/95", bytes, iso);
  }
  out.Finish();
  return csv;
}

// One entry is nine quoted values, three to a line, with no commas between them: 69 bytes in all.
const std::string kUsual = "\"05-02-95\"\"32001\"\"50.00\"\r\n\"CHECK 1041\"\"100001\"\"1\"\r\n\"0\"\"47.17\"\"2.83\"\r\n";
}  // namespace

// The rows copied straight from the month file are those made entry by entry, for the usual
// entries and for every value that leaves the usual way: blanks around texts, commas, quotes
// (127) and bytes beyond ASCII in them, unquoted and unclosed values, other line ends, values
// longer than the stretch copied at a time, amounts of other forms, a last entry not whole.
TEST(LedgerRows, CopiedStraightAreTheRowsMadeEntryByEntry) {
  const std::string longText(5000, 'X');
  std::string many;
  // 300 entries of 69 bytes make 20,700 bytes.
  for (int i = 0; i < 300; ++i) many += kUsual;
  const struct Case {
    const char* name;
    // A std::string and not a C string, because some cases hold NUL bytes, which would end a C
    // string early.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"blanks alone", "   \r\n \t "},
      {"usual", kUsual},
      {"many, past the room made at a time", many},
      {"blanks around texts", "\"  05-02-95 \"\" 32001  \"\"  50.00 \"\"   \"\" A  B \"\" \"\"1\"\"0\"\"47.17\"\"2.83\"\r\n"},
      {"comma and quote in texts", "\"05-02-95\"\"32,001\"\"50\"\"RETURNED \x7fNSF\x7f\"\"a,b\"\"1\"\"0\"\"0\"\"0\"\r\n"},
      {"code page bytes and NULs", "\"05-02-95\"\"\x82t\xe9\"\"1\"\"CAF\x90\"\"x\0\0\"\"1\"\"0\"\"0\"\"0\"\r\n"s},
      {"unquoted values", "05-02-95,32001,50.00\r\nCHECK 1,100001,1\r\n0 , 47.17,2.83\r\n"},
      {"unclosed quote", "\"05-02-95\"\"32001\"\"50.00\r\n\"CHECK\"\"1\"\"1\"\"0\"\"0\"\"0\"\r\n"},
      {"blanks and commas after the quotes", "\"05-02-95\" , \"32001\"\t,\"5\"  \"CASH\",\"1\"\"1\"\"0\"\"0\"\"0\""},
      {"CR and LF alone", "\"05-02-95\"\r\"32001\"\n\"5\"\r\r\"CASH\"\n\n\"1\"\"1\"\"0\"\"0\"\"0\"\n"},
      {"a text longer than the stretch", "\"05-02-95\"\"" + longText + "\"\"5\"\"" + longText + "\"\"1\"\"1\"\"0\"\"0\"\"0\"\r\n" + kUsual},
      {"a long text with a comma", "\"05-02-95\"\"" + longText + ",\"\"5\"\"C\"\"1\"\"1\"\"0\"\"0\"\"0\"\r\n" + kUsual},
      {"a long amount", "\"05-02-95\"\"1\"\"" + std::string(6000, '9') + "\"\"C\"\"1\"\"1\"\"0\"\"0\"\"0\"\r\n" + kUsual},
      {"amounts of other forms", "\"05-02-95\"\"1\"\" 1,250.00\"\"C\"\"1\"\"1\"\"abc\"\"1.234\"\"-0.00\"\r\n\"05-02-95\"\"1\"\"   \"\"C\"\"1\"\"1\"\"-.5\"\"0012.3\"\"\"\r\n"},
      {"amounts without blanks", [] {
         // Each form stands as the third, seventh and ninth value of its own entry, while the
         // eighth stays 0.
         std::string b;
         for (const char* a : {"5.", ".5", "-0", "-0.00", "-.05", "00012.3", "000", "123456789012",
                               "1234567890123", "12345678901.2", "-", ".", "-.", "5.123", "1-2", "--5",
                               "5.x", "+5", "0.0", "9.99", "-12.5", ""})
           b += "\"05-02-95\"\"1\"\"" + std::string(a) + "\"\"C\"\"1\"\"1\"\"" + a + "\"\"0\"\"" + a + "\"\r\n";
         return b;
       }()},
      {"each kind of byte at each place of a text", [] {
         std::string b;
         for (char odd : {',', '\x7f', '\x1f', '\x80', '\xff', '\0', '\t', ' ', '~', '!', '#', '+', '-', '\x7e', '\x21'})
           for (size_t at = 0; at < 19; ++at) {
             // Nineteen letters, so the odd byte falls on both sides of the sixteenth place.
             std::string text = "ABCDEFGHIJKLMNOPQRS";
             text[at] = odd;
             // The second value ends at the odd byte and the fourth runs on past it: a comma at 2
             // gives "AB," and "AB,DEFGHIJKLMNOPQRS".
             b += "\"05-02-95\"\"" + text.substr(0, at + 1) + "\"\"1\"\"" + text + "\"\"1\"\"1\"\"0\"\"0\"\"0\"\r\n";
           }
         return b;
       }()},
      {"dates of other forms", "\"5-2-95\"\"1\"\"1\"\"C\"\"1\"\"1\"\"0\"\"0\"\"0\"\" 05-02-95 \"\"1\"\"1\"\"C\"\"1\"\"1\"\"0\"\"0\"\"0\"\"05-02-66\"\"1\"\"1\"\"C\"\"1\"\"1\"\"0\"\"0\"\"0\""},
      {"a value of each form at each place among usual entries", [] {
         const char* const usual[9] = {"05-02-95", "32001", "50.00", "CHECK 1041", "100001", "1", "0", "47.17", "2.83"};
         std::string b;
         for (const char* odd : {"", "0", "00", "05.5", "00.5", ".5", "5.", "5", "5.1", "5.12", "5.123", "-5",
                                 "5.5.", "1..", "..", "123456789012", "1234567890123", "12345678901.2",
                                 "123456789012345", "1234567890123456", " 5", "5 ", "A", " A", "A ", "A  B",
                                 "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNOP", "05-02-66", "5-2-95", "\x7f", "\x80"})
           for (int place = 0; place < 9; ++place) {
             for (int k = 0; k < 9; ++k) {
               // The conversion to std::string is needed: a char plus a const char* would be
               // pointer arithmetic.
               b += '"' + std::string(k == place ? odd : usual[k]) + '"';
               // Breaks after the third, sixth and ninth values, as in kUsual, so only the odd
               // value differs from it.
               if (k % 3 == 2) b += "\r\n";
             }
             b += kUsual;  // the next entry after the odd one a usual one, its lengths as before
           }
         return b + kUsual + kUsual + kUsual;
       }()},
      {"a last entry not whole", kUsual + "\"05-03-95\"\"32002\"\"5\"\"CASH\"\"1\"\"1\"\"0\"\"0\""},
      {"a last value unclosed at the end", kUsual + "\"05-03-95\"\"32002\"\"5\"\"CASH\"\"1\"\"1\"\"0\"\"0\"\"0"},
  };
  for (const Case& c : cases)
    for (bool iso : {false, true})
      EXPECT_EQ(Rows(c.bytes, iso, true), Rows(c.bytes, iso, false)) << c.name << (iso ? ", ISO dates" : "");
}

// What the usual entry makes, so that both ways cannot go wrong together.
TEST(LedgerRows, TheUsualEntryRow) {
  // The month label leads the row, and the seventh value, 0, comes out as 0.00.
  EXPECT_EQ(Rows(kUsual, false, true), "HEADER\r\n05/95,05-02-95,32001,50.00,CHECK 1041,100001,1,0.00,47.17,2.83\r\n");
  // Only the entry's own date changes form; the label stays 05/95.
  EXPECT_EQ(Rows(kUsual, true, true), "HEADER\r\n05/95,1995-05-02,32001,50.00,CHECK 1041,100001,1,0.00,47.17,2.83\r\n");
  // With no line ends at all, nine values still make an entry: " 3 " loses its blanks, 5 becomes
  // 5.00, and the text with a comma is quoted.
  EXPECT_EQ(Rows("\"05-02-95\"\" 3 \"\"5\"\"A,B\"\"1\"\"1\"\"0\"\"0\"\"0\"", false, true),
            "HEADER\r\n05/95,05-02-95,3,5.00,\"A,B\",1,1,0.00,0.00,0.00\r\n");
}
