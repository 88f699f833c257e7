// Text memory and the operations every screen draws with. The screen is 16 384 bytes laid out
// as on a PC colour text adapter: four pages of 4 096 bytes, 80 x 25 cells of a code page 437
// character byte followed by its attribute byte. Page 0 is the page shown. Rows and columns
// count from 1; a page argument of -1 means the page shown.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"

class Terminal;

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kTextMemoryBytes = 16384;
constexpr int kPageBytes = 4096;

// The three keys that interrupt whatever screen is running (help, calculator, memo pad).
enum TrapKey { kTrapF1 = 0, kTrapF5 = 1, kTrapF8 = 2, kTrapCount = 3 };

struct Trap {
  bool enabled = false;
  bool running = false;  // its pop-up is open: a second press waits until it closes
  bool pending = false;
  std::function<void()> handler;
};

struct MouseState {
  int row = 1, col = 1;          // pointer cell
  int buttons = 0;               // held: bit 0 left, bit 1 right, bit 2 middle
  int presses[3] = {0, 0, 0};    // presses since the last ReadMousePresses of that button
  int pressRow[3] = {1, 1, 1}, pressCol[3] = {1, 1, 1};
  bool pointerShown = false;
  int pointerChar = -1;   // text pointer shape: -1 keeps the screen character, -2 a solid block
  int pointerColour = -1; // -1 inverts the cell, -2 grey
  int limitTop = 1, limitLeft = 1, limitBottom = 25, limitRight = 80;
};

// A row of the scroll band's ring as it was printed: its characters and the colour runs laid
// over a blank row, turned into cells only when the row is read or sent. A row scrolled away
// before anyone looked at it is never drawn.
struct PrintedRow {
  static constexpr int kRuns = 12;  // colour runs a row keeps before it is drawn at once
  struct Run {
    uint8_t from = 0, to = 0, attr = 0;  // columns from..to-1 (from 0) in attr
  };
  uint8_t blankAttr = 0;  // the blank row's colour
  uint8_t length = 0;     // characters 0..length-1 were printed; the rest are blank
  uint8_t runCount = 0;
  bool cellsOnly = false;  // the cells are the row (too many runs): written there directly
  Run runs[kRuns];         // in the order printed, the later over the earlier
  char chars[kScreenCols];
  mutable bool drawn = false;  // cells agree with the printed row
  mutable uint8_t cells[kScreenCols * 2];
};

// Lines that scrolled the scroll band and have not been moved into text memory yet. A line
// printed past the band's last row does not move the band's cells: it opens a fresh row in a
// ring as tall as the band, and the rows are put in their places once, before the screen is
// read or sent (SettleScrolls). The screen's readers see the band as it will be.
struct PendingScrolls {
  long long count = 0;            // scrolls not yet in text memory
  int top = 0, bottom = 0;        // the band they scroll (full width, the page shown)
  std::vector<PrintedRow> rows;   // the newest rows, scroll n in row n % height
  int newest = 0;                 // the ring row of the last scroll: (count - 1) % height
};

// A cell of the screen, counted from 1.
struct Point {
  int row = 1, col = 1;
};

// An area of the screen: rows top..bottom, columns left..right, counted from 1.
struct Rect {
  int top = 1, left = 1, bottom = 1, right = 1;
};

// Where the cursor is and how it is shown, as a pop-up keeps it to give it back.
struct CursorState {
  Point at;
  bool shown = false;
  bool insertShape = false;  // the insert-mode cursor shape
};

// The colour pair text is printed in, and the attribute made of it, as a pop-up keeps it to
// give it back. The attribute can differ from the pair (SetPrintAttribute).
struct ColourState {
  uint8_t attr = 7;
  int fg = 7, bg = 0;
};

// The rows the cursor printing scrolls: top..bottom, full width.
struct ScrollBand {
  int top = 1, bottom = kScreenRows;
};

// The message box shown last and the cells it covers, as a pop-up keeps it to give it back.
struct MessageBoxState {
  bool shown = false;
  int top = 0, bottom = 0;
  std::vector<uint16_t> saved;
};

// The screen colour pairs chosen with the start screen (ChooseScreenPairs).
struct ScreenPairs {
  int editMenuFg = 7, editMenuBg = 1, restoreFg = 0, statusBg = 9;
};

// The keys waiting for a screen, as a pop-up keeps them to give them back.
struct KeyBufferState {
  std::deque<int> keys;     // KeyCodes waiting (the keyboard buffer)
  std::deque<bool> keyAlt;  // whether each waiting key came with Alt
  std::string typing;       // rest of a soft key's text being typed
  bool lastKeyAlt = false;  // the key taken last came with Alt
};

// The screen's state. What is not public is read and changed only through the procedures
// below that name it.
using TextMemory = std::array<uint8_t, kTextMemoryBytes>;

// The parts of a menu that have colours of their own (the order of the colour table).
enum class MenuPart { kBar = 0, kFrame = 1, kItem = 2, kUnavailable = 3, kHighlight = 4 };

struct Console {
  Clock clock;

 private:
  // Text memory, and the scrolls of the scroll band not yet moved into it. Only the cell
  // procedures of screen.cpp (ScreenCells) touch them; everything else reads and writes the
  // cells through the procedures below.
  TextMemory mem{};
  PendingScrolls scrolls;
  friend struct ScreenCells;
  friend void SettleScrolls(Console& c);
  friend const TextMemory& TextMemoryOf(Console& c);
  friend void PutBackTextMemory(Console& c, const TextMemory& kept);
  friend const uint8_t* RowCells(const Console& c, int row, int page);

  // The cursor.
  int row = 1, col = 1;
  bool cursorVisible = false;
  bool insertCursor = false;  // the insert-mode cursor shape
  friend Point CursorAt(const Console& c);
  friend bool CursorShown(const Console& c);
  friend bool InsertCursorShown(const Console& c);
  friend void SetInsertCursor(Console& c, bool insert);
  friend CursorState KeepCursor(const Console& c);
  friend void PutBackCursor(Console& c, const CursorState& kept);
  friend void Locate(Console& c, int row, int col);
  friend void NewLine(Console& c);
  friend void NextPrintZone(Console& c);
  // Characters at the cursor, in text memory or the ring's newest row.
  friend void PutRunAtCursor(Console& c, const char* from, size_t n);
  friend void ShowCursor(Console& c, bool visible);
  friend void PutText(Console& c, const std::string& text, int attr, int page);

  // The colours.
  uint8_t attr = 7;  // current colour pair as an attribute
  int fg = 7, bg = 0;
  friend uint8_t PrintAttribute(const Console& c);
  friend void SetPrintAttribute(Console& c, uint8_t attr);
  friend int ForegroundColour(const Console& c);
  friend int BackgroundColour(const Console& c);
  friend ColourState KeepColours(const Console& c);
  friend void PutBackColours(Console& c, const ColourState& kept);
  friend void SetColour(Console& c, int fg, int bg);
  friend void SetForeground(Console& c, int fg);

  // The scroll band.
  int bandTop = 1, bandBottom = kScreenRows;
  friend ScrollBand CurrentScrollBand(const Console& c);
  friend void PutBackScrollBand(Console& c, ScrollBand kept);
  friend void SetScrollBand(Console& c, int top, int bottom);
  friend void ResetScrollBand(Console& c);
  friend void ClearScreen(Console& c);

  // The message box shown last (at most one at a time).
  bool boxShown = false;
  int boxTop = 0, boxBottom = 0;
  std::vector<uint16_t> boxSaved;
  friend bool MessageBoxShown(const Console& c);
  friend MessageBoxState KeepMessageBox(const Console& c);
  friend void PutBackMessageBox(Console& c, MessageBoxState kept);
  friend void MessageBox(Console& c, const std::string& text, int width);

  // The display and the sound.
  int videoMode = 3;  // 7 is the monochrome text mode
  int adapterType = 0;
  bool colourDisplay = true;
  uint8_t menuColours[5] = {48, 49, 48, 52, 31};
  ScreenPairs pairs;
  bool soundOn = true;  // QUILLON_SOUND=off silences the bell
  friend int VideoMode(const Console& c);
  friend void SetVideoMode(Console& c, int mode);
  friend void SetAdapterType(Console& c, int type);
  friend bool ColourDisplay(const Console& c);
  friend void SetColourDisplay(Console& c, bool colour);
  friend uint8_t MenuColour(const Console& c, MenuPart part);
  friend ScreenPairs ChosenScreenPairs(const Console& c);
  friend bool SoundOn(const Console& c);
  friend void SetSoundOn(Console& c, bool on);
  friend int DetectAdapter(Console& c);
  friend void ChooseMenuColours(Console& c, const std::string& commandLine);
  friend void ChooseScreenPairs(Console& c);

  // The key pipeline's own steps (keys.cpp) work on the keyboard buffer, the traps and the mouse.
  friend struct KeyPipeline;

  // The mouse.
  bool mousePresent = false;
  MouseState mouse;
  friend bool MousePresent(const Console& c);
  friend void SetMousePresent(Console& c, bool present);
  friend const MouseState& MouseNow(const Console& c);
  friend void PutBackMouse(Console& c, const MouseState& kept);
  friend void PumpInput(Console& c, bool block);
  friend int NextKeyOrClick(Console& c, int& row, int& col);
  friend bool MouseReset(Console& c);
  friend void ShowPointer(Console& c);
  friend void HidePointer(Console& c);
  friend void ReadMouse(Console& c, int& x, int& y, int& buttons);
  friend void ReadMousePresses(Console& c, int button, int& buttons, int& count, int& x, int& y);
  friend void SetPointerLimits(Console& c, int top, int left, int bottom, int right);
  friend void SetTextPointer(Console& c, int character, int colour);

  // The keys.
  std::deque<int> keys;        // KeyCodes waiting (the keyboard buffer)
  std::deque<bool> keyAlt;     // whether each waiting key came with Alt
  std::string typing;          // rest of a soft key's text being typed
  std::map<int, std::string> softKeys;  // scan code -> text it types
  Trap traps[kTrapCount];
  bool lastKeyAlt = false;
  // A hang-up or terminate request, acted on at the next key read or poll (never inside a
  // file write): saves what Exit saves, gives the terminal back and ends the program. Without
  // one the terminal is given back and the program ends at once.
  std::function<void(int signal)> onStop;
  friend bool KeyBufferEmpty(const Console& c);
  friend const std::deque<int>& BufferedKeys(const Console& c);
  friend void PutKeyInBuffer(Console& c, int key, bool alt);
  friend bool LastKeyAlt(const Console& c);
  friend const std::string& SoftKeyTyping(const Console& c);
  friend void StopSoftKeyTyping(Console& c);
  friend void DropTypedCharacter(Console& c);
  friend bool TrapRunning(const Console& c, TrapKey key);
  friend KeyBufferState KeepKeyBuffer(const Console& c);
  friend void PutBackKeyBuffer(Console& c, KeyBufferState kept);
  friend void SetStopHandler(Console& c, std::function<void(int signal)> handler);
  friend void ActOnStopRequest(Console& c);
  friend bool WaitInput(Console& c, double seconds);
  friend int KeyWaiting(Console& c);
  friend bool AltKeyDown(Console& c);
  friend void DiscardTypeAhead(Console& c);
  friend std::string InkeyText(Console& c);
  friend std::string WaitKeyText(Console& c);
  friend void SetSoftKey(Console& c, int fnNumber, const std::string& text);
  friend void ClearSoftKey(Console& c, int fnNumber);
  friend void SetTrap(Console& c, TrapKey key, std::function<void()> handler);
  friend void EnableTraps(Console& c, bool on);
  friend void Pause(Console& c, double seconds);
  friend int InkeyCode(Console& c);

  // The terminal that shows the screen and brings the keys; none: nothing is shown or read.
  Terminal* term = nullptr;
  friend Terminal* TerminalOf(const Console& c);
  friend void SetTerminal(Console& c, Terminal* term);
};

// The message box (msgbx.h draws it).
bool MessageBoxShown(const Console& c);
MessageBoxState KeepMessageBox(const Console& c);
void PutBackMessageBox(Console& c, MessageBoxState kept);  // as it was kept, nothing drawn

// Offsets and cells.
int CellOffset(int row, int col, int page = 0);
uint8_t CharAt(const Console& c, int row, int col, int page = 0);
uint8_t AttrAt(const Console& c, int row, int col, int page = 0);
std::string RowText(const Console& c, int row, int page = 0);  // 80 characters
std::string ScreenText(const Console& c);                       // 25 lines joined by '\n'

// Colour.
uint8_t MakeAttribute(int fg, int bg);
void SetColour(Console& c, int fg, int bg);
void SetForeground(Console& c, int fg);
uint8_t PrintAttribute(const Console& c);  // what Print, ClearScreen and scrolling use
// Prints in `attr` from now on, the colour pair staying as it was (255 keeps the screen's).
void SetPrintAttribute(Console& c, uint8_t attr);
int ForegroundColour(const Console& c);
int BackgroundColour(const Console& c);
ColourState KeepColours(const Console& c);
void PutBackColours(Console& c, const ColourState& kept);

// Cursor printing.
void Locate(Console& c, int row, int col);
void Print(Console& c, std::string_view text);      // at the cursor, advancing it
void PrintLine(Console& c, std::string_view text);  // then to the start of the next line
void NewLine(Console& c);
void PrintAt(Console& c, int row, int col, const std::string& text);
void PrintNumber(Console& c, double value);           // number text and a blank after it
void NextPrintZone(Console& c);
void SetScrollBand(Console& c, int top, int bottom);
void ResetScrollBand(Console& c);

// Text laid out from a column as Print, NextPrintZone and NewLine lay it out there, for one
// Print of the whole: a line end where NewLine would go, the blanks NextPrintZone would put.
// It follows the column as Print moves the cursor (a CR or an LF, or a character in column 80,
// goes on at column 1), so Print(c, t.text) leaves the screen as the separate calls would.
// It may be in several colours (ZonedColour) and then goes out with PrintZoned.
struct ZonedText {
  std::string text;
  int col = 1;
  long long breaks = 0;  // the times Print of the text goes on to the next line
  struct Colour {
    size_t from;   // where in the text the colour begins
    uint8_t attr;  // the print attribute from there on
  };
  std::vector<Colour> colours;  // in the order of the text
};
void StartZonedText(ZonedText& t, int col);  // empty, from the column given
void ZonedPrint(ZonedText& t, std::string_view text);
void ZonedNextZone(ZonedText& t);
void ZonedNewLine(ZonedText& t);
// What is added to the text from now on is printed in attr.
void ZonedColour(ZonedText& t, uint8_t attr);
// Prints zoned text that was started from the cursor's column, as SetPrintAttribute and Print
// of each of its colours' parts in turn leave the screen and the cursor; the print attribute is
// left as it was. The rows of it that the scroll band scrolls away before its end are not
// drawn, so that many lines go to the band for the cost of the few that stay on it.
void PrintZoned(Console& c, const ZonedText& t);
ScrollBand CurrentScrollBand(const Console& c);
// The band as it was kept, the cursor staying where it is.
void PutBackScrollBand(Console& c, ScrollBand kept);
void ClearScreen(Console& c);  // clears the scroll band in the current colours, cursor to its top
void ShowCursor(Console& c, bool visible);

// The cursor.
Point CursorAt(const Console& c);
void Locate(Console& c, Point at);
bool CursorShown(const Console& c);
bool InsertCursorShown(const Console& c);  // the insert-mode shape
void SetInsertCursor(Console& c, bool insert);
CursorState KeepCursor(const Console& c);
void PutBackCursor(Console& c, const CursorState& kept);  // as it was, not clamped again

// Direct text-memory operations.
void PutText(Console& c, const std::string& text, int attr, int page = -1);
void PutTextAt(Console& c, const std::string& text, int row, int col, int attr, int page = -1);
void ReadScreenText(const Console& c, int row, int col, std::string& text, int page = -1);
void DrawFrame(Console& c, Rect area, int style, int attr, int page = -1);
void FillAttribute(Console& c, Rect area, int attr, int page = -1);
void ClearArea(Console& c, Rect area, int attr, int page = -1);
using CellBuffer = std::vector<uint16_t>;
void SaveArea(const Console& c, Rect area, CellBuffer& buffer, int page = -1);
void RestoreArea(Console& c, Rect area, const CellBuffer& buffer, int page = -1);
enum ScrollDirection { kScrollUp, kScrollDown, kScrollLeft, kScrollRight };
void ScrollArea(Console& c, Rect area, int cells, ScrollDirection dir, int page = -1);

// Screen image files: a 7-byte header (0xFD, segment, offset, length) and raw text memory.
// A file is read no further than the largest image: header and the whole text memory.
constexpr size_t kScreenImageFileBytes = 7 + kTextMemoryBytes;
std::vector<uint8_t> ScreenImageBytes(const Console& c);
// Copies what the image holds (as much as its length field says and the bytes allow) into
// text memory from offset 0. False when the bytes are not a screen image at all.
bool LoadScreenImage(Console& c, const std::vector<uint8_t>& bytes);
bool LoadScreenImageFile(Console& c, const std::string& path);
bool SaveScreenImageFile(const Console& c, const std::string& path);

// The video mode, columns, page shown and rows of the text screen.
void VideoInfo(const Console& c, int& mode, int& columns, int& page, int& rows);

// Display adapter and the menu colours.
int DetectAdapter(Console& c);
void ChooseMenuColours(Console& c, const std::string& commandLine);
void ChooseScreenPairs(Console& c);
int VideoMode(const Console& c);  // 3 colour text, 7 monochrome text
void SetVideoMode(Console& c, int mode);
void SetAdapterType(Console& c, int type);  // as if detected; 0 detects it again
bool ColourDisplay(const Console& c);
void SetColourDisplay(Console& c, bool colour);
// The menu colours, one for each part of a menu.
uint8_t MenuColour(const Console& c, MenuPart part);
ScreenPairs ChosenScreenPairs(const Console& c);
// The sound: off (QUILLON_SOUND=off) the bell and the tunes are silent.
bool SoundOn(const Console& c);
void SetSoundOn(Console& c, bool on);

// Puts the band's pending scrolls into text memory (every operation here does it when it
// needs to).
void SettleScrolls(Console& c);
// The whole text memory, the pending scrolls put in place first: what a pop-up keeps to give
// the screen back, what a test compares.
const TextMemory& TextMemoryOf(Console& c);
// Text memory replaced whole by one kept before (pending scrolls dropped with it).
void PutBackTextMemory(Console& c, const TextMemory& kept);
// The 160 bytes of a row (character, attribute, ...) as the screen shows it, pending scrolls
// included: what a terminal sends.
const uint8_t* RowCells(const Console& c, int row, int page = 0);

// The terminal that shows the screen and brings the keys (none at first).
Terminal* TerminalOf(const Console& c);
void SetTerminal(Console& c, Terminal* term);

// Flushes text memory to the terminal; the key waits call it.
void Flush(Console& c);
