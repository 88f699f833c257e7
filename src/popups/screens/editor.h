// The full-screen text editor engine: it edits a table of text lines held by its caller, in a
// window of the screen, with word wrap at a margin, reflow of paragraphs, horizontal scroll,
// mouse clicks and the control keys. The memo pad is its caller; any screen may use it with a
// table and window of its own.
//
// The caller's table has elements 0 .. N; lines 1 .. N are the text (the table's upper bound is
// the line limit, 201 for the memo pad) and element 0 is never shown or edited. Typing goes on
// while a line is shorter than 256 characters and the cursor column is below 256.
#pragma once
#include <string>
#include <vector>

#include "console/palette.h"
#include "console/screen.h"

using LineTable = std::vector<std::string>;

// What the editor is asked to do, and what it hands back.
constexpr int kEditStart = 1;   // set up, save the whole screen, draw the window; returns 3
constexpr int kEditKey = 3;     // handle at most one waiting key or click and hand it back
constexpr int kEditFinish = 5;  // put the saved screen back and the cursor shape

// The key handed back for a mouse click: NUL, then character 3.
extern const std::string kEditorClick;

// Character 20 (typed as Ctrl-P, Ctrl-T) marks where word wrap must break a line.
constexpr char kForcedBreak = '\x14';

struct EditorState {
  int rows = 14, columns = 70;  // the window; cut at the start so that it fits on the screen
  int wrapMargin = 60;          // 0: no word wrap; otherwise kept between 10 and 255
  int step = 4;                 // horizontal scroll step and tab width, at least 1
  int attribute = kWhiteOnBlack;  // colours of the window's text
  int top = 1, left = 1;        // the window's top-left cell: the cursor cell at the start
  int firstColumn = 1, firstLine = 1;    // the scroll position
  int cursorColumn = 1, cursorLine = 1;  // the cursor in the text
  bool mouseClicked = false;             // the last left-button press, in screen cells
  int clickedRow = 0, clickedColumn = 0;
  bool insertMode = true;
  int lastUsedLine = 0;  // the last line that is not empty, 0 for an empty text

  // Kept by the engine between calls.
  bool literalNext = false;  // Ctrl-P: the next key is typed as a character
  int changedLine = 0;       // a line changed since the cursor came to it (0: none); it loses
                             // its trailing blanks when the cursor leaves it
  // The window is drawn again whole after every key (14 x 70 cells cost nothing to send, and
  // only changed cells reach the terminal).
  CellBuffer savedScreen;    // the whole screen under the editor, from start to finish
  bool savedCursorVisible = false, savedInsertCursor = false;
};

// Runs one step of the editor: command kEditStart first, then kEditKey as long as the caller
// wants, then kEditFinish. key gets the key handled ("" when none was waiting): a one-character
// string for a plain key, NUL and the scan code for an extended key, kEditorClick for a click.
// Esc is handed back untouched, for the caller to end the editing.
void EditText(Console& c, LineTable& lines, std::string& key, int& command, EditorState& st);

// The blanks put after a text when another is joined to it: two after ".", "!" or "?", none
// after a blank or an empty text, one otherwise.
int SpacingAfter(const std::string& text);
