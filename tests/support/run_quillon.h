// Running the program itself, as a shell would, for the tests of its command line.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs the program with the words; its standard output and error in out, the exit status back.
inline int RunQuillon(const std::string& words, std::string& out) {
  std::string cmd = std::string(QUILLON_BINARY) + " " + words + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  out.clear();
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
