// Memo files (*.pad): any bytes read as memo lines; a memo the editor can hold saves and reads
// back the same lines, and saves the same bytes again; the editor works on what was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/keys.h"
#include "fuzz_support.h"
#include "popups/screens/editor.h"
#include "popups/store/memofile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = SplitMemoLines(bytes);
  for (const std::string& line : lines)
    Require(line.find('\r') == std::string::npos && line.find('\n') == std::string::npos,
            "a line end inside a memo line");

  std::vector<std::string> table(1);
  table.insert(table.end(), lines.begin(), lines.end());
  int last = static_cast<int>(lines.size());
  std::string saved = MemoFileBytes(table, 1, last);
  std::vector<std::string> back = SplitMemoLines(saved);
  // Empty lines at the end of a memo are not lines in use; all others come back as they were.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!back.empty() && back.back().empty()) back.pop_back();
  Require(back == lines, "a saved memo reads back other lines");
  std::vector<std::string> again(1);
  again.insert(again.end(), back.begin(), back.end());
  Require(MemoFileBytes(again, 1, static_cast<int>(back.size())) ==
              MemoFileBytes(table, 1, static_cast<int>(lines.size())),
          "a memo read back saves other bytes");

  // The editor takes what a memo pad would load and a few keys over it.
  if (lines.size() > 201) return 0;
  LineTable memo(202);
  for (size_t i = 0; i < lines.size(); ++i) memo[i + 1] = lines[i];
  ScriptedTerminal term;
  Console con;
  UseScript(con, term, "");
  for (int k : {Key::CtrlPgDn, int{'x'}, Key::Backspace, Key::Home, Key::Del, int{'y'}, Key::Enter,
                Key::End, int{' '}, int{'z'}, Key::Up, Key::Tab, 8, Key::Esc})
    term.Key(k);
  EditorState st;
  std::string key;
  int command = kEditStart;
  Locate(con, 5, 5);
  EditText(con, memo, key, command, st);
  try {
    do {
      EditText(con, memo, key, command, st);
    } while (key != "\x1b");
  } catch (const ScriptEnded&) {
  }
  Require(memo.size() == 202, "the editor changed the size of the line table");
  return 0;
}
