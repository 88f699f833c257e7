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

// The steps the sort takes: the widest the processor has (eight keys to a compare, straight
// into a mask), the 32-byte wide steps, or the plain steps one key at a time. Every kind ends
// with the same table. A narrower kind can be asked for, so that each is tried on any machine
// that has it; a kind the processor lacks is never taken, the widest it has below it is.
enum class SortSteps { Widest, Wide, Plain };
void UseSortSteps(SortSteps steps);
