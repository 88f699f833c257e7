// A fresh program in a temporary folder, driven by the scripted terminal on the test clock.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/screen.h"
#include "console/scripted_terminal.h"

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }
  std::string Read(const std::string& name) const;  // whole file, "" when missing
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_, previous_;
};

// Fills all of text memory so that every cell differs in character and attribute: a cell
// changed by mistake shows.
void FillPattern(Console& c);

struct Harness {
  TempFolder folder;
  ScriptedTerminal term;
  Program prog;
  Console& con = prog.con;

  Harness();
  // Runs the screen until it returns or the script runs dry; true when it returned.
  bool Run(const std::function<void()>& screen);
  std::string Row(int row) const { return RowText(con, row); }
  std::string Screen() const { return ScreenText(con); }
  // The text of cells (row, col) to (row, col + n - 1).
  std::string Text(int row, int col, int n) const;
  uint8_t Attr(int row, int col) const { return AttrAt(con, row, col); }
};
