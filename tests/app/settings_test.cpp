/*
 * Checks how the settings files are read at start-up and how the Utils dialogs change them. A test
 * puts files in the harness folder or keys in the terminal's script, runs a loader or RunUtils
 * with an item number, then compares the settings in memory and the bytes on disk. Keys have to be
 * scripted before the Run that consumes them. A second Harness given a copy of the saved file
 * plays the next start of the program, which shows that a value survives through the file and not
 * through memory.
 */
#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/securitycode.h"
#include "app/settingsfiles.h"
#include "app/utils.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// Builds the form most settings files share here: one quoted value to a line, ended by CR LF, so A
// and B become "A" and "B" on two lines. Quotes inside a value are not escaped. The page size file
// holds two values on one line and is therefore spelled out by hand.
std::string Quoted(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string("\"") + l + "\"\r\n";
  return s;
}
}  // namespace

TEST(SettingsStartup, MissingFilesGiveNoticesAndDefaults) {
  Harness h;
  Settings& s = h.prog.settings;
  h.Run([&] { LoadSecurityCodeFile(h.prog); });
  EXPECT_EQ(h.Row(1).substr(0, 63), "NO SECURITY CODE FOUND...Use default value `736' for editing...");
  EXPECT_TRUE(SecurityCodeMatches(s, "736"));
  // The clock is virtual, so the notice's four seconds are measured exactly and cost the test no
  // real time.
  double before = h.con.clock.virtualSeconds;
  h.Run([&] { LoadColourFile(h.prog); });
  EXPECT_EQ(h.Row(1).substr(0, 50), "No color preference - Default will be utilized... ");
  EXPECT_DOUBLE_EQ(h.con.clock.virtualSeconds - before, 4);
  EXPECT_EQ(s.backgroundAttr, 9);
  h.Run([&] { LoadTaxRateFile(h.prog); });
  EXPECT_EQ(s.defaultTaxRate, "0.00");
  h.Run([&] { LoadPageSizeFile(h.prog); });
  EXPECT_EQ(s.formsLength, 66);
  EXPECT_EQ(s.laserFlag, 0);
}

TEST(SettingsStartup, FilesAreReadAsTheyStand) {
  Harness h;
  Settings& s = h.prog.settings;
  h.folder.Write("dontread.dta", Quoted({""}));
  // A length of 0 is not usable and gives way to 66, while the -1 beside it is kept: the two
  // values are judged separately.
  h.folder.Write("pagesize.dat", "\"0\"\"-1\"\r\n");
  h.folder.Write("colordef.dat", Quoted({"30"}));
  h.folder.Write("closing.dat", Quoted({"Thanks, see you soon"}));
  h.folder.Write("custom.dta", Quoted({"A", "B"}));
  // Starts from a blank screen, so that an empty row 1 after the loads proves that no notice was
  // written there.
  ClearScreen(h.con);
  h.Run([&] {
    LoadSecurityCodeFile(h.prog);
    LoadPageSizeFile(h.prog);
    LoadColourFile(h.prog);
    LoadClosingRemarkFile(h.prog);
    LoadFieldLabelsFile(h.prog);
  });
  EXPECT_EQ(h.Row(1), std::string(80, ' '));  // no notices
  EXPECT_TRUE(SecurityCodeMatches(s, "736"));  // an empty code means the default
  EXPECT_EQ(s.formsLength, 66);
  EXPECT_EQ(s.laserFlag, -1);
  EXPECT_EQ(s.backgroundAttr, 30);
  EXPECT_EQ(s.closingRemark, "Thanks, see you soon");
  EXPECT_EQ(s.labels[0], "A");
  EXPECT_EQ(s.labels[1], "B");
  // The file holds two lines, so the first two labels are replaced and the third keeps its
  // built-in text.
  EXPECT_EQ(s.labels[2], "NAME/Last,1st: ");

  Harness mono;
  mono.folder.Write("colordef.dat", Quoted({"30"}));
  // Mode 7 is the monochrome text mode. The 30 in the file is passed over there and the attribute
  // becomes 7.
  SetVideoMode(mono.con, 7);
  LoadColourFile(mono.prog);
  EXPECT_EQ(mono.prog.settings.backgroundAttr, 7);
}

// An empty colour file and a page size file without numbers end in the same defaults as missing
// ones. The label file has neither quotes nor a line end, so its 5000 characters are taken whole
// as the first label and the second keeps its default.
TEST(SettingsStartup, DamagedFilesFallBackWithoutFailing) {
  Harness h;
  h.folder.Write("colordef.dat", "");
  h.folder.Write("pagesize.dat", "garbage");
  h.folder.Write("custom.dta", std::string(5000, 'x'));
  h.Run([&] {
    LoadColourFile(h.prog);
    LoadPageSizeFile(h.prog);
    LoadFieldLabelsFile(h.prog);
  });
  EXPECT_EQ(h.prog.settings.backgroundAttr, 9);
  EXPECT_EQ(h.prog.settings.formsLength, 66);
  EXPECT_EQ(h.prog.settings.labels[0].size(), 5000u);
  EXPECT_EQ(h.prog.settings.labels[1], "   ACCOUNT # : ");
}

TEST(CompanyHeaderDialog, NewHeaderWritesFourQuotedLines) {
  Harness h;
  // The n picks a new header, then four lines follow, each ended by Enter. The first holds a
  // comma, which must not split it when the file is read back below.
  h.term.Type("n").Type("Smith & Sons, Inc.\r").Type("1 Main St\r").Type("Springfield\r").Type("555-1234\r");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 1); }));
  EXPECT_EQ(h.folder.Read("cohead.dta"),
            Quoted({"Smith & Sons, Inc.", "1 Main St", "Springfield", "555-1234"}));
  Harness again;
  again.folder.Write("cohead.dta", h.folder.Read("cohead.dta"));
  LoadCompanyHeaderFile(again.prog);
  EXPECT_EQ(again.prog.settings.companyHeader[0], "Smith & Sons, Inc.");
}

TEST(CompanyHeaderDialog, EditOneLineAndEscChangeOnlyWhatWasTyped) {
  Harness h;
  h.prog.settings.companyHeader = {"A", "B", "C", "D"};
  // The e picks editing, 3 the line to change, and the closing n ends the dialog. The lines not
  // chosen are written back as they were held.
  h.term.Type("e").Type("3").Type("New C\r").Type("n");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 1); }));
  EXPECT_EQ(h.folder.Read("cohead.dta"), Quoted({"A", "B", "New C", "D"}));
  // Esc at the first question: the file must still hold the result of the edit before it.
  h.term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 1); }));
  EXPECT_EQ(h.folder.Read("cohead.dta"), Quoted({"A", "B", "New C", "D"}));
}

TEST(CompanyHeaderDialog, MissingFileAtStartupRunsTheDialog) {
  Harness h;
  // The first Enter ends Shop and the other three leave their lines blank. One filled line is
  // enough for a header.
  h.term.Type("n").Type("Shop\r\r\r\r");
  ASSERT_TRUE(h.Run([&] { LoadCompanyHeaderFile(h.prog); }));
  EXPECT_EQ(h.folder.Read("cohead.dta"), Quoted({"Shop", "", "", ""}));
}

// Esc at the first question leaves four blank lines: the question comes back at the next
// start, and again until a line holds something.
TEST(CompanyHeaderDialog, ABlankHeaderAsksAgainAtTheNextStart) {
  {
    Harness h;
    h.term.Key(Key::Esc);
    ASSERT_TRUE(h.Run([&] { LoadCompanyHeaderFile(h.prog); }));
    EXPECT_EQ(h.folder.Read("cohead.dta"), Quoted({"", "", "", ""}));
    // Shown looks through the screens kept from here on, so the notice is found even when a later
    // screen has replaced it.
    h.term.keepScreens = true;
    h.term.Key(Key::Esc);
    ASSERT_TRUE(h.Run([&] { LoadCompanyHeaderFile(h.prog); }));
    EXPECT_TRUE(h.term.Shown(" No Company Header found "));
    EXPECT_TRUE(h.term.Shown("(E)dit or (N)ew Co. header?"));
    h.term.Type("e").Type("2").Type("1 Main St\r").Type("n");
    ASSERT_TRUE(h.Run([&] { LoadCompanyHeaderFile(h.prog); }));
    EXPECT_EQ(h.folder.Read("cohead.dta"), Quoted({"", "1 Main St", "", ""}));
    // One line that holds something is a header: no question.
    h.term.screens.clear();
    ASSERT_TRUE(h.Run([&] { LoadCompanyHeaderFile(h.prog); }));  // no key needed
    // The kept screens were cleared just before this run; otherwise the question from the earlier
    // runs would still be found.
    EXPECT_FALSE(h.term.Shown("(E)dit or (N)ew Co. header?"));
    EXPECT_EQ(h.prog.settings.companyHeader[1], "1 Main St");
  }
  Harness h;
  // A line of nothing but spaces counts as blank, so the question must come here too.
  h.folder.Write("cohead.dta", Quoted({"  ", "", "", ""}));
  h.term.Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] { LoadCompanyHeaderFile(h.prog); }));
  EXPECT_EQ(h.term.script.size(), 0u);  // the Esc answered the question
}

TEST(FieldHeadingsDialog, ShortHeadingIsLaidOutAndAllLabelsSaved) {
  Harness h;
  h.term.Type("736\r").Type("10\r").Type("sizes\r").Type("n");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 3); }));
  // Headings are numbered from 1 and labels from 0, so heading 10 is labels[9]. The text is put in
  // capitals, given a colon and a space, and padded on the left to 15 characters: 8 spaces and the
  // 7 of "SIZES: ".
  EXPECT_EQ(h.prog.settings.labels[9], " " + std::string(7, ' ') + "SIZES: ");
  std::string bytes = h.folder.Read("custom.dta");
  size_t lines = 0;
  // Counts line ends, stepping over the two bytes of each one found. There are 43 because the
  // whole set of labels is saved, not just the changed one.
  for (size_t p = 0; (p = bytes.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 43u);
  EXPECT_NE(bytes.find("\"        SIZES: \"\r\n"), std::string::npos);
}

TEST(FieldHeadingsDialog, TotalsCaptionsAndOverlongHeadings) {
  Harness h;
  // 13 characters are refused and asked for again; then a 9-character caption fits.
  h.term.Type("736\r").Type("42\r").Type("ABCDEFGHIJKLM\r").Type("LABOR ETC\r").Type("y");
  h.term.Type("99\r").Type("n");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 3); }));
  // A totals caption gets no colon and is padded to 12 characters: 3 spaces and the 9 of LABOR
  // ETC.
  EXPECT_EQ(h.prog.settings.labels[41], "   LABOR ETC");
  // Heading 99 is past the 43 there are. This is the last label, the one that would change if 99
  // were pulled back into range.
  EXPECT_EQ(h.prog.settings.labels[42], "     Code-Items ");  // untouched
}

TEST(FieldHeadingsDialog, WrongCodeChangesNothing) {
  Harness h;
  h.term.Type("737\r");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 3); }));
  // With no file written at all, the refusal must come before the dialog reaches its save.
  EXPECT_FALSE(h.folder.Exists("custom.dta"));
}

TEST(SecurityCodeDialog, NewCodeIsStoredOneWay) {
  Harness h;
  h.folder.Write("dontread.dta", Quoted({"Plain9"}));
  LoadSecurityCodeFile(h.prog);
  // Codes are compared with regard to case. This match also replaces the plain code by its digest,
  // so the dialog below checks the current code against a digest.
  EXPECT_TRUE(SecurityCodeMatches(h.prog.settings, "Plain9"));
  EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "plain9"));
  h.term.Type("Plain9\r").Type("N3w-Code\r");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 4); }));
  std::string file = h.folder.Read("dontread.dta");
  EXPECT_EQ(file.find("N3w-Code"), std::string::npos);
  EXPECT_EQ(file.find("Plain9"), std::string::npos);
  // The opening quote, then the $ with which a crypt-style digest begins.
  EXPECT_EQ(file.substr(0, 2), "\"$");
  Harness next;
  next.folder.Write("dontread.dta", h.folder.Read("dontread.dta"));
  LoadSecurityCodeFile(next.prog);
  EXPECT_TRUE(SecurityCodeMatches(next.prog.settings, "N3w-Code"));
  EXPECT_FALSE(SecurityCodeMatches(next.prog.settings, "Plain9"));
  EXPECT_FALSE(SecurityCodeMatches(next.prog.settings, "n3w-code"));
  // The typed codes never reached the screen.
  EXPECT_EQ(h.Screen().find("N3w"), std::string::npos);
}

TEST(SecurityCodeDialog, WrongCurrentCodeOrOverlongNewCodeKeepsTheOldOne) {
  Harness h;
  h.term.Type("999\r");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 4); }));
  EXPECT_FALSE(h.folder.Exists("dontread.dta"));
  // The new code has sixteen characters, which is too long. The lone Enter after it gives up the
  // change, so no file is written and 736 stays in force.
  h.term.Type("736\r").Type("0123456789abcdef\r").Key(Key::Enter);
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 4); }));
  EXPECT_FALSE(h.folder.Exists("dontread.dta"));
  EXPECT_TRUE(SecurityCodeMatches(h.prog.settings, "736"));
}

TEST(SecurityCode, DefaultComesFromTheEnvironment) {
  // Takes the variable out of the environment for this test, so a value set on the machine cannot
  // change the outcome. The inner ScopedEnv sets it for its block alone, and 736 applies again
  // once that block ends.
  ScopedEnv unset("QUILLON_DEFAULT_CODE");
  Settings s;
  {
    ScopedEnv code("QUILLON_DEFAULT_CODE", "4242");
    EXPECT_TRUE(SecurityCodeMatches(s, "4242"));
    EXPECT_FALSE(SecurityCodeMatches(s, "736"));
  }
  EXPECT_TRUE(SecurityCodeMatches(s, "736"));
  s.securityCode = DigestOfCode("");
  EXPECT_TRUE(IsCodeDigest(s.securityCode));
  EXPECT_TRUE(SecurityCodeMatches(s, ""));
}

// Six lines go to the inch: 11 inches give 66 lines. For 8.5 the result is 48 and not 51, because
// the inches become the whole number 8 before they are multiplied. The laser flag is stored as -1
// for yes and 0 for no.
TEST(FormsLengthDialog, InchesBecomeLinesAndTheLaserFlagFollowsTheAnswer) {
  Harness h;
  h.term.Type("11\r").Type("y");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 5); }));
  EXPECT_EQ(h.folder.Read("pagesize.dat"), "\"66\"\"-1\"\r\n");
  h.term.Type("8.5\r").Type("n");
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 5); }));
  EXPECT_EQ(h.folder.Read("pagesize.dat"), "\"48\"\"0\"\r\n");
  EXPECT_EQ(h.prog.settings.formsLength, 48);
  EXPECT_EQ(h.prog.settings.laserFlag, 0);
}

// The remark is stored in capitals whatever was typed. Its comma survives because the value is
// quoted in the file, which the second harness confirms by loading it.
TEST(ClosingRemarkDialog, ARemarkWithACommaReadsBackWhole) {
  Harness h;
  h.term.Type("thanks, come again\r").Key(Key::Enter);
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 8); }));
  Harness next;
  next.folder.Write("closing.dat", h.folder.Read("closing.dat"));
  LoadClosingRemarkFile(next.prog);
  EXPECT_EQ(next.prog.settings.closingRemark, "THANKS, COME AGAIN");
}

TEST(BackgroundColourDialog, AsksUntilTheValueIsUsable) {
  // What is typed last and the attribute it must leave: d and 252 both end as the default 9, and
  // 30 is taken as it is.
  struct Case {
    const char* typed;
    int attr;
  } cases[] = {{"d", 9}, {"252", 9}, {"30", 30}};
  for (const Case& k : cases) {
    Harness h;
    // Alt+C clears the field; out-of-range values are asked for again. A third digit fills
    // the field and ends it by itself.
    h.term.Key(Key::AltC).Type("300").Key(Key::AltC).Type("0\r").Key(Key::AltC);
    // The Enter is needed to end d and 30; the third digit of 252 has already ended the field.
    h.term.Type(k.typed).Key(Key::Enter);
    ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 9); })) << k.typed;
    EXPECT_EQ(h.prog.settings.backgroundAttr, k.attr) << k.typed;
    EXPECT_EQ(h.folder.Read("colordef.dat"), "\"" + std::to_string(k.attr) + "\"\r\n");
  }
}

TEST(TaxRateDialog, TheRateIsSavedWhateverEndsTheField) {
  Harness h;
  h.prog.settings.defaultTaxRate = "0.00";
  // Alt+C empties the field of the old 0.00 first. Esc then ends it, and unlike in the header
  // dialog the typed value is still saved.
  h.term.Key(Key::AltC).Type("0.06").Key(Key::Esc);
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 10); }));
  EXPECT_EQ(h.prog.settings.defaultTaxRate, "0.06");
  EXPECT_EQ(h.folder.Read("taxdef.dat"), "\"0.06\"\r\n");
}

TEST(UtilsMenu, SoundToggleAndMissingCompanionProgram) {
  Harness h;
  RunUtils(h.prog, 6);
  EXPECT_FALSE(h.prog.settings.menuSound);
  RunUtils(h.prog, 6);
  EXPECT_TRUE(h.prog.settings.menuSound);
  ASSERT_TRUE(h.Run([&] { RunUtils(h.prog, 11); }));
  // Without the companion program to hand over to, item 11 must return without having written the
  // customer index.
  EXPECT_FALSE(h.folder.Exists("nameindx.dat"));
}

// Only a digest in exactly a form the program writes is ever hashed against; any other value
// that is not a plain code is a damaged code file: editing stays closed and the notice names
// dontread.dta. (A crafted digest naming its own cost could make one check take gigabytes.)
TEST(SecurityCode, OnlyTheProgramsOwnDigestFormsAreChecked) {
  const std::string good = DigestOfCode("4242");
  ASSERT_TRUE(IsCodeDigest(good)) << good;
  // Everything before the last $, that is the scheme, its parameters and the salt. The rest of the
  // digest starts with that $, so putting a letter between the two parts makes the salt one
  // character longer.
  const std::string salt = good.substr(0, good.find_last_of('$'));
  // Most entries change one thing in the good digest: its parameters, salt, length or last
  // character. The others are digests of forms the program does not write and a plain code that is
  // too long. Where substr(7) is used it drops the original scheme and parameters so that others
  // can be put in front.
  struct Case {
    const char* what;
    std::string stored;
  } damaged[] = {
      {"yescrypt at a far higher cost", "$y$jH.$" + good.substr(7)},
      {"yescrypt with extra parameters", "$y$j9T..$" + good.substr(7)},
      {"SHA-512 crypt with its own rounds", "$6$rounds=999999999$0123456789abcdef$" + std::string(86, 'a')},
      {"bcrypt", "$2b$12$" + std::string(53, 'a')},
      {"a digest cut short", good.substr(0, good.size() - 1)},
      {"a digest one character too long", good + "a"},
      {"a salt of the wrong length", salt + "a" + good.substr(salt.size())},
      {"a character outside the digest alphabet", good.substr(0, good.size() - 1) + "!"},
      {"a sixteen-character plain code", "0123456789abcdef"},
  };
  for (const Case& c : damaged) {
    Harness h;
    h.folder.Write("dontread.dta", "\"" + c.stored + "\"\r\n");
    h.term.keepScreens = true;
    h.Run([&] { LoadSecurityCodeFile(h.prog); });
    // Three codes are tried: the one the good digest was made from, the default, and the stored
    // text itself. A damaged file must not fall back to the default as a missing file does.
    EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "4242")) << c.what;
    EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "736")) << c.what;
    EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, c.stored)) << c.what;
    EXPECT_TRUE(h.term.Shown("SECURITY CODE FILE dontread.dta CANNOT BE READ (it holds no code"))
        << c.what;
    EXPECT_EQ(SecurityCodeFaultText(h.prog.settings),
              "SECURITY CODE FILE dontread.dta CANNOT BE READ (it holds no code in a form Quillon "
              "writes)...Editing is closed until it can be read...")
        << c.what;
    // A damaged file is left for the user to see to.
    EXPECT_EQ(h.folder.Read("dontread.dta"), "\"" + c.stored + "\"\r\n") << c.what;
  }
  // The counterpart: the same digest unaltered is accepted, so the refusals above are due to the
  // changes made to it.
  Harness h;
  h.folder.Write("dontread.dta", "\"" + good + "\"\r\n");
  h.Run([&] { LoadSecurityCodeFile(h.prog); });
  EXPECT_TRUE(h.prog.settings.securityCodeFault.empty());
  EXPECT_TRUE(SecurityCodeMatches(h.prog.settings, "4242"));
  EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "736"));
}

TEST(SecurityCode, APlainStoredCodeIsRewrittenAsItsDigestTheFirstTimeItMatches) {
  Harness h;
  h.folder.Write("dontread.dta", Quoted({"Plain9"}));
  LoadSecurityCodeFile(h.prog);
  // The miss has to be tried before the first match, since the match is what rewrites the file.
  EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "plain9"));
  EXPECT_EQ(h.folder.Read("dontread.dta"), Quoted({"Plain9"}));  // a miss changes nothing
  EXPECT_TRUE(SecurityCodeMatches(h.prog.settings, "Plain9"));
  const std::string file = h.folder.Read("dontread.dta");
  EXPECT_EQ(file.find("Plain9"), std::string::npos) << file;
  // Memory and disk must hold the same digest after the rewrite, or this run and the next would
  // check against different values.
  EXPECT_EQ(file, "\"" + h.prog.settings.securityCode + "\"\r\n");
  EXPECT_TRUE(IsCodeDigest(h.prog.settings.securityCode));
  // From here the comparison goes through the digest, and must give the same answers as the plain
  // code did.
  EXPECT_TRUE(SecurityCodeMatches(h.prog.settings, "Plain9"));
  EXPECT_FALSE(SecurityCodeMatches(h.prog.settings, "plain9"));
  // The next run reads the digest and takes the same code.
  Harness next;
  next.folder.Write("dontread.dta", file);
  LoadSecurityCodeFile(next.prog);
  EXPECT_TRUE(SecurityCodeMatches(next.prog.settings, "Plain9"));
  // A match against a digest leaves the file byte for byte as it was; the rewrite happens just for
  // a plain code.
  EXPECT_EQ(next.folder.Read("dontread.dta"), file);
  // The default code in force without a file is not written down by a match.
  Harness none;
  none.Run([&] { LoadSecurityCodeFile(none.prog); });
  EXPECT_TRUE(SecurityCodeMatches(none.prog.settings, "736"));
  EXPECT_FALSE(none.folder.Exists("dontread.dta"));
}
