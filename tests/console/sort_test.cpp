#include "console/sort.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two-byte entries: a one-letter key, then a payload letter that tells equal keys apart.
std::string SortPairs(std::string table, SortOrder direction) {
  SortEntries(table.data(), static_cast<int>(table.size() / 2), direction, 2, 0, 1);
  return table;
}

// The partition exactly as the index sorts need it, written out plainly (recursive, pivot
// compared in place and followed through exchanges), over a comparison of item ids. It is the
// model the byte-level sort must agree with, entry for entry.
template <typename Cmp>
struct ModelSort {
  std::vector<int>& a;  // a[1..n]
  Cmp cmp;
  int depth = 0, maxDepth = 0;

  void Sort(int lo, int hi) {
    maxDepth = std::max(maxDepth, ++depth);
    int p = (lo + hi) / 2, i = lo, j = hi;
    do {
      while (cmp(a[i], a[p]) < 0 && i < hi) ++i;
      while (cmp(a[j], a[p]) > 0 && j > lo) --j;
      if (i < j) {
        std::swap(a[i], a[j]);
        if (p == i) p = j;
        else if (p == j) p = i;
        ++i;
        --j;
      } else if (i == j) {
        ++i;
        --j;
      }
    } while (i <= j);
    if (lo < j) Sort(lo, j);
    if (i < hi) Sort(i, hi);
    --depth;
  }
};

void PutLE(uint8_t* p, uint64_t v, int n) {
  for (int k = 0; k < n; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}
uint64_t GetLE(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = (v << 8) | p[k];
  return v;
}

}  // namespace

// Worked by hand through the partition steps: keys B A B A C B A with payloads a..g.
TEST(SortEntries, EqualKeysEndInTheQuicksortsOrder) {
  EXPECT_EQ(SortPairs("BaAbBcAdCeBfAg", SortOrder::kAscending), "AdAgAbBfBaBcCe");
  EXPECT_EQ(SortPairs("BaAbBcAdCeBfAg", SortOrder::kDescending), "CeBfBcBaAgAbAd");
}

TEST(SortEntries, ShortNegativeAndUnsafeCallsLeaveTheTableAlone) {
  std::string t = "BaAb";
  SortEntries(t.data(), 0, SortOrder::kAscending, 2, 0, 1);
  SortEntries(t.data(), 1, SortOrder::kAscending, 2, 0, 1);
  SortEntries(t.data(), -5, SortOrder::kAscending, 2, 0, 1);
  SortEntries(t.data(), 2, SortOrder::kAscending, 2, 1, 2);   // key would run past the entry
  SortEntries(t.data(), 2, SortOrder::kAscending, 2, 0, -4);  // an 8-byte key in a 2-byte entry
  SortEntries(t.data(), 2, SortOrder::kAscending, 2, 0, -9);  // no such key type
  EXPECT_EQ(t, "BaAb");
  EXPECT_EQ(SortPairs("BaAb", SortOrder::kAscending), "AbBa");
}

TEST(SortEntries, TextKeysCompareAsUnsignedBytesCaseIncluded) {
  // 3-byte entries, 2-byte key at offset 1.
  std::string t = std::string("1ab") + "2aB" + "3\xE9z" + "4a\x01" + "5Ab";
  SortEntries(t.data(), 5, SortOrder::kAscending, 3, 1, 2);
  EXPECT_EQ(t, std::string("5Ab") + "4a\x01" + "2aB" + "1ab" + "3\xE9z");
}

TEST(SortEntries, AgreesWithThePlainRecursiveSortOnDuplicateHeavyTables) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    int n = 2 + static_cast<int>(rng() % 60);
    int spread = 1 + static_cast<int>(rng() % 6);
    SortOrder direction = rng() % 2 ? SortOrder::kDescending : SortOrder::kAscending;
    std::vector<int16_t> key(n + 1);
    for (int k = 1; k <= n; ++k) key[k] = static_cast<int16_t>(static_cast<int>(rng() % spread) - 2);
    // Entries of 5 bytes: a 2-byte id, a byte of filler, the int16 key at the odd offset 3.
    std::vector<uint8_t> table(static_cast<size_t>(n) * 5);
    for (int k = 1; k <= n; ++k) {
      uint8_t* e = &table[(k - 1) * 5];
      PutLE(e, static_cast<uint64_t>(k), 2);
      e[2] = 0xAA;
      PutLE(e + 3, static_cast<uint16_t>(key[k]), 2);
    }
    std::vector<int> ids(n + 1);
    for (int k = 0; k <= n; ++k) ids[k] = k;
    auto cmp = [&](int x, int y) {
      int c = key[x] < key[y] ? -1 : key[x] > key[y] ? 1 : 0;
      return direction == SortOrder::kAscending ? c : -c;
    };
    ModelSort<decltype(cmp)> model{ids, cmp};
    model.Sort(1, n);
    SortEntries(table.data(), n, direction, 5, 3, kKeyInt16);
    for (int k = 1; k <= n; ++k)
      ASSERT_EQ(GetLE(&table[(k - 1) * 5], 2), static_cast<uint64_t>(ids[k]))
          << "round " << round << " position " << k;
  }
}

namespace {

// Random entries of 11 bytes with the key at offset 3, in a buffer that starts one byte off
// alignment; after sorting, the table must be in key order and hold the same entries.
template <typename T>
void CheckSortedRandomTable(int keyType, const std::function<T(std::mt19937&)>& make) {
  constexpr int kSize = 11, kOffset = 3;
  constexpr int kBytes = sizeof(T);
  std::mt19937 rng(static_cast<unsigned>(keyType + 100));
  for (SortOrder direction : {SortOrder::kAscending, SortOrder::kDescending}) {
    for (int n : {2, 3, 17, 500}) {
      std::vector<uint8_t> storage(static_cast<size_t>(n) * kSize + 1);
      uint8_t* table = storage.data() + 1;
      for (int k = 0; k < n; ++k) {
        uint8_t* e = table + k * kSize;
        for (int b = 0; b < kSize; ++b) e[b] = static_cast<uint8_t>(rng());
        T v = make(rng);
        uint64_t raw = 0;
        std::memcpy(&raw, &v, kBytes);
        PutLE(e + kOffset, raw, kBytes);
      }
      std::vector<std::string> before;
      for (int k = 0; k < n; ++k)
        before.emplace_back(reinterpret_cast<char*>(table + k * kSize), kSize);
      SortEntries(table, n, direction, kSize, kOffset, keyType);
      std::vector<std::string> after;
      for (int k = 0; k < n; ++k)
        after.emplace_back(reinterpret_cast<char*>(table + k * kSize), kSize);
      std::sort(before.begin(), before.end());
      std::sort(after.begin(), after.end());
      ASSERT_EQ(before, after) << "entries lost or changed, type " << keyType;
      auto keyAt = [&](int k) {
        uint64_t raw = GetLE(table + k * kSize + kOffset, kBytes);
        T v;
        std::memcpy(&v, &raw, kBytes);
        return v;
      };
      for (int k = 1; k < n; ++k) {
        if (direction == SortOrder::kAscending) ASSERT_FALSE(keyAt(k) < keyAt(k - 1)) << "type " << keyType << " at " << k;
        else ASSERT_FALSE(keyAt(k) > keyAt(k - 1)) << "type " << keyType << " at " << k;
      }
    }
  }
}

}  // namespace

TEST(SortEntries, EveryNumericKeyTypeSortsRandomTables) {
  CheckSortedRandomTable<int16_t>(kKeyInt16, [](std::mt19937& r) {
    return static_cast<int16_t>(r() % 2 ? static_cast<int>(r() % 7) - 3 : static_cast<int16_t>(r()));
  });
  CheckSortedRandomTable<int32_t>(kKeyInt32, [](std::mt19937& r) {
    return static_cast<int32_t>(r() % 2 ? static_cast<int>(r() % 7) - 3 : static_cast<int32_t>(r()));
  });
  CheckSortedRandomTable<float>(kKeySingle, [](std::mt19937& r) {
    return r() % 2 ? static_cast<float>(static_cast<int>(r() % 5) - 2) * 0.5f
                   : std::uniform_real_distribution<float>(-1e6f, 1e6f)(r);
  });
  CheckSortedRandomTable<double>(kKeyDouble, [](std::mt19937& r) {
    return r() % 2 ? (static_cast<int>(r() % 5) - 2) * 0.25
                   : std::uniform_real_distribution<double>(-1e12, 1e12)(r);
  });
}

TEST(SortEntries, RandomTextKeysSortAsUnsignedBytes) {
  std::mt19937 rng(3);
  for (SortOrder direction : {SortOrder::kAscending, SortOrder::kDescending}) {
    const int n = 400, size = 8, offset = 2, len = 6;
    std::vector<uint8_t> t(n * size);
    for (auto& b : t) b = static_cast<uint8_t>(rng() % 3 ? 'A' + rng() % 3 : rng());
    SortEntries(t.data(), n, direction, size, offset, len);
    for (int k = 1; k < n; ++k) {
      int c = std::memcmp(&t[k * size + offset], &t[(k - 1) * size + offset], len);
      ASSERT_TRUE(direction == SortOrder::kAscending ? c >= 0 : c <= 0) << k;
    }
  }
}

namespace {

// McIlroy's adversary: keys are decided only when the sort compares them, always so as to make
// the pivot the smallest of what is left. Run against the model sort, it yields a table on
// which a plain recursion goes thousands of levels deep.
struct Adversary {
  std::vector<int> value;  // per item id; kGas while undecided
  int solid = 0, candidate = 0;
  static constexpr int kGas = 1 << 30;
  int Cmp(int x, int y) {
    if (value[x] == kGas && value[y] == kGas) value[x == candidate ? x : y] = solid++;
    if (value[x] == kGas) candidate = x;
    else if (value[y] == kGas) candidate = y;
    return value[x] < value[y] ? -1 : value[x] > value[y] ? 1 : 0;
  }
};

void* SortOnSmallStack(void* arg) {
  auto* t = static_cast<std::vector<uint8_t>*>(arg);
  SortEntries(t->data(), static_cast<int>(t->size() / 4), SortOrder::kAscending, 4, 0, kKeyInt32);
  return nullptr;
}

}  // namespace

TEST(SortEntries, FullTableOfHostileKeysStaysShallow) {
  const int n = 32767;
  Adversary adv;
  adv.value.assign(n + 1, Adversary::kGas);
  std::vector<int> ids(n + 1);
  for (int k = 0; k <= n; ++k) ids[k] = k;
  // Mirrored, so that each pivot ends up last: the deep recursion is then the first of the two
  // calls, which a compiler cannot turn into a loop.
  auto cmp = [&](int x, int y) { return -adv.Cmp(x, y); };
  ModelSort<decltype(cmp)> model{ids, cmp};
  model.Sort(1, n);
  ASSERT_GT(model.maxDepth, 5000) << "the adversary did not make the plain recursion deep";
  std::vector<uint8_t> table(static_cast<size_t>(n) * 4);
  for (int k = 1; k <= n; ++k) {
    int v = adv.value[k] == Adversary::kGas ? 0 : n + 1 - adv.value[k];
    PutLE(&table[(k - 1) * 4], static_cast<uint32_t>(v), 4);
  }
  // 64 KB of stack is far too little for thousands of levels of recursion.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 64 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, SortOnSmallStack, &table), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  for (int k = 1; k < n; ++k)
    ASSERT_LE(GetLE(&table[(k - 1) * 4], 4), GetLE(&table[k * 4], 4)) << k;
}

// Long text keys in tables big enough for the passes over distinct keys (the stock index's
// shape: 16-byte entries, a 14-byte key at offset 2, a record number before it): distinct keys,
// keys sharing long runs of bytes, and tables with one or many equal keys must all come out as
// the quicksort leaves them, entry for entry.
TEST(SortEntries, LongTextKeysAgreeWithThePlainSortWhetherOrNotTheyAreDistinct) {
  constexpr int kSize = 16, kOffset = 2, kBytes = 14;
  std::mt19937 rng(11);
  struct Case {
    int n;
    int alphabet;  // letters each varying key byte is drawn from
    int equalPairs;
  };
  for (const Case& c : {Case{512, 26, 0}, Case{600, 3, 0}, Case{1500, 26, 1}, Case{2048, 3, 0},
                        Case{3000, 26, 40}, Case{600, 1, 0}}) {
    for (SortOrder direction : {SortOrder::kAscending, SortOrder::kDescending}) {
      std::vector<std::string> key(static_cast<size_t>(c.n) + 1);
      std::set<std::string> seen;
      for (int k = 1; k <= c.n; ++k) {
        std::string s;
        do {
          // "A1" and trailing spaces in every key, as item numbers are filed.
          s = "A1";
          for (int b = 2; b < 10; ++b) s += static_cast<char>('A' + rng() % static_cast<unsigned>(c.alphabet));
          s += std::string(kBytes - s.size(), ' ');
        } while (c.alphabet > 1 && !seen.insert(s).second);
        key[static_cast<size_t>(k)] = s;
      }
      for (int e = 0; e < c.equalPairs; ++e)
        key[1 + rng() % static_cast<unsigned>(c.n)] = key[1 + rng() % static_cast<unsigned>(c.n)];
      std::vector<uint8_t> table(static_cast<size_t>(c.n) * kSize);
      for (int k = 1; k <= c.n; ++k) {
        uint8_t* e = &table[static_cast<size_t>(k - 1) * kSize];
        PutLE(e, static_cast<uint64_t>(k), 2);
        std::memcpy(e + kOffset, key[static_cast<size_t>(k)].data(), kBytes);
      }
      std::vector<int> ids(static_cast<size_t>(c.n) + 1);
      for (int k = 0; k <= c.n; ++k) ids[static_cast<size_t>(k)] = k;
      auto cmp = [&](int x, int y) {
        int r = key[static_cast<size_t>(x)].compare(key[static_cast<size_t>(y)]);
        r = r < 0 ? -1 : r > 0 ? 1 : 0;
        return direction == SortOrder::kAscending ? r : -r;
      };
      ModelSort<decltype(cmp)> model{ids, cmp};
      model.Sort(1, c.n);
      SortEntries(table.data(), c.n, direction, kSize, kOffset, kBytes);
      for (int k = 1; k <= c.n; ++k)
        ASSERT_EQ(GetLE(&table[static_cast<size_t>(k - 1) * kSize], 2), static_cast<uint64_t>(ids[static_cast<size_t>(k)]))
            << c.n << " entries, alphabet " << c.alphabet << ", position " << k;
    }
  }
}
