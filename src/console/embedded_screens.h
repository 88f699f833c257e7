// The screen images built into the program from assets/ (the start screen, help pages).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The image named like its file ("quillon.bsv"), or nullptr when none is built in.
const std::vector<uint8_t>* EmbeddedScreen(const std::string& name);
