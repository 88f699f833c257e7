// A print job as a PDF file: the bytes a printer would have received, set on paper.
#pragma once
#include <string>

// Renders the job's bytes into a PDF file at path, one page per printed page of a forms
// length of formsLength lines (6 to the inch). False, with the reason in error, when the
// file cannot be made.
bool RenderPdf(const std::string& bytes, int formsLength, const std::string& path, std::string& error);
