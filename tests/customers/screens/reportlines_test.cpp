#include "customers/screens/reportlines.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "customers/store/record.h"

namespace {
// Builders whose text follows from the fields' widths: paper lines in the printer's zones
// (a field running past column 80 goes on in the next line), zoned screen text, and one that
// takes a field twice.
void PaperLines(const CustomerRecord& rec, std::string& text, int& lines) {
  PrintJob none;
  ZonedLine line{none, {}, 0, &text, 0};
  for (int n = 3; n <= 20; ++n) {
    if (n > 3) ZoneNext(line);
    ZoneItem(line, Field(rec, n));
    ZoneItem(line, "  ");
  }
  ZoneEnd(line);
  for (int n = 21; n <= 40; ++n) {
    ZoneItem(line, Field(rec, n));
    ZoneNext(line);
  }
  ZoneEnd(line);
  lines = line.blockLines;
}

void ScreenText(const CustomerRecord& rec, std::string& text, int&) {
  ZonedText t;
  StartZonedText(t, 1);
  for (int n = 1; n <= 40; ++n) {
    ZonedPrint(t, Field(rec, n));
    if (n % 3 == 0) ZonedNewLine(t);
    ZonedNextZone(t);
  }
  text = t.text;
}

void FieldTwice(const CustomerRecord& rec, std::string& text, int&) {
  text = "[" + Field(rec, 1) + "|" + Field(rec, 1) + "|" + Field(rec, 40) + "]";
}

// Record bytes of every kind the file may hold: letters of both cases, digits, CR and LF
// bytes, bytes over 127, a short record.
std::vector<std::string> SampleRecords() {
  std::vector<std::string> out;
  std::string mixed;
  for (int i = 0; i < kRecordBytes; ++i) mixed += "aZ9 .,xQ"[i % 8];
  out.push_back(mixed);
  std::string high = mixed;
  for (int i = 0; i < kRecordBytes; i += 5) high[static_cast<size_t>(i)] = static_cast<char>(128 + i % 120);
  out.push_back(high);
  std::string ends = mixed;
  for (int i = 3; i < kRecordBytes; i += 37) ends[static_cast<size_t>(i)] = i % 2 ? '\r' : '\n';
  out.push_back(ends);
  out.push_back(mixed.substr(0, 300));
  out.push_back(std::string());
  return out;
}
}  // namespace

// A layout filled with a record's fields is the builder's own text for that record.
TEST(FieldLayout, FilledIsWhatTheBuilderMakesOfTheRecord) {
  const struct Case {
    const char* what;
    void (*build)(const CustomerRecord&, std::string&, int&);
    bool lineEndsMove;  // a CR or an LF in a field moves what follows (zoned screen text)
  } cases[] = {{"paper lines", PaperLines, false},
               {"screen text", ScreenText, true},
               {"a field twice", FieldTwice, false}};
  for (const Case& k : cases) {
    const FieldLayout layout = MakeFieldLayout(k.build);
    for (const std::string& bytes : SampleRecords()) {
      char whole[kRecordBytes];
      ReadableRecordBytes(bytes, whole);
      if (k.lineEndsMove && HoldsLineEnd(whole, kRecordBytes)) continue;
      CustomerRecord rec;
      UnpackReadableBytesInto(whole, rec);
      EXPECT_TRUE(rec.set1 == UnpackRecord(bytes).set1 && rec.set2 == UnpackRecord(bytes).set2)
          << k.what;
      std::string expected;
      int lines = 0;
      k.build(rec, expected, lines);
      std::string filled = "before";
      AppendFilledLayout(layout, whole, filled);
      EXPECT_EQ(filled, "before" + expected) << k.what << ", a record of " << bytes.size();
      EXPECT_EQ(layout.lines, lines) << k.what;
    }
  }
}

// A CR or an LF anywhere in the bytes is seen; other bytes, those over 127 too, are not.
TEST(FieldLayout, HoldsLineEndSeesACrOrAnLfAnywhere) {
  std::string bytes(kRecordBytes, 'a');
  bytes[100] = static_cast<char>(0x8D);
  bytes[101] = static_cast<char>(0x8A);
  EXPECT_FALSE(HoldsLineEnd(bytes.data(), bytes.size()));
  for (size_t at : {size_t{0}, size_t{7}, size_t{767}})
    for (char end : {'\r', '\n'}) {
      std::string with = bytes;
      with[at] = end;
      EXPECT_TRUE(HoldsLineEnd(with.data(), with.size())) << at;
    }
}

// An item of a long list scrolls away unseen only when enough items of enough rows come
// before the next look at the keyboard, none is waiting, and it would begin at column 1 of
// the band's foot, now or once the text not yet printed is.
TEST(ListedUnseen, OnlyWhatTheBandScrollsAwayBeforeTheNextLook) {
  const struct Case {
    const char* what;
    int calls;        // checks for keys so far
    int left;         // items after this one
    int leastRows;    // line ends of each
    int row, col;     // the cursor (band 3..23, 21 rows)
    int pendingRows;  // line ends of the text not yet printed (-1: none)
    bool keyWaiting;
    bool unseen;
  } cases[] = {
      {"21 items of a row before the look", 0, 100, 1, 23, 1, -1, false, true},
      {"20 items before the look", 43, 100, 1, 23, 1, -1, false, false},
      {"21 items before the look, 21 checks from it", 42, 100, 1, 23, 1, -1, false, true},
      {"this item's check looks", 63, 100, 1, 23, 1, -1, false, false},
      {"just past a look", 64, 100, 1, 23, 1, -1, false, true},
      {"the list ends first", 0, 20, 1, 23, 1, -1, false, false},
      {"three items of ten rows", 60, 100, 10, 23, 1, -1, false, true},
      {"two items of ten rows", 61, 100, 10, 23, 1, -1, false, false},
      {"a key waiting", 0, 100, 1, 23, 1, -1, true, false},
      {"the cursor above the foot", 0, 100, 1, 22, 1, -1, false, false},
      {"the cursor not at column 1", 0, 100, 1, 23, 5, -1, false, false},
      {"the cursor below the band", 0, 100, 1, 24, 1, -1, false, false},
      {"pending text that takes it to the foot", 0, 100, 1, 10, 1, 13, false, true},
      {"pending text that stops above the foot", 0, 100, 1, 10, 1, 12, false, false},
  };
  for (const Case& k : cases) {
    Console c;
    SetScrollBand(c, 3, 23);
    Locate(c, k.row, k.col);
    if (k.keyWaiting) PutKeyInBuffer(c, 'x', false);
    KeyWatch watch;
    watch.calls = k.calls;
    ZonedText pending;
    StartZonedText(pending, k.col);
    if (k.pendingRows >= 0) {
      ZonedPrint(pending, "text");
      for (int n = 0; n < k.pendingRows; ++n) ZonedNewLine(pending);
    }
    EXPECT_EQ(ListedUnseen(c, watch, pending, k.left, k.leastRows), k.unseen) << k.what;
  }
}
