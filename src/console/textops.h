// Small operations on texts and on tables of text lines, used by the memo pad's editor. The
// line tables are indexed as the editor numbers its lines: element n is line n (element 0 is
// never used as a line), so "first" and "last" below are element indexes.
#pragma once
#include <string>
#include <vector>

// Code of the first character (0 to 255), -1 for an empty text.
int FirstCode(const std::string& text);
// Number of blanks and NUL characters at the start of the text.
int LeadingBlanks(const std::string& text);
// True when the text holds nothing but blanks and NULs; an empty text is blank.
bool IsBlank(const std::string& text);

// Both act on the count elements first .. first + count - 1 (cut to the end of the table;
// nothing happens for a count below 1 or a first element outside the table).
// DeleteEntry: elements first + 1 .. first + count - 1 move up one place, over element first,
// and the last element of the range becomes empty. DeleteEntry(lines, 7, 201 - 7 + 1) removes
// line 7 of a 201-line text and leaves line 201 empty.
void DeleteEntry(std::vector<std::string>& table, int first, int count);
// InsertEntry: elements first .. first + count - 2 move down one place, element first becomes
// empty, and the text of the last element of the range is lost. InsertEntry(lines, 7, 201 - 7 + 1)
// opens an empty line 7 and pushes line 201 out of the text.
void InsertEntry(std::vector<std::string>& table, int first, int count);
// Looks at the count elements last, last - 1, ... (never below element 0) and gives the index
// of the first of them that is not empty (length above 0), or 0 when they all are.
// LastUsedEntry(lines, 201, 201) is the number of the last line in use.
int LastUsedEntry(const std::vector<std::string>& table, int last, int count);
// Position (from 1) of the last place where the pattern matches the text and ends at or before
// position start of the text; start -1 (or beyond the end) searches the whole text. A "?" in the
// pattern matches any character. 0 when there is no such match, when start is 0 or below -1,
// and for an empty pattern. FindBackward(61, line, " ") is the last blank at or before column 61.
int FindBackward(int start, const std::string& text, const std::string& pattern);
