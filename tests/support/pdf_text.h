// Reading a PDF made by the print layer back as text, to compare it with what a printer file
// would hold. Needs pdftotext and pdfinfo (poppler-utils).
#pragma once
#include <optional>
#include <string>
#include <vector>

using PagesText = std::vector<std::vector<std::string>>;

// The output of a command line (stderr included), or nullopt when it could not be run or failed.
std::optional<std::string> CommandOutput(const std::string& command);
// The text of each page of a PDF as poppler reads it back, one column for each 1/10 inch, the
// three blank columns of the left margin taken off; a test failure when it cannot be read.
PagesText PdfPages(const std::string& pdf);
// What the file destination would hold of the same job, one page per form feed, in UTF-8,
// without the page-length commands.
PagesText FilePages(const std::string& bytes);
// pdfinfo's report of the file.
std::string PdfInfo(const std::string& pdf);
