// The Search column: the entry screen (search or cross-search, the date mode, the search
// text), the search itself with its progress line, the summary, and the search report on
// screen or printer with the invoice figures and totals of the marked records.
#pragma once
#include "customers/screens/desk.h"
#include "customers/screens/reportlines.h"
#include "customers/store/search.h"

// Runs the Search item `choice` (1-20 a field, 21 DISPLAY LAST, 22 ALL FIELDS). Returns true
// when it left no current record (a report was run, or Esc was pressed at the display or
// hardcopy choice): the caller then drops the current invoice as well.
bool SearchScreen(CustomerDesk desk, LastSearch& last, int choice);

// The report on the records the last search marked: the display and hardcopy choice and all
// that follows. Returns as SearchScreen does.
bool SearchReport(CustomerDesk desk, const LastSearch& last);

// What the search does after each record: the progress line " Matches found: " n " out of " r
// at row 12 (every 10th record in a text search, after each match in a month or year search
// and in a cross-search), and a stop when Esc was typed.
SearchStep SearchProgressStep(Console& c, bool cross, DateMode mode, KeyWatch& watch);
