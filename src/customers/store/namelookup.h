// The look-up's walk down the name index: the next entry, from a position down, whose account
// number is the one asked for, or whose key holds the text's first letter and whose record's
// NAME or COMPANY NAME begins with the text. The records are compared straight from their
// bytes: the first few candidates one by one (a match is usually near), the rest in one
// sequential walk over record.dta in large blocks, so that a look-up that finds nothing costs
// about one read of the file. Only the record shown is unpacked, by the screen.
#pragma once
#include <string>

#include "customers/store/custdb.h"

struct NameLookup {
  int position = 0;  // index position of the entry found; 0: none below the start
  int record = 0;    // the record it names
  bool ok = true;    // false: record.dta could not be read (db.readFault says why)
};

// Looks at positions below `from` (from top + 1 for a new look-up), highest first. text is
// the search text, upper-cased and trimmed; account > 0 also finds an entry by its account
// number alone. An empty text matches the first entry.
NameLookup FindByNameOrAccount(CustomerDb& db, int from, const std::string& text, float account);
