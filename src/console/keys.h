// The key pipeline: back-end events become KeyCodes in the keyboard buffer, trapped keys are
// serviced on the way, soft keys type their text where a screen reads keys as text.
// KeyCode: a plain key is its character code (1-255), an extended key minus its scan code,
// a mouse button 1000 (left), 1001 (right) or 1002 (middle).
#pragma once
#include <string>

#include "console/screen.h"

namespace Key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
constexpr int ShiftTab = -15, AltR = -19, AltC = -46;
constexpr int F1 = -59, F2 = -60, F3 = -61, F4 = -62, F5 = -63, F6 = -64, F7 = -65, F8 = -66,
              F9 = -67, F10 = -68;
constexpr int Home = -71, Up = -72, PgUp = -73, Left = -75, Right = -77, End = -79, Down = -80,
              PgDn = -81, Ins = -82, Del = -83;
constexpr int CtrlLeft = -115, CtrlRight = -116, CtrlEnd = -117, CtrlPgDn = -118,
              CtrlHome = -119, CtrlPgUp = -132;
constexpr int MouseLeft = 1000, MouseRight = 1001, MouseMiddle = 1002;
}  // namespace Key

// Scan code of Alt+letter or Alt+digit (the PC keyboard rows), 0 when there is none.
int AltScanCode(char ch);

// Takes events from the terminal: once when block is false (a poll), or until one key has
// arrived in the buffer or the mouse changed when block is true. Services trapped keys.
void PumpInput(Console& c, bool block);
// Waits up to seconds for input; true when a key is waiting at the end.
bool WaitInput(Console& c, double seconds);

// Waits up to seconds (< 0: as long as it takes) for one event of any kind, key or mouse,
// and takes it; true when one came. For screens that must also redraw (the clock) when
// nothing happens; on the test clock it only polls.
bool AwaitEvent(Console& c, double seconds);

int KeyWaiting(Console& c);                       // next KeyCode, left in the buffer; 0: none
// Throws away every key already typed: the keyboard buffer, a soft key's text being typed, and
// what the terminal holds that has not been read yet; then waits for a key or a click. With a
// mouse, a button already held counts only after it is released.
int WaitKeyOrClick(Console& c, int& row, int& col);
int WaitKeyOrClick(Console& c);
// The same wait without throwing the type-ahead away: for the keys after the first of an
// entry that is being typed.
int NextKeyOrClick(Console& c, int& row, int& col);
int NextKeyOrClick(Console& c);
bool AltKeyDown(Console& c);                      // the next waiting key was typed with Alt
void DiscardTypeAhead(Console& c);
// Throws away only the keys already taken into the keyboard buffer (and a soft key's text being
// typed), leaving what the terminal holds: a pop-up called by a trapped key drops the keys typed
// before that key and keeps every key typed after it for its first field.
void DiscardKeyBuffer(Console& c);
// After a security code was typed: the keyboard buffer and the terminal's input buffers
// are overwritten, so that the code does not stay in memory.
void WipeKeyMemory(Console& c);
// Acts on a hang-up or terminate request (Console::onStop); nothing while there is none.
void ActOnStopRequest(Console& c);

// The keyboard buffer itself, without taking anything from the terminal.
bool KeyBufferEmpty(const Console& c);
const std::deque<int>& BufferedKeys(const Console& c);
void PutKeyInBuffer(Console& c, int key, bool alt = false);  // as if typed ahead
bool LastKeyAlt(const Console& c);  // the key taken last came with Alt
// The rest of a soft key's text still to be typed; stopping it drops that rest.
const std::string& SoftKeyTyping(const Console& c);
void StopSoftKeyTyping(Console& c);
void DropTypedCharacter(Console& c);  // the next character of that rest is not typed
bool TrapRunning(const Console& c, TrapKey key);  // its pop-up is open
KeyBufferState KeepKeyBuffer(const Console& c);
void PutBackKeyBuffer(Console& c, KeyBufferState kept);
// What a hang-up or terminate request does, acted on at the next key read or poll (never
// inside a file write). Without one the terminal is given back and the program ends at once.
void SetStopHandler(Console& c, std::function<void(int signal)> handler);

// Keys read as text: "" when nothing is waiting, a one-character string for a plain key, "\0"
// and the scan code for an extended key. Soft keys type their text one character at a time.
// Mouse buttons do not appear here.
std::string InkeyText(Console& c);
std::string WaitKeyText(Console& c);  // blocks until a key comes

void SetSoftKey(Console& c, int fnNumber, const std::string& text);  // fnNumber 1-10
void ClearSoftKey(Console& c, int fnNumber);
void SetTrap(Console& c, TrapKey key, std::function<void()> handler);
void EnableTraps(Console& c, bool on);

// Whether a mouse is there (MouseReset finds out) and its state as the events left it.
bool MousePresent(const Console& c);
void SetMousePresent(Console& c, bool present);
const MouseState& MouseNow(const Console& c);
// The pointer's state as it was kept, the presses and buttons included.
void PutBackMouse(Console& c, const MouseState& kept);

// Mouse operations; without a mouse they return zeros and do nothing.
bool MouseReset(Console& c);
void ShowPointer(Console& c);
void HidePointer(Console& c);
void ReadMouse(Console& c, int& x, int& y, int& buttons);
void ReadMousePresses(Console& c, int button, int& buttons, int& count, int& x, int& y);
void SetPointerLimits(Console& c, int top, int left, int bottom, int right);
// The text-mode pointer: character (-1 keep the screen's, -2 solid block), colour (-1 invert,
// -2 grey).
void SetTextPointer(Console& c, int character, int colour);
int MouseCellRow(int y);
int MouseCellCol(int x);

// Timed pauses end early on a key press. The key that ends a pause is used up by it, so one
// press skips one notice and does not run on through the next ones.
void Pause(Console& c, double seconds);
void WaitTicks(Console& c, int ticks);

// The next KeyCode if one is waiting (taken from the buffer), else 0. No soft-key expansion.
int InkeyCode(Console& c);
// The same for a long run that has just asked the terminal itself whether a frame is due (to
// draw what the frame is to show first): frameDue is its answer, which the poll then goes by
// instead of asking again, so that the frame sent is the one the run drew for.
int InkeyCodeAfterFrameCheck(Console& c, bool frameDue);
