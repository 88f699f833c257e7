// The editing security code. dontread.dta keeps it in a one-way form: a salted yescrypt digest
// in the system's "$id$salt$hash" form, exactly as DigestOfCode makes it. A stored value of at
// most 15 characters is a plain code from an older store: it is compared as it stands and
// replaced by its digest the first time it matches. Anything else is a damaged code file.
#pragma once
#include <string>

#include "console/screen.h"
#include "console/settings.h"

constexpr size_t kSecurityCodeMax = 15;
extern const char* const kSecurityCodeFile;  // "dontread.dta"

// The code in force while none is stored: QUILLON_DEFAULT_CODE, else "736".
std::string DefaultSecurityCode();
// True for a digest in exactly one of the forms DigestOfCode writes (its algorithm, its cost,
// the lengths of its salt and hash); only such a digest is ever hashed against.
bool IsCodeDigest(const std::string& stored);
// True for a plain code as an older store kept it: 1 to 15 characters.
bool IsPlainCode(const std::string& stored);
// Why a stored code can be neither: "" for a digest, a plain code or an empty value (the
// default), else the reason that dontread.dta is damaged.
std::string StoredCodeProblem(const std::string& stored);
// True when the typed text is the code in force (capital and small letters distinct). Never
// while the stored code could not be read or is damaged. A plain stored code that matches is
// rewritten as its digest, in dontread.dta and in s.
bool SecurityCodeMatches(Settings& s, const std::string& typed);
// The notice that says why no code matches: dontread.dta named with the reason it could not
// be read; "" while the code file is sound or missing.
std::string SecurityCodeFaultText(const Settings& s);
// After a code was refused: while the code file cannot be read, that notice in a message box
// with the error sound, until a key is pressed. Nothing otherwise.
void ShowSecurityCodeFault(Console& c, const Settings& s);
// The one-way form of a new code; empty when the system cannot make one.
std::string DigestOfCode(const std::string& code);
