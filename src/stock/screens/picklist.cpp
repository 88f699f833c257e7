/*
 * Pages through the sorted stock index on a full screen until an item is clicked or Esc is
 * pressed. The main loop fills 15 lines from a running position, then waits for one key or click
 * that changes the position, ends the list or picks a line. Filling a page already moves the
 * position on to the next one, so each paging choice is reckoned from there.
 */
#include "stock/screens/picklist.h"

#include <algorithm>
#include <array>

#include "console/format.h"
#include "console/palette.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/txtin.h"
#include "console/yesno.h"

namespace {
constexpr int kLinesPerPage = 15;
constexpr int kFirstLineRow = 4;  // line k of a page is on row k + 3
constexpr int kHelpRow = 23;
const char* const kHelpLine = " Press [Esc> to resume] [Page up] [Page down] [(S)kip] ";

enum class PageKey { Next, Escape, Home, End, Back, Skip, Picked };

PageKey ReadPageKey(Console& c, int& row) {
  int col = 0;
  int k = WaitKeyOrClick(c, row, col);
  if (k >= Key::MouseLeft) {
    // These columns are plain numbers, so a change to the wording or centring of kHelpLine has to
    // be matched here.
    if (row == kHelpRow && col >= 19 && col <= 33) return PageKey::Escape;
    if (row == kHelpRow && col >= 35 && col <= 43) return PageKey::Back;
    if (row == kHelpRow && col >= 57 && col <= 65) return PageKey::Skip;
    if (row >= kFirstLineRow && row < kFirstLineRow + kLinesPerPage) return PageKey::Picked;
    return PageKey::Next;  // the Page down button and clicks elsewhere
  }
  switch (k) {
    case Key::Esc: return PageKey::Escape;
    case Key::Home: return PageKey::Home;
    case Key::End: return PageKey::End;
    case Key::PgUp:
    case Key::Up: return PageKey::Back;
    case 'S':
    case 's': return PageKey::Skip;
    default: return PageKey::Next;
  }
}

// The position of the last entry whose item number begins with the text; `from` when none does.
int SkipTo(const StockState& s, const std::string& text, int from) {
  int at = from;
  for (int i = 1; i <= s.count; ++i)
    if (EntryItemNumber(s.index[static_cast<size_t>(i)]).compare(0, text.size(), text) == 0) at = i;
  return at;
}

void AskSkip(Console& c, const StockState& s, int& position) {
  ClearArea(c, {kHelpRow, 1, kHelpRow, kScreenCols}, PrintAttribute(c));
  Locate(c, kHelpRow, 5);
  Print(c, "Skip to What Item? ");
  std::string typed;
  int exitCode = 0;
  TextField(c, typed, 15, {.upperCase = true}, exitCode, kWhiteOnBlue);
  PrintAt(c, kHelpRow, 5, "Searching... Please Wait...                    ");
  // Index item numbers are compared without their trailing blanks, so the typed text must lose its
  // own. Without a match the position stays, and the following page is shown.
  position = SkipTo(s, TrimRight(typed), position);
  ClearArea(c, {kHelpRow, 1, kHelpRow, kScreenCols}, PrintAttribute(c));
  ShowCentred(c, kHelpLine, kBrightWhiteOnBlack, kHelpRow);
}
}  // namespace

std::string PickStockItem(Console& c, StockState& s, const std::string& folder) {
  ClearScreen(c);
  DrawStandardFrame(c);
  ShowCentred(c, " Do you wish to see list of items? ", kBrightWhiteOnBlack, 12);
  Locate(c, 14, 32);
  if (YesNoPrompt(c) != kYes) {
    ClearScreen(c);
    return "";
  }
  ClearScreen(c);
  DrawStandardFrame(c);
  ShowCentred(c, kHelpLine, kBrightWhiteOnBlack, kHelpRow);
  PrintAt(c, 2, 20, "Code Items            Description  ");
  SetScrollBand(c, 3, 21);

  std::array<std::string, kLinesPerPage + 1> lineItems;
  int position = 1;
  for (;;) {
    for (int line = 1; line <= kLinesPerPage; ++line) {
      std::string number;
      // With an empty index nothing is looked up, every line keeps an empty number, and a click
      // returns "".
      if (position >= 1 && position <= s.count) {
        number = UpperCase(EntryItemNumber(s.index[static_cast<size_t>(position)]));
        if (FindStockItem(s, folder, number)) {
          const int row = kFirstLineRow + line - 1;
          // Blanks out what the page before left in columns 20 to 74.
          PrintAt(c, row, 20, Spaces(55));
          PrintAt(c, row, 20, number);
          PrintAt(c, row, 42, PadRight(s.current.description, kDescriptionWidth));
        }
      }
      lineItems[static_cast<size_t>(line)] = number;
      if (++position > s.count) position = 1;
    }
    int row = 0;
    switch (ReadPageKey(c, row)) {
      case PageKey::Escape:
        ResetScrollBand(c);
        return "";
      case PageKey::Home: position = 1; break;
      // With 40 items this gives 26, so the page ends exactly on the last one.
      case PageKey::End: position = std::max(1, s.count - 14); break;
      // Two pages back from the next page's start: while 16 to 30 are shown the position is 31,
      // and 31 - 30 gives 1.
      case PageKey::Back: position = std::max(1, position - 30); break;
      case PageKey::Skip: AskSkip(c, s, position); break;
      case PageKey::Picked: {
        std::string picked = TrimRight(lineItems[static_cast<size_t>(row - kFirstLineRow + 1)]);
        ResetScrollBand(c);
        ClearScreen(c);
        return picked;
      }
      case PageKey::Next: break;
    }
  }
}
