/*
 * Feeds raw terminal bytes to the key parser and checks the key and mouse events that come out.
 * The order of calls is the same throughout: feed bytes, tell the parser that input has paused
 * where the test needs that, then take events until none are left. Parse and Keys do this for a
 * whole string at once, and most tests run them over a table of byte strings and expected key
 * codes. Tests of waiting drive a parser by hand and look at it between feeds. The later tests
 * feed the same bytes in many different pieces and require the same events as from one piece.
 */
#include "console/keyparse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"

namespace {
// Everything the parser makes of the bytes, with the pause that follows them.
std::vector<TermEvent> Parse(const std::string& bytes, KeyParser p = {}) {
  // The parser comes in by value, so a test can set one up with its own key sequences and pass it
  // to several calls without bytes or state carrying over.
  FeedKeyBytes(p, bytes);
  // Without the pause, input that could still grow, such as a lone Esc, would stay undecided and
  // give no event.
  KeyInputPaused(p);
  std::vector<TermEvent> out;
  TermEvent ev;
  while (TakeKeyEvent(p, ev)) out.push_back(ev);
  return out;
}

std::vector<int> Keys(const std::string& bytes, KeyParser p = {}) {
  std::vector<int> keys;
  for (const TermEvent& ev : Parse(bytes, p)) {
    // A mouse event fails here, so a table that goes through Keys also proves that its bytes make
    // no mouse events. The check is not fatal and the loop goes on.
    EXPECT_EQ(ev.kind, TermEvent::Key) << "for bytes of length " << bytes.size();
    keys.push_back(ev.key);
  }
  return keys;
}

struct Case {
  const char* name;
  // A std::string rather than a char pointer, so that the bytes can hold a NUL when the length is
  // given, as in the Ctrl+Space case.
  std::string bytes;
  std::vector<int> keys;
};

TEST(KeyParseTest, PlainKeysAndControlCharacters) {
  const Case cases[] = {
      {"letters", "aZ5 ", {'a', 'Z', '5', ' '}},
      {"CR and LF are Enter", "\r\n", {13, 13}},
      {"DEL and BS are Backspace", "\x7f\x08", {8, 8}},
      {"Tab", "\t", {9}},
      {"Ctrl+letters", std::string("\x01\x03\x1a"), {1, 3, 26}},
      {"Ctrl+Space has no key", std::string("\0a", 2), {'a'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.name;
}

// A character that code page 437 has comes out as its code there: C3 A9 is U+00E9, which is 130.
// Others give no event, and neither do malformed bytes. The ordinary letter beside the dropped
// bytes shows that the parser picks up again at the right place. The literal is split before "b"
// because b is a hex digit and would join the \xac escape.
TEST(KeyParseTest, Utf8BecomesCodePage437) {
  const Case cases[] = {
      {"e acute", "\xc3\xa9", {130}},
      {"C cedilla and u umlaut", "\xc3\x87\xc3\xbc", {128, 129}},
      {"pound and box drawing", "\xc2\xa3\xe2\x95\x90", {156, 205}},
      {"no form: euro sign dropped", "a\xe2\x82\xac" "b", {'a', 'b'}},
      {"no form: emoji dropped", "\xf0\x9f\x98\x80x", {'x'}},
      {"stray continuation byte dropped", "\x80q", {'q'}},
      {"broken character dropped, next kept", "\xc3q", {'q'}},
      {"overlong slash dropped", "\xc0\xaf!", {'!'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.name;
}

TEST(KeyParseTest, Utf8SplitAcrossReadsWaitsForTheRest) {
  KeyParser p;
  FeedKeyBytes(p, "\xe2\x95");
  TermEvent ev;
  EXPECT_FALSE(TakeKeyEvent(p, ev));
  // Two of the three bytes of U+2551 have come, so there is no event yet, but the parser reports
  // that it is holding something.
  EXPECT_TRUE(KeyInputUndecided(p));
  FeedKeyBytes(p, "\x91");
  ASSERT_TRUE(TakeKeyEvent(p, ev));
  EXPECT_EQ(ev.key, 186);  // double vertical line
  EXPECT_FALSE(KeyInputUndecided(p));
}

TEST(KeyParseTest, ExtendedKeysOfEveryTerminalFamily) {
  using namespace Key;
  // The number after the semicolon is one plus the modifier bits, where Ctrl is 4: in Esc [ 1;5D
  // the 5 means Ctrl, and D is Left. Where no Ctrl form of the key is expected, as for Esc [
  // 15;5~, the plain key comes out. In the keypad strings the last byte is the character plus 64:
  // q is 113, and 113 - 64 = 49, which is '1'.
  const Case cases[] = {
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {F1, F2, F3, F4}},
      {"xterm F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {F5, F6, F7, F8, F9, F10}},
      {"vt220 / screen / rxvt F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {F1, F2, F3, F4, F5}},
      {"linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {F1, F2, F3, F4, F5}},
      {"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {Up, Down, Right, Left}},
      {"arrows, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {Up, Down, Right, Left}},
      {"Home/End xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {Home, End, Home, End}},
      {"Home/End vt220 and rxvt", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {Home, End, Home, End}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {PgUp, PgDn, Ins, Del}},
      {"Ctrl+Left/Right xterm", "\x1b[1;5D\x1b[1;5C", {CtrlLeft, CtrlRight}},
      {"Ctrl+Left/Right rxvt", "\x1bOd\x1bOc", {CtrlLeft, CtrlRight}},
      {"Ctrl+End xterm and rxvt", "\x1b[1;5F\x1b[8^\x1b[4;5~", {CtrlEnd, CtrlEnd, CtrlEnd}},
      {"Ctrl+Home xterm and rxvt", "\x1b[1;5H\x1b[7^", {CtrlHome, CtrlHome}},
      {"Ctrl+PgUp/PgDn xterm and rxvt", "\x1b[5;5~\x1b[6;5~\x1b[5^\x1b[6^",
       {CtrlPgUp, CtrlPgDn, CtrlPgUp, CtrlPgDn}},
      {"Shift+Tab", "\x1b[Z", {ShiftTab}},
      {"F11 F12", "\x1b[23~\x1b[24~", {-133, -134}},
      {"other modifiers give the plain key",
       "\x1b[1;2A\x1b[1;3B\x1b[1;2P\x1b[15;5~\x1b[3;2~\x1b[1;2H\x1b[a\x1b[5$\x1bOa\x1bO5P",
       {Up, Down, F1, F5, Del, Home, Up, PgUp, Up, F1}},
      {"keypad in application mode", "\x1bOM\x1bOq\x1bOk", {13, '1', '+'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.name;
}

TEST(KeyParseTest, EscAloneAltKeysAndEscPairs) {
  using namespace Key;
  // Esc followed by a printable character is Alt with that key, given as the negated PC scan code,
  // so u and U both give -22. A control character after Esc is not joined to it. Esc O also begins
  // function key strings, so only the pause can settle it as Alt+O.
  const Case cases[] = {
      {"lone Esc after the pause", "\x1b", {Esc}},
      {"Alt+U and Alt+shift+u", "\x1bu\x1bU", {-22, -22}},
      {"Alt+R Alt+C Alt+Q Alt+M", "\x1br\x1b" "c\x1bq\x1bm", {AltR, AltC, -16, -50}},
      {"Alt+1 .. Alt+0", "\x1b" "1\x1b" "9\x1b" "0", {-120, -128, -129}},
      {"Alt+O is Esc O with nothing after it", "\x1bO", {-24}},
      {"Esc Esc is two Escs", "\x1b\x1b", {Esc, Esc}},
      {"Esc then Enter are two keys", "\x1b\r", {Esc, Enter}},
      {"Esc Esc [ A: Up with Alt held", "\x1b\x1b[A", {Up}},
      {"Esc before a sequence", "\x1b\x1b[15~", {F5}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.name;

  // The alt flag belongs to one event only: the second u, typed without Esc, must not inherit it.
  std::vector<TermEvent> alt = Parse("\x1bu" "u");
  ASSERT_EQ(alt.size(), 2u);
  EXPECT_TRUE(alt[0].alt);
  EXPECT_FALSE(alt[1].alt);
}

TEST(KeyParseTest, LoneEscWaitsForThePause) {
  KeyParser p;
  TermEvent ev;
  FeedKeyBytes(p, "\x1b");
  EXPECT_FALSE(TakeKeyEvent(p, ev));
  EXPECT_TRUE(KeyInputUndecided(p));
  FeedKeyBytes(p, "[2");  // the rest of a sequence arriving late is still one key
  EXPECT_FALSE(TakeKeyEvent(p, ev));
  FeedKeyBytes(p, "~");
  ASSERT_TRUE(TakeKeyEvent(p, ev));
  // The bytes came in three feeds with no pause between them, so they still read as Esc [ 2 ~.
  EXPECT_EQ(ev.key, Key::Ins);
  EXPECT_FALSE(KeyInputUndecided(p));

  // The same single byte as at the start, but now the pause follows and settles it as the Esc key,
  // without the alt flag.
  FeedKeyBytes(p, "\x1b");
  KeyInputPaused(p);
  ASSERT_TRUE(TakeKeyEvent(p, ev));
  EXPECT_EQ(ev.key, Key::Esc);
  EXPECT_FALSE(ev.alt);
}

TEST(KeyParseTest, UnknownAndBrokenSequencesLeakNothing) {
  // Most cases end in an ordinary character. It must come out alone, which shows that the parser
  // swallowed the sequence exactly to its last byte, neither typing part of it nor eating what
  // follows. A sequence broken by Esc or a control character is dropped, but the byte that broke
  // it still counts: after Esc [ 1, the CR gives 13.
  const Case cases[] = {
      {"unknown final", "\x1b[99~x", {'x'}},
      {"unknown letter", "\x1b[1;5Yx", {'x'}},
      {"private reply", "\x1b[?1;2cx", {'x'}},
      {"cursor position report", "\x1b[24;80Rx", {'x'}},
      {"focus events", "\x1b[I\x1b[Ox", {'x'}},
      {"bracketed paste marks", "\x1b[200~ab\x1b[201~", {'a', 'b'}},
      {"intermediate byte", "\x1b[1 qx", {'x'}},
      {"cut short by the pause", "\x1b[1;5", {}},
      {"Esc [ alone", "\x1b[", {}},
      {"cut short by another key", "\x1b[12\x1b[A", {Key::Up}},
      {"broken by a control character", "\x1b[1\r", {13}},
      {"wheel", "\x1b[<64;10;5M\x1b[<65;10;5Mx", {'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.name;
  // A runaway parameter string is dropped whole, never typed.
  EXPECT_EQ(Keys("\x1b[" + std::string(200, '1') + "~z"), std::vector<int>{'z'});
}

TEST(KeyParseTest, SgrMousePressDragRelease) {
  // An SGR report holds button, column and row in that order, ending in M for a press and m for a
  // release. Adding 32 to the button marks movement, so 32;11;6 is a left drag to row 6, column
  // 11.
  std::vector<TermEvent> ev =
      Parse("\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;12;6m\x1b[<2;80;25M\x1b[<2;80;25m\x1b[<1;3;4M");
  // Fatal, because the checks below index the vector.
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_EQ(ev[0].kind, TermEvent::MouseDown);
  EXPECT_EQ(ev[0].button, 1);
  EXPECT_EQ(ev[0].row, 5);
  EXPECT_EQ(ev[0].col, 10);
  EXPECT_EQ(ev[1].kind, TermEvent::MouseMove);
  EXPECT_EQ(ev[1].row, 6);
  EXPECT_EQ(ev[1].col, 11);
  EXPECT_EQ(ev[2].kind, TermEvent::MouseUp);
  EXPECT_EQ(ev[2].button, 1);
  EXPECT_EQ(ev[2].col, 12);
  EXPECT_EQ(ev[3].kind, TermEvent::MouseDown);
  // The report numbers the buttons from 0 as left, middle, right, while events use 1 left, 2
  // right, 3 middle. So code 2 stays 2 and code 1 becomes 3.
  EXPECT_EQ(ev[3].button, 2);  // right
  EXPECT_EQ(ev[3].row, 25);
  EXPECT_EQ(ev[3].col, 80);
  EXPECT_EQ(ev[4].kind, TermEvent::MouseUp);
  EXPECT_EQ(ev[4].button, 2);
  EXPECT_EQ(ev[5].button, 3);  // middle
}

TEST(KeyParseTest, OldStyleMouseReportsAndSplitReports) {
  // Esc [ M, then button+32, column+32, row+32; a release (3) names no button.
  std::vector<TermEvent> ev = Parse("\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25");
  ASSERT_EQ(ev.size(), 2u);
  // The three bytes are 32, 42 and 37. Less 32 they give button 0, column 10 and row 5.
  EXPECT_EQ(ev[0].kind, TermEvent::MouseDown);
  EXPECT_EQ(ev[0].button, 1);
  EXPECT_EQ(ev[0].col, 10);
  EXPECT_EQ(ev[0].row, 5);
  EXPECT_EQ(ev[1].kind, TermEvent::MouseUp);
  // The release byte is 35 - 32 = 3, which names no button, yet the event carries 1, the button
  // that was pressed before it.
  EXPECT_EQ(ev[1].button, 1);

  KeyParser p;
  TermEvent e;
  // The cut falls inside the column number: the 1 and the 0 must join to make 10.
  FeedKeyBytes(p, "\x1b[<0;1");
  EXPECT_FALSE(TakeKeyEvent(p, e));
  FeedKeyBytes(p, "0;5M");
  ASSERT_TRUE(TakeKeyEvent(p, e));
  EXPECT_EQ(e.kind, TermEvent::MouseDown);
  EXPECT_EQ(e.col, 10);
}

TEST(KeyParseTest, TheTerminalsOwnStringsWin) {
  KeyParser p;
  AddKeySequence(p, "\x1b[25~", Key::F9);    // a string the built-in table drops
  AddKeySequence(p, "\x1bOw", Key::End);     // one it reads otherwise (keypad 7)
  AddKeySequence(p, "\x1bXk", Key::Home);    // one outside the usual forms
  AddKeySequence(p, "k", Key::Up);           // not Esc-prefixed: ignored
  // The first k completes Esc X k and gives Home; the second is typed as itself, since the plain
  // "k" string was not accepted.
  EXPECT_EQ(Keys("\x1b[25~\x1bOw\x1bXkk", p), (std::vector<int>{Key::F9, Key::End, Key::Home, 'k'}));
  // Esc X on its own (the start of the terminal's string) is still Alt+X once the pause comes.
  EXPECT_EQ(Keys("\x1bX", p), std::vector<int>{-45});
}
}  // namespace

namespace {
// Puts all the compared fields into one string, as kind:key:button@row,col with an "a" after the
// key when Alt is set, so that two event lists compare in one step and a failure shows both.
std::string Describe(const std::vector<TermEvent>& events) {
  std::string out;
  for (const TermEvent& e : events)
    out += std::to_string(e.kind) + ":" + std::to_string(e.key) + (e.alt ? "a" : "") + ":" +
           std::to_string(e.button) + "@" + std::to_string(e.row) + "," +
           std::to_string(e.col) + " ";
  return out;
}

// The bytes fed in pieces that end at the given offsets (and at the end), then the pause.
std::vector<TermEvent> ParsePieces(const std::string& bytes, const std::vector<size_t>& ends,
                                   KeyParser p = {}) {
  // Start of the bytes not yet fed. For "abcde" with ends 2 and 4 the feeds are "ab", "cd" and
  // "e".
  size_t from = 0;
  for (size_t end : ends) {
    // Ends past the string are cut to its length, and one that does not move forward feeds
    // nothing, so no byte is fed twice or skipped.
    end = std::min(end, bytes.size());
    if (end > from) FeedKeyBytes(p, std::string_view(bytes).substr(from, end - from));
    from = std::max(from, end);
  }
  FeedKeyBytes(p, std::string_view(bytes).substr(from));
  // The pause comes only once, after the last piece. Between pieces the parser must wait, even
  // when one ends right after an Esc.
  KeyInputPaused(p);
  std::vector<TermEvent> out;
  TermEvent ev;
  while (TakeKeyEvent(p, ev)) out.push_back(ev);
  return out;
}
}  // namespace

// However the bytes are split across reads, the same keys come of them; a control sequence
// too long to be a key is dropped whole and types nothing, in one piece or in many.
TEST(KeyParseTest, TheKeysDoNotDependOnHowTheBytesAreSplit) {
  // The longest accepted case has 62 parameter bytes, 61 zeros and a 1, which read as 1 and so as
  // Home; with 63 the sequence is dropped. Past the limit the parser must still follow the form of
  // the sequence to find its end: $ ends a plain one, but after the < prefix it is an intermediate
  // and the M ends it.
  const Case cases[] = {
      {"a runaway private sequence", "\x1b[>" + std::string(70, '>') + "~z", {'z'}},
      {"a runaway parameter string", "\x1b[" + std::string(100, '1') + "~z", {'z'}},
      {"runaway intermediates", "\x1b[" + std::string(70, '1') + std::string(10, ' ') + "qz", {'z'}},
      {"runaway, then broken by a control byte", "\x1b[" + std::string(80, '1') + "\rz", {13, 'z'}},
      {"runaway, broken after its intermediates", "\x1b[" + std::string(70, '1') + " 5z", {'5', 'z'}},
      {"a runaway keypad sequence", "\x1bO" + std::string(100, '1') + "Pz", {'z'}},
      {"runaway, ended by rxvt's shift mark", "\x1b[" + std::string(70, '2') + "$z", {'z'}},
      {"runaway prefixed, where $ is an intermediate", "\x1b[<" + std::string(70, '1') + "$Mz", {'z'}},
      {"runaway after Esc Esc", "\x1b\x1b[" + std::string(70, '1') + "Az", {'z'}},
      {"the longest sequence that is a key", "\x1b[" + std::string(61, '0') + "1~", {Key::Home}},
      {"one byte longer is dropped", "\x1b[" + std::string(62, '0') + "1~x", {'x'}},
      {"keys of every kind", "\x1b[A\x1b[1;5D\x1bOPa\xc3\xa9\x1b[[B\x1b\x1b[C\x1bx\x1b[Z\x1b[3~q",
       {Key::Up, Key::CtrlLeft, Key::F1, 'a', 130, Key::F2, Key::Right, -45, Key::ShiftTab,
        Key::Del, 'q'}},
  };
  for (const Case& c : cases) {
    // The one-piece result is the reference for the splits below, and the Keys check ties the same
    // bytes to the expected codes.
    const std::vector<TermEvent> whole = ParsePieces(c.bytes, {});
    EXPECT_EQ(Keys(c.bytes), c.keys) << c.name;
    // Two pieces, split at every point.
    for (size_t k = 1; k < c.bytes.size(); ++k)
      EXPECT_EQ(Describe(ParsePieces(c.bytes, {k})), Describe(whole)) << c.name << ", split at " << k;
    // Pieces of every size from 1 to 7 bytes.
    for (size_t size = 1; size <= 7; ++size) {
      // For 8 bytes and size 3 the ends are 3 and 6, and ParsePieces feeds the last 2 bytes
      // itself. When the size reaches the length there are no ends and the bytes go in whole.
      std::vector<size_t> ends;
      for (size_t e = size; e < c.bytes.size(); e += size) ends.push_back(e);
      EXPECT_EQ(Describe(ParsePieces(c.bytes, ends)), Describe(whole))
          << c.name << ", pieces of " << size;
    }
  }
}

TEST(KeyParseTest, MouseReportsAndTheTerminalsOwnStringsDoNotDependOnTheSplitEither) {
  const std::string bytes =
      "\x1b[<0;10;5M\x1b[<0;10;5m\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25\x1b[25~\x1bXkk";
  KeyParser p;
  AddKeySequence(p, "\x1b[25~", Key::F9);
  AddKeySequence(p, "\x1bXk", Key::Home);
  AddKeySequence(p, "\x1b[M", -133);  // a terminal string that an old mouse report begins with
  const std::vector<TermEvent> whole = ParsePieces(bytes, {}, p);
  // Two SGR events, two old-style ones, F9, Home and the final k make seven.
  ASSERT_EQ(whole.size(), 7u) << Describe(whole);
  EXPECT_EQ(whole[2].kind, TermEvent::MouseDown);
  EXPECT_EQ(whole[3].kind, TermEvent::MouseUp);
  EXPECT_EQ(whole[4].key, Key::F9);
  EXPECT_EQ(whole[5].key, Key::Home);
  // One of these cuts falls right after Esc [ M, where the bytes so far match the added string
  // exactly. The parser must hold back -133 there, as the rest of the mouse report is still to
  // come.
  for (size_t k = 1; k < bytes.size(); ++k)
    EXPECT_EQ(Describe(ParsePieces(bytes, {k}, p)), Describe(whole)) << "split at " << k;
  for (size_t size = 1; size <= 5; ++size) {
    std::vector<size_t> ends;
    for (size_t e = size; e < bytes.size(); e += size) ends.push_back(e);
    EXPECT_EQ(Describe(ParsePieces(bytes, ends, p)), Describe(whole)) << "pieces of " << size;
  }
}
