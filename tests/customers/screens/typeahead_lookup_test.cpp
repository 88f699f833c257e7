// Typing fast at the look-up prompt: what overruns the eight-character field arrives while the
// look-up display is coming up, and must not act there as the display's command letters.
#include <gtest/gtest.h>

#include "app/program.h"
#include "console/keys.h"
#include "customers/store/custdb.h"
#include "customers/screens/lookup.h"
#include "support/harness.h"

namespace {
void AddCustomer(Harness& h, const std::string& name, const std::string& company) {
  CustomerRecord r = BlankRecord();
  Field(r, 2) = std::to_string(32001 + h.prog.db.top);
  Field(r, 3) = name;
  Field(r, 4) = company;
  h.prog.db.current = static_cast<int16_t>(h.prog.db.top + 1);
  h.prog.db.record = r;
  ASSERT_TRUE(WriteRecord(h.prog.db));
}
}  // namespace

TEST(LookUpTypeAhead, LettersPastTheFieldNeverOpenTheCloneDialogOrTheDeletePrompt) {
  for (const char* typed : {"Okafor Elec", "SMITHSONIAN", "OKAFOR ELECTRIC CO", "Smithson Dc"}) {
    Harness h;
    AddCustomer(h, "SMITHSON, ANN", "SMITHSONIAN SUPPLY");
    AddCustomer(h, "OKAFOR, SIOBHAN", "OKAFOR ELECTRIC");
    h.prog.db.current = 0;
    h.term.keepScreens = true;
    std::string rest = typed;
    h.term.Key(static_cast<unsigned char>(rest[0])).Burst(rest.substr(1)).Key(Key::Esc);
    h.Run([&] { (void)LookUp(DeskOf(h.prog), 1); });
    EXPECT_TRUE(h.term.Shown(" Scan down <<<< / up >>>> / Invoice <F10> ")) << typed;
    EXPECT_FALSE(h.term.Shown("(1) Clone entire record.")) << typed;
    EXPECT_FALSE(h.term.Shown("Please Enter Security Code.")) << typed;
    EXPECT_FALSE(h.term.Shown("ARE YOU SURE YOU WANT TO DELETE")) << typed;
  }
}
