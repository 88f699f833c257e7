#include "print/printready.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "console/keys.h"
#include "support/harness.h"
#include "support/scoped_env.h"

namespace {
// QUILLON_PRINTER for one test.
struct PrinterEnv : ScopedEnv {
  explicit PrinterEnv(const std::string& value) : ScopedEnv("QUILLON_PRINTER", value) {}
};

// A scripted terminal that tells the test each time the program asks for input, so that the
// printer can be put right while the not-ready message waits for its key.
class ActingTerminal : public ScriptedTerminal {
 public:
  bool Read(TermEvent& ev, int timeoutMs) override {
    if (timeoutMs <= 0 && onRead) onRead(++reads);
    return ScriptedTerminal::Read(ev, timeoutMs);
  }
  int reads = 0;
  std::function<void(int)> onRead;
};

const std::string kNotReady = "Printer not ready - press any key to resume, Esc to cancel";
}  // namespace

TEST(PrinterReady, AWritableFileIsReadyAtOnce) {
  Harness h;
  PrinterEnv env((h.folder.path() / "out.prn").string());
  for (int r = 1; r <= 25; ++r) PutTextAt(h.con, std::string(80, '#'), r, 1, 7);
  int result = 0;
  EXPECT_TRUE(h.Run([&] { result = PrinterReady(h.con); }));  // no key needed
  EXPECT_EQ(result, kPrinterReady);
  EXPECT_EQ(h.Row(12), std::string(33, ' ') + " Please Wait... " + std::string(31, ' '));
  EXPECT_EQ(h.Row(1), std::string(80, ' '));
  EXPECT_TRUE(h.term.effectsPlayed.empty());
  EXPECT_EQ(h.folder.Read("out.prn"), "");  // asking does not print anything
}

TEST(PrinterReady, NotReadyAlarmsShowsTheMessageAndEscCancels) {
  for (const char* dest : {"missing-dir/out.prn", "|quillon-no-such-print-command -d x"}) {
    Harness h;
    PrinterEnv env(dest);
    h.term.Key(Key::Esc);
    int result = 5;
    EXPECT_TRUE(h.Run([&] { result = PrinterReady(h.con); })) << dest;
    EXPECT_EQ(result, kPrinterCancelled) << dest;
    EXPECT_EQ(h.Text(12, 10, static_cast<int>(kNotReady.size())), kNotReady) << dest;
    EXPECT_EQ(h.term.effectsPlayed, std::vector<int>{2}) << dest;
    EXPECT_EQ(h.term.beeps, 1) << dest;
  }
}

TEST(PrinterReady, AnyOtherKeyAsksAgainUntilThePrinterAnswers) {
  Harness h;
  ActingTerminal term;
  SetTerminal(h.con, &term);
  PrinterEnv env("later/out.prn");
  // "x" while the folder is still missing: a second alarm. The folder appears while the
  // message waits again, and "y" finds the printer ready.
  term.Type("xy");
  term.onRead = [&](int n) {
    if (n == 2) std::filesystem::create_directory(h.folder.path() / "later");
  };
  int result = 5;
  EXPECT_TRUE(h.Run([&] { result = PrinterReady(h.con); }));
  EXPECT_EQ(result, kPrinterReady);
  EXPECT_EQ(term.effectsPlayed, (std::vector<int>{2, 2}));
  EXPECT_TRUE(term.script.empty());
}

TEST(PrinterReady, ASoftKeyResumesWithoutTypingOnIntoTheCaller) {
  Harness h;
  PrinterEnv env("missing-dir/out.prn");
  SetSoftKey(h.con, 2, "12-20-26\r");
  h.term.Key(Key::F2).Key(Key::Esc);
  int result = 5;
  EXPECT_TRUE(h.Run([&] { result = PrinterReady(h.con); }));
  EXPECT_EQ(result, kPrinterCancelled);  // F2 resumed once, then Esc
  EXPECT_EQ(h.term.effectsPlayed, (std::vector<int>{2, 2}));
  EXPECT_TRUE(SoftKeyTyping(h.con).empty());
}

// The not-ready message says why the destination cannot be used.
TEST(PrinterReady, NotReadyNamesTheReason) {
  struct Case {
    std::string dest, reason;
  } cases[] = {
      {"missing-dir/out.prn", "missing-dir/out.prn: the folder missing-dir does not exist"},
      {"|quillon-no-such-print-command -d x", "no command quillon-no-such-print-command is found"},
      {"a-folder", "a-folder: Is a directory"},
      {"pdf:a-file/pdfs", "a-file is not a folder"},
  };
  for (const Case& k : cases) {
    Harness h;
    std::filesystem::create_directory(h.folder.path() / "a-folder");
    h.folder.Write("a-file", "");
    PrinterEnv env(k.dest);
    h.term.Key(Key::Esc);
    int result = 5;
    EXPECT_TRUE(h.Run([&] { result = PrinterReady(h.con); })) << k.dest;
    EXPECT_EQ(result, kPrinterCancelled) << k.dest;
    std::string row = h.Row(14);
    size_t b = row.find_first_not_of(' ');
    ASSERT_NE(b, std::string::npos) << k.dest;
    EXPECT_EQ(row.substr(b, row.find_last_not_of(' ') - b + 1), k.reason);
  }
}

// A pdf: folder that is missing is made, with the folders above it.
TEST(PrinterReady, AMissingPdfFolderIsMade) {
  Harness h;
  PrinterEnv env("pdf:out/pdfs");
  int result = 0;
  EXPECT_TRUE(h.Run([&] { result = PrinterReady(h.con); }));  // no key needed
  EXPECT_EQ(result, kPrinterReady);
  EXPECT_TRUE(std::filesystem::is_directory(h.folder.path() / "out/pdfs"));
}
