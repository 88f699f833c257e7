// Code page 437, the character set of the screen and of every file, and its Unicode glyphs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

char32_t Cp437ToUnicode(uint8_t code);
int UnicodeToCp437(char32_t ch);  // -1 when the character has no code page 437 form
std::string Utf8FromCp437(std::string_view bytes);
std::string Cp437FromUtf8(const std::string& text);  // characters without a form are dropped
void AppendUtf8(std::string& out, char32_t ch);
size_t Utf8Length(unsigned char lead);  // 0 for a byte that cannot start a character
// Decodes one character at pos; returns the bytes used, 0 when they are not valid UTF-8.
size_t DecodeUtf8(const std::string& s, size_t pos, char32_t& ch);
