// The sOrts column: the records of the last search or all records put in order of one field,
// the sort summary on screen (and printer), and the sorted report with the invoice figures and
// totals in that order. Nothing is written back.
#pragma once
#include "customers/screens/desk.h"

// Sorts on field 1-20. Returns true when it left no current record (the sorted report was
// run, or Esc was pressed at the report choice): the caller drops the current invoice too.
bool SortScreen(CustomerDesk desk, int field);
