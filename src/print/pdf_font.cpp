/*
 * Finds the font file for printed pages by trying sources in order and stopping at the first hit:
 * the environment, the path set at build time, then the system and user font folders. The file
 * checks use error codes instead of exceptions, so a folder that is missing is simply passed over.
 */
#include "print/pdf_font.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef QUILLON_PDF_FONT_DEFAULT
#define QUILLON_PDF_FONT_DEFAULT ""
#endif

namespace {
bool IsFontFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// Searches one folder and its sub-folders for a file of that name.
std::string FindIn(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return "";
  // The folder's top level is tried before the slower walk through its sub-folders.
  if (IsFontFile(folder / name)) return (folder / name).string();
  auto options = std::filesystem::directory_options::skip_permission_denied;
  // An error during the walk ends the search of this folder only; the caller goes on to the next.
  for (std::filesystem::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename() == name && IsFontFile(it->path())) return it->path().string();
  }
  return "";
}
}  // namespace

std::string PdfFontPath() {
  // Returned without a check, so a wrong path is reported when the font is loaded and not quietly
  // replaced by another font. An empty value counts as unset.
  if (const char* v = std::getenv("QUILLON_PDF_FONT"); v && *v) return v;
  if (IsFontFile(QUILLON_PDF_FONT_DEFAULT)) return QUILLON_PDF_FONT_DEFAULT;
  std::vector<std::filesystem::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
  // Added after the system folders, so a system copy of the font wins over the user's own.
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
    folders.push_back(std::filesystem::path(home) / ".fonts");
  }
  // DejaVu Sans Mono has every character of code page 437, box and shade characters included.
  for (const auto& folder : folders) {
    std::string found = FindIn(folder, "DejaVuSansMono.ttf");
    if (!found.empty()) return found;
  }
  return "";
}
