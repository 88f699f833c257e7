/*
 * Checks typed text against the editing code and makes the digest for a new one. A stored digest
 * is matched by hashing the typed text under the digest's own setting; other stored text is
 * compared directly, and empty text gives way to the default code. A recorded read fault refuses
 * every code and supplies the notice shown.
 */
#include "console/securitycode.h"

#include <crypt.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/devices.h"
#include "console/msgbx.h"
#include "console/yesno.h"

namespace {
// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameText(const std::string& a, const std::string& b) {
  // Missing places count as 0 below, so without this start "736" would equal "736" followed by a
  // zero byte.
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= x ^ y;
  }
  return diff == 0;
}

std::string Hash(const std::string& phrase, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* out = crypt_r(phrase.c_str(), setting.c_str(), data.get());
  // crypt_r fails with null or a text starting with "*"; both become "", which callers must take
  // as no digest.
  std::string result = (out && out[0] != '*') ? out : "";
  std::memset(data.get(), 0, sizeof(crypt_data));
  return result;
}
}  // namespace

std::string DefaultSecurityCode() {
  const char* v = std::getenv("QUILLON_DEFAULT_CODE");
  return (v && *v) ? v : "736";
}

bool IsCodeDigest(const std::string& stored) {
  // "$id$...$hash": starts with "$", holds at least three "$", and only the characters of the
  // crypt alphabet.
  if (stored.size() < 8 || stored[0] != '$') return false;
  int dollars = 0;
  for (char ch : stored) {
    if (ch == '$') {
      ++dollars;
    } else if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.' && ch != '/' &&
               ch != '=' && ch != ',' && ch != '-') {
      return false;
    }
  }
  // "$6$ab$cd" just passes, with eight characters and three "$".
  return dollars >= 3;
}

bool SecurityCodeMatches(const Settings& s, const std::string& typed) {
  if (!s.securityCodeFault.empty()) return false;
  if (IsCodeDigest(s.securityCode)) {
    // The method, cost and salt are read from the front of the stored digest, so the right code
    // reproduces the whole string.
    std::string h = Hash(typed, s.securityCode);
    return !h.empty() && SameText(h, s.securityCode);
  }
  const std::string plain = s.securityCode.empty() ? DefaultSecurityCode() : s.securityCode;
  return SameText(typed, plain);
}

std::string DigestOfCode(const std::string& code) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // Null random bytes make the library draw the salt from the system, and count 0 takes its
  // default cost.
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) {
    if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, setting, sizeof setting)) return "";
  }
  return Hash(code, setting);
}

std::string SecurityCodeFaultText(const Settings& s) {
  if (s.securityCodeFault.empty()) return "";
  return "SECURITY CODE FILE dontread.dta CANNOT BE READ (" + s.securityCodeFault +
         ")...Editing is closed until it can be read...";
}

void ShowSecurityCodeFault(Console& c, const Settings& s) {
  std::string text = SecurityCodeFaultText(s);
  if (text.empty()) return;
  PlayEffect(c, 1);
  Locate(c, 9, 1);
  MessageBox(c, text, 40);
  PressAnyKey(c);
  MessageBox(c, "", 40);
}
