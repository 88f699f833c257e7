// The program of the search, sort and label tests: the four-record base of searchfixture.h in
// a fresh folder, its index built, and the printer a file in that folder. Printed output is
// compared with golden text files kept beside the tests.
#pragma once
#include <fstream>
#include <iterator>
#include <string>

#include "customers/store/custdb.h"
#include "customers/searchfixture.h"
#include "support/harness.h"
#include "support/scoped_env.h"

struct ReportBench : Harness {
  ScopedEnv printer{"QUILLON_PRINTER", (folder.path() / "printer.out").string()};

  explicit ReportBench(const std::string& records = FixtureRecordFile()) {
    folder.Write("record.dta", records);
    prog.db.top = static_cast<int16_t>(records.size() / kRecordBytes);
    RebuildIndexFromRecords(prog.db);
    term.keepScreens = true;
  }

  // The printed bytes as readable text: CR LF as a line end, the page-length command as
  // "<ESC>C<n>", a form feed as "<FF>".
  std::string Printed() const {
    std::string bytes = folder.Read("printer.out"), out;
    for (size_t i = 0; i < bytes.size(); ++i) {
      char ch = bytes[i];
      if (ch == '\x1b' && i + 2 < bytes.size() && bytes[i + 1] == 'C') {
        out += "<ESC>C<" + std::to_string(static_cast<unsigned char>(bytes[i + 2])) + ">";
        i += 2;
      } else if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        out += '\n';
        ++i;
      } else if (ch == '\f') {
        out += "<FF>";
      } else {
        out += ch;
      }
    }
    return out;
  }

  void Mark(std::initializer_list<int> records) {
    std::fill(prog.db.matchFlags.begin(), prog.db.matchFlags.end(), 0);
    for (int r : records) prog.db.matchFlags[static_cast<size_t>(r)] = -1;
  }
};

inline std::string Golden(const std::string& name) {
  std::ifstream in(std::string(QUILLON_SOURCE_DIR) + "/tests/customers/golden/" + name,
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compares printed text with its golden file; on a difference the text printed is left in
// the temporary folder's parent for a look.
#define EXPECT_MATCHES_GOLDEN(printed, name)                                                  \
  do {                                                                                         \
    std::string printed_ = (printed);                                                          \
    std::string golden_ = Golden(name);                                                        \
    EXPECT_EQ(printed_, golden_) << "golden file " << (name);                                  \
    if (printed_ != golden_) {                                                                 \
      std::ofstream out_(std::filesystem::temp_directory_path() / ("quillon-actual-" + std::string(name)), std::ios::binary); \
      out_ << printed_;                                                                        \
    }                                                                                          \
  } while (0)
