// The steps of one pass of the index sorts' quicksort, one entry at a time, over positions
// only: what comes before or after the pivot and how two entries are exchanged are the
// caller's. The byte-level sort (console/sort) and the tables of the packed-key sort
// (kernels/sortkeys) both take their passes from here, so that they cannot drift apart.
#pragma once

// From i and j (lo <= i, j <= hi) the two scans go on until they meet or cross: the left one
// stops at an entry not before the pivot (never past hi), the right one at an entry not after
// it (never below lo), and each pair of stops with the left one first is exchanged. Where the
// scans meet on one entry both step past it. i and j are left where the pass ends.
template <typename Before, typename After, typename Exchange>
[[gnu::always_inline]] constexpr void PartitionSteps(int lo, int hi, int& i, int& j,
                                                     const Before& before, const After& after,
                                                     const Exchange& exchange) {
  do {
    while (i < hi && before(i)) ++i;
    while (j > lo && after(j)) --j;
    if (i < j) {
      exchange(i, j);
      ++i;
      --j;
    } else if (i == j) {
      ++i;
      --j;
    }
  } while (i <= j);
}
