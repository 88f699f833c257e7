// Mailing labels for the customers the last search marked, in the order of their two-letter
// index keys, six printer lines each.
#pragma once
#include "customers/desk.h"

// Sorts the name index on its keys (the order stays for Exit to save), asks for the label
// alignment and the account lines, prints the labels and offers to print them again. The
// current record is 0 afterwards.
void MailingLabels(CustomerDesk desk);
