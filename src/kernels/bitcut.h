// Cut keys of short texts: for each row of a table, the bits of a 14-byte text in the row that
// a pair of masks picks, packed together in their order into the top of an 8-byte number, with
// the row's first two bytes below them. A sort of such numbers orders the rows as their texts
// when the bits left out are the same in every text (see stock/store/stockindex), and the rows
// are then written again from the numbers alone.
#pragma once

#include <cstddef>
#include <cstdint>

struct TextCut {
  // The bits to keep of the text read as big-endian numbers: bytes 0-7 in `first`, bytes 8-13
  // in the top six bytes of `last` (its low two bytes clear).
  uint64_t first = 0, last = 0;
  int bits = 0;  // how many bits the masks pick together: 1 to 48
};

// Row i of the `count` rows of `stride` bytes at `rows`, its text `textOffset` bytes in (at
// least 2), gives keys[i] = (its picked bits) << (64 - bits) | (its first two bytes as a
// little-endian number). Done only where the processor extracts and deposits bits in one
// quick instruction (and the kernels' SIMD switch is not at plain): false otherwise, with
// nothing written, and the caller cuts the keys its own way.
bool CutTextKeys(const uint8_t* rows, size_t stride, size_t textOffset, size_t count,
                 const TextCut& cut, uint64_t* keys);

// The way back, where CutTextKeys has its quick way: row i made from keys[i], its first two
// bytes from the key's low bits and its text from the picked bits with the others as `same`
// has them (the 14 bytes every text shares where the masks pick nothing). False otherwise.
bool RowsOfCutKeys(const uint64_t* keys, size_t count, const TextCut& cut, const uint8_t* same,
                   uint8_t* rows, size_t stride, size_t textOffset);
