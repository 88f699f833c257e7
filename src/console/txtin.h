// The text input widgets every screen shares: the fixed-width field edited in place, the line
// prompt with its placeholder, and the plain line entry and value entry of the console.
#pragma once
#include <string>

#include "console/screen.h"

// Exit codes of the fields (also used by the date field).
constexpr int kFieldNext = 0;      // go to the next field
constexpr int kFieldPrevious = 1;  // go to the previous field
constexpr int kFieldEscape = 2;    // Esc

// What a text field takes.
struct TextFieldOptions {
  bool digitsOnly = false;  // only "0"-"9" are taken (others play the error tune)
  bool upperCase = false;   // a-z become capitals as typed
};
// Edits text in a field of width cells starting at the cursor cell, in the attribute, taking
// the keys the options allow. A "*" (typed, or F9) ends the field at once and the text comes back as
// edited with "*" appended, the mark callers use for non-taxable amounts. A text longer than
// the width comes back at once, unchanged. The cursor is hidden on return.
void TextField(Console& c, std::string& text, int width, const TextFieldOptions& options,
               int& exitCode, int attribute);

// What a line prompt takes.
struct LinePromptOptions {
  bool yesNo = false;        // one letter Y/y/N/n (kept as typed), confirmed with Enter
  bool numbersOnly = false;  // only "-/.,()0123456789"
};
// Builds a line from scratch at (row, col) over a placeholder of width characters 223, reading
// keys as text (soft keys typed). Letters are turned into capitals; the options narrow what is
// taken. Esc starts the entry again; the prompt returns only when Enter accepts.
void LinePrompt(Console& c, int row, int col, int width, const LinePromptOptions& options,
                std::string& result);

// A console line is at most this many characters; further keys are refused with the tune.
constexpr size_t kLineEntryMax = 255;

struct EntryOptions {
  bool staysOnLine = false;   // after Enter the cursor stays after the typed text
  bool questionMark = true;   // value entry: "? " follows the prompt
  bool hidden = false;        // security codes: each typed character shows as a blank in
                              // black on black, so the code is neither seen nor in text memory
};

// Prints the prompt at the cursor and reads one typed line, echoed from the cursor, ended by
// Enter. Backspace removes the last character; Esc erases what was typed and entry goes on
// from the start of the line; soft keys type their text (F2: today's date and Enter); other
// extended keys and mouse buttons are ignored. After Enter the cursor goes to the start of the
// next line unless opts.staysOnLine. Returns the line exactly as typed.
std::string LineEntry(Console& c, const std::string& prompt, const EntryOptions& opts = {});
// As LineEntry, except that Esc ends the entry: false then, with the line empty and the cursor
// where the typed text began.
bool LineEntryOrEscape(Console& c, const std::string& prompt, std::string& line,
                       const EntryOptions& opts = {});

// As LineEntry, with "? " after the prompt (unless opts.questionMark is false), taking the line
// as one value: leading blanks and tabs and trailing blanks dropped, enclosing double quotes
// removed. A comma outside double quotes, or text after a closing quote, is refused with
// "Redo from start" on a line of its own and the prompt is shown again.
std::string ValueEntry(Console& c, const std::string& prompt, const EntryOptions& opts = {});

// The entry of prices, costs and stock quantities: prints the prompt, then reads a value entry
// with no prompt of its own and no "? " (after "Redo from start" the new entry is read on the
// next line without the prompt), and keeps only the characters ".0123456789-", each lower-case
// "l" taken as the digit 1. So "12l.5" gives "121.5" and "$125.50" gives "125.50".
std::string NumericEntry(Console& c, const std::string& prompt);

// Overwrites a text's characters before emptying it: for security codes once compared.
void WipeText(std::string& text);
