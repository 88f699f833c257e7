// The notices every stock screen (and the invoice lines that move stock) gives when STOCK.DAT
// cannot be read or written, or a quantity would not fit its 16-bit field. Each is a framed
// box over what is on the screen, put back after a key.
#pragma once
#include <string>

#include "console/screen.h"
#include "stock/store/stockindex.h"

// The error sound and the text in a box, then the press-any-key wait.
void ShowStockNotice(Console& c, const std::string& text);
// The error sound and "<what> <path>: <reason>", then the press-any-key wait.
void ShowStockFileFailure(Console& c, const StockFileResult& r, const std::string& what);
// The error sound and the refusal of a quantity outside -32768..32767, then the wait.
void ShowQuantityRefused(Console& c);
extern const char* const kQuantityRefusedText;
