// The look-up's search: what the typed text means, and the walk down the name index.
#include <cctype>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "customers/screens/dbscreens.h"
#include "customers/store/custdb.h"
#include "customers/store/namelookup.h"
#include "customers/screens/lookup.h"


void ShowNotInFile(CustomerDesk desk) {
  Console& c = desk.con;
  ClearToStandardFrame(c);
  PutTextAt(c, " NOT IN FILE ", 12, 32, kBlackOnWhite);
  PlayEffect(c, 1);
  Pause(c, 1);
}

bool IndexSearch(CustomerDesk desk) {
  Console& c = desk.con;
  CustomerDb& db = desk.db;
  std::string& text = desk.screens.searchText;
  text = UpperCase(text);
  PutTextAt(c, " Searching for " + text + " ", 24, 60, kBlackOnWhite);
  SetColour(c, kWhite, kBlack);
  Flush(c);

  const std::string wanted = Trim(text);
  const float account = static_cast<float>(NumberValue(TrimLeft(text)));
  int& pos = desk.screens.scanPosition;
  if (pos > db.top + 1) pos = db.top + 1;
  NameLookup found = FindByNameOrAccount(db, pos, wanted, account);
  if (!found.ok || found.position == 0) {
    pos = found.ok ? 1 : pos;
    db.current = 0;
    return false;
  }
  pos = found.position;
  db.current = static_cast<int16_t>(found.record);
  // Only the record shown is unpacked.
  if (!ReadRecord(db)) {
    db.current = 0;
    return false;
  }
  return true;
}

LookUpNext InterpretSearchText(CustomerDesk desk, bool forceIndexSearch) {
  CustomerDb& db = desk.db;
  CustomerScreens& s = desk.screens;
  const double v = NumberValue(s.searchText);
  if (v >= 0 && !s.searchText.empty() && s.searchText[0] == '0') return LookUpNext::Menu;

  if (v > 0 && v <= db.capacity) {
    long n = RoundToInteger(v);
    // A number that names no record in use (above top, or one that rounds to 0) is looked
    // for in the index like any other text, so no record is ever shown as record 0.
    if (n < 1 || n > db.top) {
      db.current = 0;
      s.beyondTop = true;
    } else {
      db.current = static_cast<int16_t>(n);
    }
  } else if (v < 0) {
    // A negative number names no record: it is searched for as a text.
    db.current = 0;
    s.beyondTop = true;
  }

  // The record screen's duplicate account number is what every search looks for until the
  // main menu comes back.
  if (!s.pendingAccount.empty() && NumberValue(s.pendingAccount) > db.capacity)
    s.searchText = s.pendingAccount;

  if (forceIndexSearch || v == 0 || v > db.capacity || s.beyondTop) {
    s.beyondTop = false;
    s.fromIndexSearch = true;
    if (!IndexSearch(desk)) {
      // A record that could not be read is never "not in file": the failure is shown.
      if (ShowReadFault(desk.con, db)) {
        s.searchText.clear();
        return LookUpNext::Menu;
      }
      ShowNotInFile(desk);
      db.current = 0;
      s.searchText.clear();
      return LookUpNext::Prompt;
    }
    return LookUpNext::Show;
  }
  s.fromIndexSearch = false;
  return LookUpNext::Show;
}
