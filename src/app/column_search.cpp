#include "app/column_search.h"

#include "app/notyet.h"

void RunSearchColumn(Program& prog, int row) { NotYetNotice(prog, kColSearch, row); }

void RunSortsColumn(Program& prog, int row) { NotYetNotice(prog, kColSorts, row); }

void RunMailingLabels(Program& prog) { NotYetNotice(prog, kColUtils, 2); }
