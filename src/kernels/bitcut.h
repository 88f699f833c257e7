// Cut keys of short texts: for each row of a table, the bits of a 14-byte text in the row that
// a pair of masks picks, packed together in their order into the top of an 8-byte number, with
// the row's place in the table below them. A sort of such numbers orders the rows as their
// texts when the bits left out are the same in every text (see stock/store/stockindex).
#pragma once

#include <cstddef>
#include <cstdint>

struct TextCut {
  // The bits to keep of the text read as big-endian numbers: bytes 0-7 in `first`, bytes 8-13
  // in the top six bytes of `last` (its low two bytes clear).
  uint64_t first = 0, last = 0;
  int bits = 0;  // how many bits the masks pick together; at most 48
};

// Row i (from 0) of the `count` rows of `stride` bytes at `rows`, its text `textOffset` bytes
// in, gives keys[i] = (its picked bits) << (64 - bits) | (i + 1). Done only where the
// processor extracts bits in one quick instruction (and the kernels' SIMD switch is not at
// plain): false otherwise, with nothing written, and the caller cuts the keys its own way.
bool CutTextKeys(const uint8_t* rows, size_t stride, size_t textOffset, size_t count,
                 const TextCut& cut, uint64_t* keys);
