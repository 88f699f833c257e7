// Stands in for the PDF renderer until it is built.
#include "print/pdf.h"

bool RenderPdf(const std::string& bytes, int formsLength, const std::string& path,
               std::string& error) {
  (void)bytes;
  (void)formsLength;
  (void)path;
  error = "PDF output is not available in this build";
  return false;
}
