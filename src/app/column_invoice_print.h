// Printing from the Invoice column: the current invoice (row 4) and shipping labels (row 6).
#pragma once
#include "app/program.h"

void RunPrintCurrentInvoice(Program& prog);
void RunShippingLabels(Program& prog);
