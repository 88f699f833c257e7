/*
 * Chooses the image for a help page: the file on disk is tried and checked first, and the built-in
 * screen of the same name is the fallback. When a file was refused, the reason stays in the result
 * beside the fallback, so the caller can show both.
 */
#include "popups/store/helpfile.h"

#include "console/embedded_screens.h"
#include "console/files.h"

namespace {
constexpr size_t kHeaderBytes = 7;
constexpr size_t kFullScreenBytes = 80 * 25 * 2;
// A help file is one screen image; anything much bigger than one is not a help page.
constexpr int64_t kLargestHelpFile = 1 << 20;
}  // namespace

std::string HelpFileName(int page) { return "help" + std::to_string(page) + ".hlp"; }

int HelpPageNumber(int menuColumn, int menuRow) {
  // A column outside the menu falls back to page 0, so the result is always 0 to 10.
  if (menuColumn < 0 || menuColumn >= kHelpPages) return 0;
  if (menuColumn == 2 && menuRow == 0) return 0;
  return menuColumn;
}

std::string HelpImageProblem(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < kHeaderBytes || bytes[0] != 0xFD) return "not a screen image";
  // The low byte comes first: 0xA0 then 0x0F gives 4000, the smallest length accepted.
  size_t length = bytes[5] | (bytes[6] << 8);
  if (length < kFullScreenBytes) return "it holds less than a whole screen";
  // The size is known to be at least 7 here, so the unsigned subtraction cannot wrap. Extra bytes
  // after the image are accepted.
  if (bytes.size() - kHeaderBytes < length) return "it is cut short";
  return "";
}

HelpPage FindHelpPage(int page) {
  HelpPage h;
  std::string name = HelpFileName(page);
  int64_t size = FileSize(name);
  if (size >= 0) {
    std::string bytes;
    // Tested before reading, so an oversized file is never loaded into memory.
    if (size > kLargestHelpFile) {
      h.folderProblem = "it is too large";
    } else if (!ReadWholeFile(name, bytes)) {
      h.folderProblem = "it cannot be read";
    } else {
      std::vector<uint8_t> image(bytes.begin(), bytes.end());
      h.folderProblem = HelpImageProblem(image);
      if (h.folderProblem.empty()) {
        h.source = HelpSource::kDataFolder;
        h.image = std::move(image);
        return h;
      }
    }
  }
  if (const std::vector<uint8_t>* builtIn = EmbeddedScreen(name)) {
    h.source = HelpSource::kBuiltIn;
    h.image = *builtIn;
  }
  return h;
}
