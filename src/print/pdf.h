// PDF output of print jobs: the bytes a job sent (text lines, form feeds, printer commands) set
// on paper as the printer would have printed them, one PDF page for each printed page.
#pragma once
#include <string>

// Writes the PDF file at path for a job printed on forms of formsLength lines (6 to the inch);
// false with the reason in error, and then no file is left at path.
[[nodiscard]] bool RenderPdf(const std::string& bytes, int formsLength, const std::string& path,
                             std::string& error);
