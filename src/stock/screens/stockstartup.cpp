/*
 * Announces the indexing of the stock file, builds the index, then reports in turn a failure, an
 * overfull file and an empty result.
 */
#include "stock/screens/stockstartup.h"

#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "stock/screens/stocknotices.h"

void StartStockIndex(Console& c, StockState& s, const std::string& folder) {
  const int records = StockRecordsInFile(folder, s.capacity);
  if (records > 0) {
    SetColour(c, kWhite, kBlack);
    ClearScreen(c);
    PrintAt(c, 14, 17,
            " Indexing " + std::to_string(records) + " Inventory and Service Code Items...");
    // Sent out now, so that the message can be seen while the build runs.
    Flush(c);
  }
  StockBuildResult r = BuildStockIndex(s, folder);
  if (!r.file) ShowStockFileFailure(c, r.file, "The stock file cannot be used:");
  if (r.beyondCapacity)
    ShowStockNotice(c, std::string(kStockFile) + " holds more items than the index can take: only the first " +
                           std::to_string(r.count) + " can be found.");
  // The count is set only after a successful read, so a file failure ends here too.
  if (r.count == 0) {
    ClearScreen(c);
    ShowCentred(c, " NO INVENTORY RECORDS FOUND...", kBrightWhiteOnBlack, 12);
    Pause(c, 1);
  }
}
