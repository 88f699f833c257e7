// The boxed yes/no prompt that answers every "(Y)es / (N)o" question, and the press-any-key wait.
#pragma once
#include "console/screen.h"

constexpr int kYes = -1, kNo = 0, kCancelled = -10;

// " (Y)es / (N)o " in a double frame at the cursor; -1 yes, 0 no, -10 Esc. The frame stays.
int YesNoPrompt(Console& c);
// " Press Any Key To Continue... " at row 25, column 48 until a key or a click.
void PressAnyKey(Console& c);
