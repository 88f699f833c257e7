// Names in the user's own language: the code page 437 letters with accents that a terminal
// sends are taken by the field editor and the text field, stored as their code page 437 bytes
// and shown as typed. Capitals are made of a-z only; "~" (the vacant mark) stays refused.
#include <gtest/gtest.h>

#include "console/format.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/txtin.h"
#include "customers/store/custdb.h"
#include "customers/screens/formeditor.h"
#include "support/harness.h"

namespace {
// "Siobhán Nuñez" in code page 437: á 160, ñ 164.
const std::string kTyped = "Siobh\xA0n Nu\xA4" "ez";
}  // namespace

TEST(AccentedLetters, TheFieldEditorTakesThemAndTheRecordKeepsThem) {
  Harness h;
  std::vector<std::string> fields;
  std::vector<int> widths;
  for (int i = 1; i <= 20; ++i) {
    widths.push_back(FieldWidth(i));
    fields.push_back(std::string(static_cast<size_t>(FieldWidth(i)), ' '));
  }
  FormCopySource source{"", "", "", "", ""};
  SetColour(h.con, kWhite, kBlack);
  ClearScreen(h.con);
  h.term.Key(Key::Enter).Key(Key::Enter).Type(kTyped + "~{").Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] { FormEditor(h.con, h.prog.settings, FormTable{3, 27, widths}, fields, source); }));
  EXPECT_EQ(fields[2], PadRight(kTyped, 19));  // NAME: 19 cells; "~" and "{" refused
  EXPECT_EQ(h.Text(5, 27, static_cast<int>(kTyped.size())), kTyped);  // shown as typed

  CustomerDb& db = h.prog.db;
  db.current = 1;
  db.record = BlankRecord();
  Field(db.record, 3) = fields[2];
  ASSERT_TRUE(WriteRecord(db));
  ReadRecord(db);
  EXPECT_EQ(TrimRight(Field(db.record, 3)), "SIOBH\xA0N NU\xA4" "EZ");
}

TEST(AccentedLetters, TheTextFieldTakesThemUpperCasingOnlyAToZ) {
  Harness h;
  Locate(h.con, 5, 10);
  h.term.Type("\x82" "clair \x87" "a\r");  // "éclair ça"
  std::string text;
  int exitCode = -1;
  ASSERT_TRUE(h.Run([&] { TextField(h.con, text, 20, {.upperCase = true}, exitCode, 7); }));
  EXPECT_EQ(text, "\x82" "CLAIR \x87" "A");
}

// The F9 ("*") copy of the record screen takes the field from the record as it stands on the
// screen: never an old value the user has just typed over, never the blanks of a new record.
TEST(RecordCopy, StarCopiesTheRecordAsItStandsOnTheScreen) {
  struct Case {
    const char* old;     // DATE in the record in memory
    const char* typed;   // typed over it on the screen
  } cases[] = {{"01-15-93", "12-20-26"}, {"        ", "12-20-26"}};
  for (const Case& k : cases) {
    Harness h;
    std::vector<std::string> fields;
    std::vector<int> widths;
    CustomerRecord old = BlankRecord();
    Field(old, 1) = k.old;
    for (int i = 1; i <= 20; ++i) {
      widths.push_back(FieldWidth(i));
      fields.push_back(Field(old, i));
    }
    FormTable form{3, 27, widths};
    form.copyFromRecordFields = true;
    SetColour(h.con, kWhite, kBlack);
    ClearScreen(h.con);
    // DATE typed over, then back on its row and "*" (F9 types it with Enter).
    h.term.Type(k.typed).Key(Key::Home).Type("*").Key(Key::Esc);
    ASSERT_TRUE(h.Run([&] { FormEditor(h.con, h.prog.settings, form, fields, CopySourceOf(old)); }));
    EXPECT_EQ(TrimRight(fields[0]), k.typed) << k.old;
    EXPECT_EQ(h.Text(3, 27, 8), k.typed) << k.old;
  }
}
