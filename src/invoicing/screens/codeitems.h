// Code items: the invoice lines that carry an item number, drawn from stock or typed in, up to
// 30 an invoice. Adding a line found in STOCK.DAT takes its price and description and moves
// its quantity out of stock; editing a line's quantity or item number moves stock back and
// forth. Each move is written to STOCK.DAT at once, so stock moves even if the invoice is
// then left unstored.
#pragma once
#include "invoicing/screens/desk.h"
#include "invoicing/store/linestock.h"

// Adds lines to the current invoice until an empty item number or the 30th line, then lists
// them. With d.invoiceScreens.addToExisting clear the lines are emptied first (a new invoice).
void AddCodeItems(InvoiceDesk d);
// Edits existing lines behind the access code: item number, quantity, description, unit price.
void EditCodeItems(InvoiceDesk d);
// The numbered list of the invoice's lines 1..count, from row 4.
void ListInvoiceLines(InvoiceDesk d);

// The stock item's short display from row 12: item number, description, location, notes,
// reorder point, unit price and quantity on hand.
void ShowStockShort(Console& c, const StockItem& item);
// The notices of a refused or failed stock move.
void ShowLineStockFailure(Console& c, const LineStockResult& r);
