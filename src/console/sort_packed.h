// The sort of tables with short text keys, made on packed keys: each entry's key and what tells
// it apart from the others (the rest of the entry, or its position in the table) are put
// together into one 8-byte number, the numbers are sorted by the same steps as the entries (so
// they end in the same order, equal keys included), and the entries are then put into the order
// of their numbers in one go.
#pragma once

#include <cstdint>

// Sorts the table as SortEntries does when its key is a text of one to eight bytes and either
// its entries are of eight bytes or fewer (each entry is then one number) or the positions of
// its entries fit beside the key in eight bytes (for larger entries: keys of up to five bytes
// always, of six bytes up to 65 536 entries, of seven up to 256), and the room for the numbers
// can be had. Otherwise returns false and leaves the table alone. The arguments are those
// SortEntries has already checked.
bool SortOnPackedKeys(uint8_t* first, int count, bool descending, int entrySize, int keyOffset,
                      int keyBytes);

// The keys of a stretch of the table are compared with the pivot's with the processor's wide
// steps where it has them, and one at a time otherwise; the result is the same. The plain
// steps can be asked for, so that they are tried on any machine.
void UsePlainSortSteps(bool plain);
