#include "popups/screens/memopad.h"

#include <algorithm>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/textops.h"
#include "console/txtin.h"
#include "console/yesno.h"
#include "popups/screens/editor.h"
#include "popups/screens/filepicker.h"
#include "popups/screens/givenback.h"
#include "popups/store/memofile.h"

namespace {
constexpr int kSaveFieldColumn = 49, kSaveFieldWidth = 12, kSaveFieldFirstColumn = 45;
const char kSavePrompt[] = "Type in fileName to Save or <Esc> to abort.";

// A notice on a cleared screen, with the error sound, until a key is pressed.
void Notice(Console& c, const std::string& text) {
  SetColour(c, kWhite, kBlack);
  ClearScreen(c);
  ShowCentred(c, text.substr(0, 78), kWhiteOnBlack, 12);
  PlayEffect(c, 1);
  PressAnyKey(c);
  ClearScreen(c);
}

// A line on row 25 in bright white, padded to the row's end.
void Row25(Console& c, const std::string& text) {
  PutTextAt(c, PadRight(text, kScreenCols), 25, 1, kBrightWhiteOnBlack);
}

void PaintMemoScreen(Console& c) {
  ClearScreen(c);
  for (int r = 1; r <= kScreenRows; ++r)
    PutTextAt(c, std::string(kScreenCols, '\xFE'), r, 1, PrintAttribute(c));
  PutTextAt(c, PadRight(" ESC - Quit  ", 79), 25, 1, kBrightWhiteOnBlack);
  DrawFrame(c, {4, 4, 19, 75}, 2, kKeepAttributes);
}

int MemoTextAttribute(Console& c) {
  int t = DetectAdapter(c);
  return (t == 3 || t == 5 || t == 7 || t == 9 || t == 10 || t == 12) ? 23 : 7;
}

// Asks for the name to save under and saves; Esc saves nothing. A refused name or a failed
// write is shown and the name asked again, so nothing typed is lost.
void SaveMemo(Console& c, const LineTable& lines, std::string name) {
  for (;;) {
    // The field is wide enough for the whole name, so a long name is seen and edited, never
    // cut off or saved unseen.
    // A name too long for the rest of row 25 is edited on the whole of row 24.
    int width = std::max(kSaveFieldWidth, static_cast<int>(name.size()));
    int row = 25, col = kSaveFieldColumn;
    if (col + width - 1 > kScreenCols) col = kScreenCols - width + 1;
    if (col < kSaveFieldFirstColumn) row = 24, col = 1;
    width = std::min(width, kScreenCols - col + 1);
    if (static_cast<int>(name.size()) > width) name.clear();
    Row25(c, PadRight(kSavePrompt, static_cast<size_t>(row == 25 ? col - 1 : kScreenCols)));
    Locate(c, row, col);
    int exitCode = kFieldNext;
    std::string text = name;
    TextField(c, text, width, {}, exitCode, 112);
    if (exitCode == kFieldEscape) return;
    name = CleanMemoName(text);
    std::string saveAs = name.empty() ? kDefaultMemoName : name;
    std::string problem = MemoNameProblem(saveAs);
    std::string error;
    if (problem.empty()) {
      int last = LastUsedEntry(lines, kMemoLineLimit, kMemoLineLimit);
      if (WriteMemoFile(saveAs, lines, last, error)) {
        Row25(c, " SAVED... " + saveAs);
        Pause(c, 1);
        return;
      }
      problem = "NOT SAVED: " + saveAs + " - " + error;
    }
    Row25(c, problem.substr(0, 79));
    PlayEffect(c, 1);
    Pause(c, 3);
  }
}

// Loads the memo named (when there is one) into the table. False when the memo cannot be
// edited: too large or unreadable (the user has been told).
bool LoadMemo(Console& c, const std::string& name, LineTable& lines) {
  if (name.empty()) return true;
  ShowCentred(c, "Please Wait...", PrintAttribute(c), 12);
  Flush(c);
  MemoReadResult r = ReadMemoFile(name, kMemoLineLimit);
  switch (r.status) {
    case MemoRead::kMissing:
      return true;
    case MemoRead::kLoaded:
      for (size_t i = 0; i < r.lines.size(); ++i) lines[i + 1] = std::move(r.lines[i]);
      return true;
    case MemoRead::kTooLarge:
      Notice(c, "FILE TOO LARGE FOR MEMO-PAD");
      return false;
    case MemoRead::kUnreadable:
      Notice(c, "CANNOT READ " + name + " - " + r.error);
      return false;
  }
  return false;
}
}  // namespace

void RunMemoPad(Console& c) {
  InterruptedScreen kept = KeepInterruptedScreen(c);
  LineTable lines(kMemoLineLimit + 1);
  CellBuffer under;
  SaveArea(c, {1, 1, kScreenRows, kScreenCols}, under);

  // A name the memo pad refuses (another folder, a control character) is said and the name
  // asked again, so the memo is never edited under a name it could not be saved under. A
  // pattern that matched nothing starts a new memo without a name.
  std::string name;
  for (;;) {
    name = CleanMemoName(PickFile(c, "*.pad"));
    if (name.find_first_of("*?") != std::string::npos) {
      name.clear();
      break;
    }
    std::string problem = MemoNameProblem(name);
    if (problem.empty()) break;
    Notice(c, problem);
  }
  bool editable = LoadMemo(c, name, lines);

  if (editable) {
    SetColour(c, kWhite, kBlack);
    PaintMemoScreen(c);
    EditorState st;
    st.rows = 14, st.columns = 70;
    st.wrapMargin = 60, st.step = 4;
    st.attribute = MemoTextAttribute(c);
    MouseReset(c);
    SetTextPointer(c, -2, -2);
    ShowPointer(c);
    Locate(c, 5, 5);
    int command = kEditStart;
    std::string key;
    EditText(c, lines, key, command, st);
    do {
      EditText(c, lines, key, command, st);
      if (key.empty()) WaitInput(c, 0.05);
    } while (key != "\x1b");
    ShowCursor(c, false);
    SaveMemo(c, lines, name);
    command = kEditFinish;
    EditText(c, lines, key, command, st);
    ClearScreen(c);
    PressAnyKey(c);
  }

  HidePointer(c);
  RestoreArea(c, {1, 1, kScreenRows, kScreenCols}, under);
  GiveBackInterruptedScreen(c, kept);
}
