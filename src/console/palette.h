// The colour attributes the screens use, by name: an attribute is the foreground colour 0-15
// plus 16 times the background 0-7, plus 128 for a blinking foreground (16-31).
#pragma once
#include <cstdint>

constexpr uint8_t PaletteAttribute(int fg, int bg) {
  return static_cast<uint8_t>((fg & 15) + 16 * (bg & 7) + (fg >= 16 ? 128 : 0));
}

// Colours 0-15.
enum PaletteColour {
  kBlack = 0, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kWhite,
  kGrey, kBrightBlue, kBrightGreen, kBrightCyan, kBrightRed, kBrightMagenta, kYellow,
  kBrightWhite,
  kBlinking = 16  // added to a foreground colour
};

constexpr uint8_t kWhiteOnBlack = PaletteAttribute(kWhite, kBlack);              // 7
constexpr uint8_t kBrightWhiteOnBlack = PaletteAttribute(kBrightWhite, kBlack);  // 15
constexpr uint8_t kBlackOnWhite = PaletteAttribute(kBlack, kWhite);              // 112
constexpr uint8_t kGreyOnBlack = PaletteAttribute(kGrey, kBlack);                // 8
constexpr uint8_t kWhiteOnBlue = PaletteAttribute(kWhite, kBlue);
constexpr uint8_t kBlackOnGreen = PaletteAttribute(kBlack, kGreen);
constexpr uint8_t kBrightWhiteOnGreen = PaletteAttribute(kBrightWhite, kGreen);
constexpr uint8_t kBrightWhiteOnRed = PaletteAttribute(kBrightWhite, kRed);
constexpr uint8_t kBlueOnBlack = PaletteAttribute(kBlue, kBlack);
constexpr uint8_t kRedOnWhite = PaletteAttribute(kRed, kWhite);
constexpr uint8_t kBlinkingGreenOnBlack = PaletteAttribute(kBlinking + kGreen, kBlack);
constexpr uint8_t kBlinkingBrightGreenOnBlack = PaletteAttribute(kBlinking + kBrightGreen, kBlack);
constexpr uint8_t kBlackOnBlack = PaletteAttribute(kBlack, kBlack);  // typed text kept unseen

// Given as the attribute of a text or a frame: the cells keep the attributes they have.
constexpr int kKeepAttributes = 255;

// The text modes of the display (Console::videoMode).
enum VideoMode { kColourTextMode = 3, kMonoTextMode = 7 };
