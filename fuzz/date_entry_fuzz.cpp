// The date field: any date it is given and any keys. Input: byte 0 chooses the date given
// (none, a date of the input's next six bytes, or a wrong length), the rest are the keys, a
// byte each (0xF0 and up stand for the extended keys, F2 typing today's date among them). A
// field that returns gives a date that passed its checks (or no date), an exit code it has,
// and leaves every cell of the screen but its own eight as they were.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "console/datein.h"
#include "console/keys.h"
#include "console/txtin.h"
#include "fuzz_support.h"

namespace {
const int kExtended[] = {Key::Left, Key::Right, Key::Up,   Key::Down, Key::ShiftTab, Key::AltC,
                         Key::F2,   Key::F9,    Key::Home, Key::End,  Key::Del,      Key::Ins,
                         Key::AltR, Key::F1,    Key::PgUp, Key::CtrlLeft};

// The checks the field makes as it is left: each part compared as text, so "1 " passes.
bool PassesChecks(const std::string& d) {
  if (d == "      ") return true;
  std::string month = d.substr(0, 2), day = d.substr(2, 2), year = d.substr(4, 2);
  return month > "00" && month < "13" && day > "00" && day < "32" && year > "00";
}

constexpr int kRow = 12, kCol = 30;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 2048) return 0;
  Console con;
  ScriptedTerminal term;
  UseScript(con, term, "");
  SetSoftKey(con, 2, ShortDateText(con.clock) + "\r");
  SetSoftKey(con, 9, "*\r");
  size_t at = 1;
  std::string date;
  switch (data[0] % 4) {
    case 0: break;
    case 1: date = "      "; break;
    case 2:
      date = AsBytes(data + 1, std::min<size_t>(6, size - 1));
      at += date.size();
      date.resize(6, ' ');
      break;
    default: date = "1231"; break;  // not six characters: given back at once
  }
  for (; at < size; ++at) {
    if (data[at] >= 0xF0) term.Key(kExtended[data[at] - 0xF0]);
    else if (data[at] != 0) term.Key(data[at]);
  }
  TextMemory pattern;
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 3);
  PutBackTextMemory(con, pattern);
  const auto before = TextMemoryOf(con);
  const std::string given = date;
  Locate(con, kRow, kCol);
  int exitCode = -1;
  bool returned = false;
  try {
    DateField(con, date, exitCode, 0x1E);
    returned = true;
  } catch (const ScriptEnded&) {
  }
  const TextMemory& now = TextMemoryOf(con);
  for (int r = 1; r <= kScreenRows; ++r)
    for (int col = 1; col <= kScreenCols; ++col) {
      if (r == kRow && col >= kCol && col < kCol + 8) continue;
      size_t off = static_cast<size_t>(((r - 1) * kScreenCols + col - 1) * 2);
      Require(now[off] == before[off] && now[off + 1] == before[off + 1],
              "the date field wrote outside its cells");
    }
  if (!returned) return 0;
  Require(exitCode == kFieldNext || exitCode == kFieldPrevious || exitCode == kFieldEscape,
          "an exit code the field does not give");
  Require(!CursorShown(con), "the cursor is left shown");
  if (given.size() != 6 && !given.empty()) {
    Require(date == given, "a date of the wrong length was changed");
    return 0;
  }
  Require(date.size() == 6, "the date is not six characters");
  auto typable = [](const std::string& d) {
    for (char ch : d)
      if (ch != ' ' && (ch < '0' || ch > '9')) return false;
    return true;
  };
  // Only digits and blanks are typed: any other character comes from the date given.
  if (typable(given)) Require(typable(date), "a date holds a character that cannot be typed");
  Require(PassesChecks(date), "the field was left with a date that fails its checks");
  return 0;
}
