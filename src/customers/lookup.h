// The look-up: finds a customer by name, record number or account number and shows it on the
// look-up display, from which the record is edited, cloned, deleted, dialled, scanned, or its
// invoices opened.
#pragma once
#include <string>

#include "shell/program.h"

// Read mode 1 by name, 2 by record or account number, 3 the record looked up last.
void LookUp(Program& prog, int readMode);
// The record screen found a duplicate account number: show the record that has it.
void LookUpDuplicate(Program& prog, const std::string& accountText);
// The look-up display of the current record (after its headings are drawn), then its keys.
void LookUpDisplay(Program& prog);
