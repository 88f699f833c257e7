// The documents a customer pays from, made on the command line without the screens:
// `quillon invoice NUMBER`, `quillon statement ACCOUNT` and `quillon ageing`. They only read
// the data files, so they need no lock and run while Quillon is open on the folder. A name
// given to -o that ends in .pdf gives a PDF set as the printer's pages are; any other name
// gives UTF-8 text, and without -o the text goes to standard output.
#pragma once
#include <string>
#include <vector>

#include "console/clock.h"

// True for "invoice", "statement" and "ageing".
bool IsDocumentCommand(const std::string& command);

// Runs the command with the words after it, dated on the clock (the system's unless one is
// given). A usage error leaves its text in usage (the caller prints it with status 2);
// otherwise the exit status, with the reason on stderr when it is 1 (an unknown invoice or
// account, a file that cannot be read or written).
int RunDocumentCommand(const std::string& command, const std::vector<std::string>& args,
                       std::string& usage, const Clock& clock = Clock{});

// The documents' lines (code page 437, as the data files hold them) from the data folder in
// the current directory; false with the reason in error.
bool InvoiceDocument(const std::string& number, const std::string& terms,
                     std::vector<std::string>& lines, std::string& error);
bool StatementDocument(const std::string& account, const Clock& clock,
                       std::vector<std::string>& lines, std::string& error);
// The ageing summary as text lines, or (csv) as one CSV text in lines[0].
bool AgeingDocument(bool csv, const Clock& clock, std::vector<std::string>& lines,
                    std::string& error);

// The PDF bytes' source: the lines as a printer is sent them, 60 to a page after a top margin
// of three lines, pages parted by form feeds.
std::string DocumentPrinterBytes(const std::vector<std::string>& lines);
// The lines as UTF-8 text, each ended by a line feed.
std::string DocumentText(const std::vector<std::string>& lines);
