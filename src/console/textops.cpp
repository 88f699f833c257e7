/*
 * Stateless helpers for texts and line tables. DeleteEntry and InsertEntry both clip their range
 * through RangeEnd before shifting, so the table keeps its size.
 */
#include "console/textops.h"

#include <algorithm>

int FirstCode(const std::string& text) {
  // Without the cast, byte 255 would read as -1 where char is signed, just like an empty text.
  return text.empty() ? -1 : static_cast<unsigned char>(text[0]);
}

int LeadingBlanks(const std::string& text) {
  size_t n = 0;
  while (n < text.size() && (text[n] == ' ' || text[n] == '\0')) ++n;
  return static_cast<int>(n);
}

bool IsBlank(const std::string& text) {
  return static_cast<size_t>(LeadingBlanks(text)) == text.size();
}

namespace {
// The last element of the range, or -1 when the range is empty or starts outside the table.
int RangeEnd(const std::vector<std::string>& table, int first, int count) {
  int size = static_cast<int>(std::min<size_t>(table.size(), 0x7fffffff));
  if (count < 1 || first < 0 || first >= size) return -1;
  // Comparing distances avoids overflow in first + count. With 5 elements, first 3 and count 10,
  // min(9, 1) gives 4.
  return first + std::min(count - 1, size - 1 - first);
}
}  // namespace

void DeleteEntry(std::vector<std::string>& table, int first, int count) {
  int last = RangeEnd(table, first, count);
  if (last < 0) return;
  // Runs upward so each element is moved out before it is overwritten; InsertEntry must run
  // downward for the same reason.
  for (int k = first; k < last; ++k) table[k] = std::move(table[k + 1]);
  table[last].clear();
}

void InsertEntry(std::vector<std::string>& table, int first, int count) {
  int last = RangeEnd(table, first, count);
  if (last < 0) return;
  for (int k = last; k > first; --k) table[k] = std::move(table[k - 1]);
  table[first].clear();
}

int LastUsedEntry(const std::vector<std::string>& table, int last, int count) {
  int size = static_cast<int>(std::min<size_t>(table.size(), 0x7fffffff));
  if (last >= size) {
    // With 5 elements, last 7 and count 4, three places are used up and only element 4 is
    // examined.
    count -= last - (size - 1);  // elements beyond the table are empty
    last = size - 1;
  }
  for (int k = last; k >= 0 && count > 0; --k, --count)
    if (!table[k].empty()) return k;
  return 0;
}

int FindBackward(int start, const std::string& text, const std::string& pattern) {
  long n = static_cast<long>(text.size()), m = static_cast<long>(pattern.size());
  if (m == 0 || start == 0 || start < -1) return 0;
  long end = (start == -1 || start > n) ? n : start;  // last text position a match may use
  // A pattern longer than end makes q negative, so nothing is compared.
  for (long q = end - m; q >= 0; --q) {               // q: 0-based start of the match
    bool match = true;
    for (long k = 0; k < m && match; ++k)
      match = pattern[k] == '?' || pattern[k] == text[q + k];
    if (match) return static_cast<int>(q + 1);
  }
  return 0;
}
