// Runs a shell command line for a test and gives back what it wrote on standard output.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// The command's exit status (-1 when it could not be run or was killed), its standard output
// in out; the command line adds "2>&1" where stderr is wanted too.
inline int RunCommand(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
