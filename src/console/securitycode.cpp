#include "console/securitycode.h"

#include <crypt.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/devices.h"
#include "console/msgbx.h"
#include "console/quoted.h"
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

const char* const kSecurityCodeFile = "dontread.dta";

std::string DefaultSecurityCode() {
  const char* v = std::getenv("QUILLON_DEFAULT_CODE");
  return (v && *v) ? v : "736";
}

namespace {
// The forms DigestOfCode writes: yescrypt at its default cost ("j9T") with a 22-character
// salt, or, where the system lacks yescrypt, SHA-512 crypt at its default rounds with a
// 16-character salt. The cost of a check is the cost these forms name, and no other form is
// ever handed to the hashing function: a digest naming its own cost could make one check take
// seconds and gigabytes.
struct DigestForm {
  const char* prefix;
  size_t salt, hash;
};
constexpr DigestForm kDigestForms[] = {{"$y$j9T$", 22, 43}, {"$6$", 16, 86}};

bool CryptAlphabet(const std::string& text, size_t from, size_t n) {
  for (size_t i = from; i < from + n; ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(ch) && ch != '.' && ch != '/') return false;
  }
  return true;
}

bool HasForm(const std::string& stored, const DigestForm& f) {
  const size_t p = std::strlen(f.prefix);
  return stored.size() == p + f.salt + 1 + f.hash && stored.compare(0, p, f.prefix) == 0 &&
         CryptAlphabet(stored, p, f.salt) && stored[p + f.salt] == '$' &&
         CryptAlphabet(stored, p + f.salt + 1, f.hash);
}
}  // namespace

bool IsCodeDigest(const std::string& stored) {
  return std::any_of(std::begin(kDigestForms), std::end(kDigestForms),
                     [&](const DigestForm& f) { return HasForm(stored, f); });
}

bool IsPlainCode(const std::string& stored) {
  return !stored.empty() && stored.size() <= kSecurityCodeMax;
}

std::string StoredCodeProblem(const std::string& stored) {
  if (stored.empty() || IsPlainCode(stored) || IsCodeDigest(stored)) return "";
  return "it holds no code in a form Quillon writes";
}

bool SecurityCodeMatches(Settings& s, const std::string& typed) {
  if (!s.securityCodeFault.empty()) return false;
  if (IsCodeDigest(s.securityCode)) {
    std::string h = Hash(typed, s.securityCode);
    return !h.empty() && SameText(h, s.securityCode);
  }
  if (!s.securityCode.empty() && !IsPlainCode(s.securityCode)) return false;
  const std::string plain = s.securityCode.empty() ? DefaultSecurityCode() : s.securityCode;
  if (!SameText(typed, plain)) return false;
  // A plain code from an older store has done its last plain comparison: from now on the file
  // holds its digest. Should the file not take it, the plain code stays in force (and in the
  // file), so the code and the file never disagree.
  if (!s.securityCode.empty()) {
    std::string digest = DigestOfCode(typed);
    if (!digest.empty() && WriteQuotedFile(kSecurityCodeFile, {digest})) s.securityCode = digest;
  }
  return true;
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
  return std::string("SECURITY CODE FILE ") + kSecurityCodeFile + " CANNOT BE READ (" +
         s.securityCodeFault +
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
