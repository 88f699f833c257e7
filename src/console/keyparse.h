// Turns the bytes a terminal sends for keys and the mouse into TermEvents: plain keys as their
// code page 437 codes, extended keys as minus their PC scan code, Esc-prefixed letters and
// digits as the Alt keys, SGR (and old X10) mouse reports as button and motion events.
// The parser holds bytes that may still grow into a longer sequence; the caller tells it when
// no more bytes came within a short time (a lone Esc is only known by that pause). The keys
// made of the bytes do not depend on how they are split across reads; a control sequence too
// long to be a key is dropped whole, however long it runs.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal.h"

struct KeyParser {
  std::string pending;           // bytes not yet decided
  std::deque<TermEvent> events;  // decided, not yet taken
  // The terminal's own key strings (from its terminfo entry) and their KeyCodes; they win over
  // the built-in reading of the same bytes.
  std::vector<std::pair<std::string, int>> sequences;
  int x10Button = 0;  // button held, for old-style mouse reports whose release names none
  // Inside a control sequence that grew too long to be a key: the rest of it is dropped as it
  // comes, however the bytes are split across reads (0 when not).
  int skipping = 0;
};

// Adds a key string of the terminal; strings that do not start with Esc are ignored (plain
// bytes are read the same on every terminal).
void AddKeySequence(KeyParser& p, const std::string& bytes, int keyCode);
void FeedKeyBytes(KeyParser& p, std::string_view bytes);
// No more bytes came in time: what is pending is decided now (a lone Esc is the Esc key, a
// sequence cut short is dropped).
void KeyInputPaused(KeyParser& p);
// Bytes are held waiting for more (a lone Esc, part of a sequence or of a UTF-8 character).
bool KeyInputUndecided(const KeyParser& p);
bool TakeKeyEvent(KeyParser& p, TermEvent& ev);
// Drops the bytes held waiting for more, when the bytes after them are thrown away (typed
// while the window was too small); keys already decided stay.
void ClearKeyInput(KeyParser& p);
// Overwrites what the parser's buffers held of bytes already decided (a security code typed).
void WipeKeyParser(KeyParser& p);
