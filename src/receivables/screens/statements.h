// Customer statements with their ageing, printed for every customer with an open balance or
// for one account number, and the management report of the same figures on screen (and on
// paper when asked). Each runs from its menu item back to the menu.
#pragma once
#include "console/screen.h"
#include "console/settings.h"
#include "customers/store/nameindex.h"

// The index is sorted in place on the two-letter keys (the order stays afterwards); top is the
// top record number.
void PrintBatchStatements(Console& c, const Settings& settings, NameIndex& index, int top);
void PrintIndividualStatement(Console& c, const Settings& settings, NameIndex& index, int top);
void ShowStatementsReport(Console& c, const Settings& settings, NameIndex& index, int top);
