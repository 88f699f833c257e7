// PDF output of print jobs: the bytes a job sent (text lines, form feeds, printer commands) laid
// out as pages of formsLength lines.
#pragma once
#include <string>

// Writes the pdf file at path; false with the reason in error.
[[nodiscard]] bool RenderPdf(const std::string& bytes, int formsLength, const std::string& path,
                             std::string& error);
