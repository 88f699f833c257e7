// The key and mouse-report parser: any bytes from the terminal. Input: byte 0 seeds the
// points where the bytes are split across reads, byte 1 chooses which of a terminal's own key
// strings the parser knows, the rest are the terminal's bytes. The same bytes give the same
// keys and mouse events however they are split, and the parser never holds more than a short
// sequence's worth of bytes undecided.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyparse.h"
#include "console/keys.h"
#include "fuzz_support.h"

namespace {
// Key strings of common terminfo entries, some of which a longer built-in reading begins with.
const struct {
  const char* bytes;
  int key;
} kTerminalStrings[] = {
    {"\x1bOP", Key::F1},   {"\x1b[11~", Key::F1}, {"\x1b[[A", Key::F1}, {"\x1b[25~", Key::F9},
    {"\x1bOw", Key::End},  {"\x1b[M", -133},      {"\x1bXk", Key::Home}, {"\x1b[1;5D", Key::CtrlLeft},
};

// Nothing this parser waits on is longer than a sequence it still takes as a key, an Esc
// before it and a terminal string.
constexpr size_t kMostUndecided = 128;

std::string Describe(const TermEvent& e) {
  return std::to_string(e.kind) + ":" + std::to_string(e.key) + (e.alt ? "a" : "") + ":" +
         std::to_string(e.button) + "@" + std::to_string(e.row) + "," + std::to_string(e.col) +
         " ";
}

std::string Events(const std::string& bytes, const std::vector<size_t>& ends, uint8_t known) {
  KeyParser p;
  for (size_t k = 0; k < sizeof kTerminalStrings / sizeof kTerminalStrings[0]; ++k)
    if (known & (1u << k)) AddKeySequence(p, kTerminalStrings[k].bytes, kTerminalStrings[k].key);
  size_t from = 0;
  for (size_t end : ends) {
    FeedKeyBytes(p, std::string_view(bytes).substr(from, end - from));
    Require(p.pending.size() <= kMostUndecided, "the parser holds too many undecided bytes");
    from = end;
  }
  FeedKeyBytes(p, std::string_view(bytes).substr(from));
  Require(p.pending.size() <= kMostUndecided, "the parser holds too many undecided bytes");
  KeyInputPaused(p);
  Require(!KeyInputUndecided(p), "bytes are still undecided after the pause");
  std::string out;
  TermEvent ev;
  while (TakeKeyEvent(p, ev)) {
    Require(ev.kind != TermEvent::Key || ev.key != 0, "a key event without a key");
    out += Describe(ev);
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint32_t seed = data[0] * 2654435761u + 1;
  const uint8_t known = data[1];
  const std::string bytes = AsBytes(data + 2, size - 2);

  const std::string whole = Events(bytes, {}, known);
  // Split at points drawn from the seed: pieces of 1 to 8 bytes.
  std::vector<size_t> ends;
  for (size_t at = 0;;) {
    seed = seed * 1103515245u + 12345u;
    at += 1 + (seed >> 16) % 8;
    if (at >= bytes.size()) break;
    ends.push_back(at);
  }
  Require(Events(bytes, ends, known) == whole, "the keys depend on how the bytes are split");
  // And one byte at a time.
  std::vector<size_t> single;
  for (size_t at = 1; at < bytes.size(); ++at) single.push_back(at);
  Require(Events(bytes, single, known) == whole, "the keys differ when read a byte at a time");
  return 0;
}
