// The editing security code. dontread.dta keeps it in a one-way form: a salted yescrypt digest
// in the system's "$id$salt$hash" form. A stored value not in that form is a plain code from an
// older store; it is compared as it stands and replaced by a digest at the next change.
#pragma once
#include <string>

#include "console/settings.h"

constexpr size_t kSecurityCodeMax = 15;

// The code in force while none is stored: QUILLON_DEFAULT_CODE, else "736".
std::string DefaultSecurityCode();
bool IsCodeDigest(const std::string& stored);
// True when the typed text is the code in force (capital and small letters distinct).
bool SecurityCodeMatches(const Settings& s, const std::string& typed);
// The one-way form of a new code; empty when the system cannot make one.
std::string DigestOfCode(const std::string& code);
