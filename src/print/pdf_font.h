// The monospaced TrueType font that printed pages are set in.
#pragma once
#include <string>

// QUILLON_PDF_FONT when it is set; otherwise the font found when the program was built, or
// else the first DejaVu Sans Mono in the usual font folders. Empty when there is none.
std::string PdfFontPath();
