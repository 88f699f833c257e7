// `quillon demo DIR`: a small, made-up business to try the program on.
#pragma once
#include <string>

// Makes DIR (or uses it when it is empty) and fills it through the program's own stores;
// refuses a folder that already holds files. The exit status.
int RunDemoCommand(const std::string& dir);

// The made-up business's settings files (company header, closing remark, tax rate, page size,
// colours, the default security code) in the current folder; false with the reason in error.
bool WriteDemoSettings(std::string& error);
