// Mailing labels for the customers the last search marked, in the order of their two-letter
// index keys, six printer lines each.
#pragma once
#include <functional>

#include "customers/screens/desk.h"
#include "customers/store/labels.h"
#include "print/printjob.h"

// Sorts the name index on its keys (the order stays for Exit to save), asks for the label
// alignment and the account lines, prints the labels and offers to print them again. The
// current record is 0 afterwards.
void MailingLabels(CustomerDesk desk);

// The print loop of one run: every marked customer's label in index order (`labels` is the
// set collected for the marks of db), except a label
// whose lines are those of the label printed just before it (the same customer entered
// twice). Before each entry `typed` gives a key typed meanwhile (0: none): Esc stops the run,
// "P" calls `pause`, which waits for the next key. Returns the number of labels printed.
int PrintLabelSet(PrintJob& job, const CustomerDb& db, const LabelSet& labels,
                  const std::function<int()>& typed, const std::function<void()>& pause);
