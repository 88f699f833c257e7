// The record screen on which a customer is typed in or changed, the field editor it shares with
// the invoice header screen, and the security code gate in front of editing and deleting.
#pragma once
#include <string>
#include <vector>

#include "shell/program.h"

// Runs the record screen in prog.screens.entryMode (0 new, 1 edit, 2 headings only then the
// look-up display) until the record is written, the entry is cancelled or a duplicate account
// number hands over to the look-up.
void RecordScreen(Program& prog);
// The 20 field headings on rows 3-22 in their black-on-white boxes, each followed by the
// field-end marker when prog.screens.headingStyle is -1.
void DrawRecordHeadings(Program& prog);
// Step 12 of the record screen: "RECORD #" and the number at row 2, column 33, the 20 fields
// at rows 3-22, column 27; also sets prog.screens.skipAccountCheck.
void RecordDisplay(Program& prog);
// Asks for the editing security code, typed where it cannot be seen; true on a match.
bool SecurityCodeGate(Program& prog);

// Result of the field editor.
enum class FormResult { Finished, DuplicateAccount };
// Edits fields laid out one per row from topRow down, all starting at leftCol, each as wide as
// its width. copySource: the texts the F9 ("*") copy takes on rows 3-7 (DATE, NAME, COMPANY
// NAME, ADDRESS, CITY,ST,ZIP of the current customer). Returns on Esc, or early with
// DuplicateAccount (the account text is then in prog.screens.pendingAccount).
FormResult FormEditor(Program& prog, int topRow, int leftCol, std::vector<std::string>& fields,
                      const std::vector<int>& widths);
