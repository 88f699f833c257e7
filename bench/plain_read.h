// The yardstick of the whole-file benchmarks: open record.dta in the current folder, read it
// front to back in blocks of the buffer's size, close it.
#pragma once
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

#include "customers/store/record.h"

// False when the file did not hold `bytes` bytes.
inline bool PlainRead(std::vector<char>& buf, size_t bytes) {
  int fd = ::open(kRecordFile, O_RDONLY);
  size_t total = 0;
  ssize_t got;
  while ((got = ::read(fd, buf.data(), buf.size())) > 0) {
    total += static_cast<size_t>(got);
    benchmark::DoNotOptimize(buf.data());
  }
  ::close(fd);
  return total == bytes;
}
