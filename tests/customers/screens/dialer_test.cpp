#include "customers/screens/dialer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>

#include "console/keys.h"
#include "console/msgbx.h"
#include "support/harness.h"

namespace {
// Sets an environment variable for the length of a test.
struct EnvVar {
  std::string name, previous;
  bool had = false;
  EnvVar(const std::string& n, const std::string& value) : name(n) {
    if (const char* p = std::getenv(name.c_str())) previous = p, had = true;
    setenv(name.c_str(), value.c_str(), 1);
  }
  ~EnvVar() {
    if (had)
      setenv(name.c_str(), previous.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// A pseudo-terminal standing in for the modem: the program opens the slave through
// QUILLON_COM1/QUILLON_COM2, the test reads what reached the master.
struct FakeModem {
  int master = -1, slave = -1;  // the slave stays open here, so the port's close hangs nothing up
  std::string path;
  EnvVar env;

  explicit FakeModem(int port)
      : path(Open(master, slave)), env(port == 2 ? "QUILLON_COM2" : "QUILLON_COM1", path) {}
  static std::string Open(int& m, int& s) {
    char name[256] = {};
    return openpty(&m, &s, name, nullptr, nullptr) == 0 ? name : "";
  }
  ~FakeModem() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  std::string Received() const {
    std::string bytes;
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
      char buf[256];
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
  }
};

const std::string kNumber = "555-0100                 ";  // 25 characters, as the record holds it

// Fills the screen with a pattern, to see that the dialer's boxes leave nothing behind.
void Pattern(Console& c) {
  for (int r = 1; r <= kScreenRows; ++r)
    PutTextAt(c, std::string(kScreenCols, static_cast<char>('a' + r)), r, 1, 0x1E);
}

// The lines of a width-40 message box shown from row 5: the frame on row 5, the text from row 6,
// column 20.
void ExpectBox(const Harness& h, const std::string& text) {
  std::vector<std::string> lines = WrapMessage(text, 40);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(h.Text(5, 18, 1), "\xC9");
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(h.Text(6 + static_cast<int>(i), 20, static_cast<int>(lines[i].size())), lines[i])
        << h.Screen();
}
}  // namespace

TEST(RecScreenDialer, DialsWaitsThenHangsUpWithTheExactBytes) {
  FakeModem modem(1);
  ASSERT_FALSE(modem.path.empty());
  Harness h;
  Pattern(h.con);
  const auto before = TextMemoryOf(h.con);
  const double start = h.con.clock.virtualSeconds;
  // Stopped at the pick-up box: the dial command is out, nothing else yet.
  ASSERT_FALSE(h.Run([&] { Dial(h.con, kNumber, 1, DialMode::kTone); }));
  EXPECT_EQ(modem.Received(), "atdt" + kNumber + "\r");
  ExpectBox(h, "PICK UP PHONE HANDSET... Then Press 'H' to Hang up modem and Talk.");
  EXPECT_DOUBLE_EQ(h.con.clock.virtualSeconds - start, 7);

  // Again to the end: any key (not only H) hangs up after a second's guard time.
  Harness g;
  Pattern(g.con);
  const double start2 = g.con.clock.virtualSeconds;
  g.term.Type("x");
  ASSERT_TRUE(g.Run([&] { Dial(g.con, kNumber, 1, DialMode::kTone); }));
  EXPECT_EQ(modem.Received(), "atdt" + kNumber + "\r+++ATH\r");
  EXPECT_DOUBLE_EQ(g.con.clock.virtualSeconds - start2, 8);
  EXPECT_TRUE(TextMemoryOf(g.con) == before);  // the box is gone, the screen as it was
}

TEST(RecScreenDialer, EmptyNumberSecondPortAndTheDefaultDialMode) {
  FakeModem modem(2);
  ASSERT_FALSE(modem.path.empty());
  Harness h;
  h.term.Type("H");
  ASSERT_TRUE(h.Run([&] { Dial(h.con, std::string(25, ' '), 2, DialMode::kDefault); }));
  EXPECT_EQ(modem.Received(), "atd" + std::string(25, ' ') + "\r+++ATH\r");
  FakeModem first(1);
  Harness g;
  g.term.Type("H");
  ASSERT_TRUE(g.Run([&] { Dial(g.con, std::string(25, ' '), 1, DialMode::kTone); }));
  EXPECT_EQ(first.Received(), "atdt" + std::string(25, ' ') + "\r+++ATH\r");
}

TEST(RecScreenDialer, AKeyEndsTheDialWaitButNotThePickUp) {
  FakeModem modem(1);
  ASSERT_FALSE(modem.path.empty());
  Harness h;
  PutKeyInBuffer(h.con, 'q');  // typed while the modem dials
  const double start = h.con.clock.virtualSeconds;
  ASSERT_FALSE(h.Run([&] { Dial(h.con, kNumber, 1, DialMode::kTone); }));
  EXPECT_DOUBLE_EQ(h.con.clock.virtualSeconds - start, 0);  // no 7 s wait
  EXPECT_EQ(modem.Received(), "atdt" + kNumber + "\r");   // still waiting for the user
}

TEST(RecScreenDialer, APortThatCannotBeOpenedIsReported) {
  EnvVar port("QUILLON_COM1", "/nonexistent/ttyQ9");
  Harness h;
  ASSERT_FALSE(h.Run([&] { Dial(h.con, kNumber, 1, DialMode::kTone); }));  // at the press-any-key wait
  ExpectBox(h, "Cannot open the modem port /nonexistent/ttyQ9: No such file or directory");
  EXPECT_EQ(h.Text(25, 48, 30), " Press Any Key To Continue... ");

  Harness g;
  Pattern(g.con);
  std::string before = g.Screen();
  g.term.Type("k");
  ASSERT_TRUE(g.Run([&] { Dial(g.con, kNumber, 1, DialMode::kTone); }));
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(g.Row(r), before.substr((r - 1) * 81, 80)) << r;
}
