// The sort of tables with short text keys, made on packed keys (the kernel of console/sort):
// each entry's key and what tells it apart from the others (the rest of the entry, or its
// position in the table) are put together into one 8-byte number, the numbers are sorted by
// the same steps as the entries (so they end in the same order, equal keys included), and the
// entries are then put into the order of their numbers in one go.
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

// The passes compare one key at a time (the plain function) or, by the kernels' SIMD switch
// (kernels/simd.h), 4 keys at a time with AVX2 or 8 straight into a mask with AVX-512; every
// variant ends with the same table.
