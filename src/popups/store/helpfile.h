// Help pages: screen image files help0.hlp .. help10.hlp, one for each column of the main menu
// (page 0 also the general page), and the pages of the pop-ups' own keys, help11.hlp for the
// calculator and help12.hlp for the memo pad. A file of that name in the data folder wins over
// the page built into the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kHelpPages = 11;  // the menu columns' pages, 0 to 10
constexpr int kCalculatorHelpPage = 11, kMemoPadHelpPage = 12;

// "help" followed by the page number and ".hlp".
std::string HelpFileName(int page);

// The help page for the menu's current column (0-10) and highlighted row: the column, except
// that the Create column with no item highlighted gives the general page 0.
int HelpPageNumber(int menuColumn, int menuRow);

// Why the bytes are not a whole help page: "" when they are. A help page is a screen image
// (first byte 0xFD) whose length field covers at least the 4 000 bytes of a full screen and
// whose bytes hold all that the length field claims.
std::string HelpImageProblem(const std::vector<uint8_t>& bytes);

enum class HelpSource { kDataFolder, kBuiltIn, kNone };

struct HelpPage {
  HelpSource source = HelpSource::kNone;
  std::vector<uint8_t> image;  // a whole screen image, when there is one
  std::string folderProblem;   // why the data folder's file was not used, when it is there
};

// The page to show: the data folder's file when it is whole, otherwise the built-in page.
HelpPage FindHelpPage(int page);
