// The monthly accounts ledger utility: the payments and debits of one month file, for all
// accounts or those holding a typed text, for every record or only those of the last search,
// listed on screen or printed, with the month's totals.
#pragma once
#include <cstdint>
#include <vector>

#include "console/screen.h"
#include "console/settings.h"

// Runs the utility until Esc or an empty month; returns after "Returning to Quillon 5.7".
// marks: the last search's flags, records 1..size()-1.
void RunLedger(Console& c, const Settings& settings, const std::vector<int16_t>& marks);
