// The editing security code. dontread.dta keeps it in a one-way form: a salted yescrypt digest
// in the system's "$id$salt$hash" form. A stored value not in that form is a plain code from an
// older store; it is compared as it stands and replaced by a digest at the next change.
#pragma once
#include <string>

#include "console/screen.h"
#include "console/settings.h"

constexpr size_t kSecurityCodeMax = 15;

// The code in force while none is stored: QUILLON_DEFAULT_CODE, else "736".
std::string DefaultSecurityCode();
bool IsCodeDigest(const std::string& stored);
// True when the typed text is the code in force (capital and small letters distinct). Never
// while the stored code could not be read.
bool SecurityCodeMatches(const Settings& s, const std::string& typed);
// The notice that says why no code matches: dontread.dta named with the reason it could not
// be read; "" while the code file is sound or missing.
std::string SecurityCodeFaultText(const Settings& s);
// After a code was refused: while the code file cannot be read, that notice in a message box
// with the error sound, until a key is pressed. Nothing otherwise.
void ShowSecurityCodeFault(Console& c, const Settings& s);
// The one-way form of a new code; empty when the system cannot make one.
std::string DigestOfCode(const std::string& code);
