// Turns a screen drawn as text (assets/*.screen) into a 16 391-byte screen image file, and
// gathers image files into a C++ source so that the program carries them as defaults.
//
// A .screen file has three sections:
//   [chars]    25 lines of up to 80 characters, written as their code page 437 glyphs;
//   [attrs]    25 lines of up to 80 palette keys, one per cell;
//   [palette]  lines "k 0xNN": the attribute of key k. "." is 0x07 unless given.
// Short lines are padded with blanks (and "."); lines starting with "#" outside [chars] and
// [attrs] are comments.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace {
int Fail(const std::string& why) {
  std::cerr << "bsvmake: " << why << "\n";
  return 1;
}

int MakeImage(const std::string& in, const std::string& out) {
  std::ifstream f(in);
  if (!f) return Fail("cannot read " + in);
  std::vector<std::string> chars, attrs;
  std::map<char, int> palette{{'.', 0x07}};
  std::string line, section;
  while (std::getline(f, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "[chars]" || line == "[attrs]" || line == "[palette]") {
      section = line;
      continue;
    }
    if (section == "[chars]") {
      chars.push_back(line);
    } else if (section == "[attrs]") {
      attrs.push_back(line);
    } else if (section == "[palette]") {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ls(line);
      std::string key, value;
      ls >> key >> value;
      if (key.size() != 1 || value.empty()) return Fail("bad palette line: " + line);
      palette[key[0]] = std::stoi(value, nullptr, 0);
    }
  }
  std::vector<uint8_t> mem(16384, 0);
  for (int r = 0; r < 25; ++r) {
    std::string cp = r < static_cast<int>(chars.size()) ? Cp437FromUtf8(chars[r]) : "";
    std::string at = r < static_cast<int>(attrs.size()) ? attrs[r] : "";
    if (cp.size() > 80) return Fail(in + ": row " + std::to_string(r + 1) + " is wider than 80");
    for (int col = 0; col < 80; ++col) {
      char key = col < static_cast<int>(at.size()) ? at[col] : '.';
      auto p = palette.find(key);
      if (p == palette.end()) return Fail(in + ": no palette entry for '" + std::string(1, key) + "'");
      mem[(r * 80 + col) * 2] = col < static_cast<int>(cp.size()) ? static_cast<uint8_t>(cp[col]) : ' ';
      mem[(r * 80 + col) * 2 + 1] = static_cast<uint8_t>(p->second);
    }
  }
  // Pages 1-3 hold blanks in the normal attribute.
  for (size_t i = 4000; i < mem.size(); i += 2) mem[i] = ' ', mem[i + 1] = 0x07;
  std::ofstream o(out, std::ios::binary);
  const unsigned char header[7] = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
  o.write(reinterpret_cast<const char*>(header), 7);
  o.write(reinterpret_cast<const char*>(mem.data()), static_cast<std::streamsize>(mem.size()));
  return o ? 0 : Fail("cannot write " + out);
}

int Embed(const std::string& out, const std::vector<std::string>& images) {
  std::ofstream o(out);
  o << "// Made by bsvmake from assets/: the built-in screen images.\n"
       "#include \"console/embedded_screens.h\"\n\n#include <map>\n\nnamespace {\n";
  std::vector<std::string> names;
  for (size_t i = 0; i < images.size(); ++i) {
    std::ifstream f(images[i], std::ios::binary);
    if (!f) return Fail("cannot read " + images[i]);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string name = images[i].substr(images[i].find_last_of('/') + 1);
    names.push_back(name);
    o << "const unsigned char kImage" << i << "[] = {";
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (k % 24 == 0) o << "\n";
      o << static_cast<int>(static_cast<unsigned char>(bytes[k])) << ",";
    }
    o << "};\n";
  }
  o << "}  // namespace\n\nconst std::vector<uint8_t>* EmbeddedScreen(const std::string& name) {\n"
       "  static const std::map<std::string, std::vector<uint8_t>> screens = {\n";
  for (size_t i = 0; i < names.size(); ++i)
    o << "      {\"" << names[i] << "\", std::vector<uint8_t>(kImage" << i << ", kImage" << i
      << " + sizeof kImage" << i << ")},\n";
  o << "  };\n  auto it = screens.find(name);\n  return it == screens.end() ? nullptr : &it->second;\n}\n";
  return o ? 0 : Fail("cannot write " + out);
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--embed")
    return Embed(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  if (args.size() == 2) return MakeImage(args[0], args[1]);
  return Fail("usage: bsvmake IN.screen OUT | bsvmake --embed OUT.cpp IMAGE...");
}
