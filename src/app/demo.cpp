#include "app/demo.h"

#include <cstdio>

int RunDemoCommand(const std::string& dir) {
  std::fprintf(stderr, "quillon: the demonstration business is not in this version yet\n");
  return 1;
}
