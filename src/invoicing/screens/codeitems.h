// Code items: the invoice lines that carry an item number, drawn from stock or typed in, up to
// 30 an invoice. Adding a line found in STOCK.DAT takes its price and description and moves
// its quantity out of stock; editing a line's quantity or item number moves stock back and
// forth. Each move is written to STOCK.DAT at once.
#pragma once
#include "invoicing/screens/desk.h"

// Adds lines to the current invoice until an empty item number or the 30th line. With
// d.invoiceScreens.addToExisting clear the lines are emptied first (a new invoice).
void AddCodeItems(InvoiceDesk d);
// Edits existing lines behind the access code: quantity, description, unit price, item number.
void EditCodeItems(InvoiceDesk d);
