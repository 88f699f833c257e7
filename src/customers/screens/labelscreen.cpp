#include "customers/screens/labelscreen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/devices.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "kernels/prefetch.h"
#include "console/yesno.h"
#include "customers/screens/reportlines.h"
#include "customers/store/labels.h"
#include "print/printnotice.h"
#include "print/printready.h"

namespace {
// True when the account lines are to be left out ("D").
bool AskAlignment(Console& c) {
  ClearScreen(c);
  ShowCentred(c, "Be sure labels are aligned. and follow prompt below.", kBrightWhiteOnBlack, 10);
  NewLine(c);
  Locate(c, 14, 14);
  PrintLine(c, "");
  PrintLine(c, "                        BE SURE printer is on-line ");
  Print(c, "      Press 'D' to delete account #'s on labels - any key to continue...");
  return WaitLetter(c) == 'D';
}

struct LabelRun {
  int printed = 0;
  bool ok = true;  // false: nothing could be printed, already shown
};

// One run over the sorted index: prints the label of every marked customer in index order,
// leaving out a label whose lines are those of the label printed just before it (the same
// customer entered twice).
LabelRun PrintLabels(CustomerDesk d, bool accountLinesOff) {
  Console& c = d.con;
  CustomerDb& db = d.db;
  LabelRun run;
  PrintAt(c, 12, 10, "Now printing labels...");
  NewLine(c);
  PrintJob job;
  if (!OpenPrintJob(job, "mailing-labels", d.settings.formsLength, d.settings.laserFlag)) {
    ShowPrintFailure(c, job.error);
    run.ok = false;
    return run;
  }
  LabelSet labels = CollectLabels(db.matchFlags, db.top, accountLinesOff);
  if (!labels.ok) {
    (void)ClosePrintJob(job);
    ShowReadFailure(c, labels.error);
    run.ok = false;
    return run;
  }
  KeyWatch watch;
  run.printed = PrintLabelSet(
      job, db, labels, [&] { return TypedMeanwhile(c, watch); }, [&] { WaitKeyOrClick(c); });
  ShowPrintResult(c, ClosePrintJob(job));
  return run;
}
}  // namespace

namespace {
// The labels' places lie in record order and are looked at in index order: each is prefetched
// a few entries before its turn, and its text a few entries later (its place is in the cache
// by then). (A label's bytes are looked at only when the digests of two labels agree.)
constexpr int kPlaceAhead = 8, kTextAhead = 4;

void PrefetchAhead(const CustomerDb& db, const LabelSet& labels, int i, int last) {
  const IndexEntry* index = db.index.data();
  const size_t placeCount = labels.places.size();
  if (i + kPlaceAhead <= last) {
    size_t ahead = static_cast<size_t>(index[i + kPlaceAhead].record);
    if (ahead < placeCount) Prefetch(&labels.places[ahead]);
  }
  if (i + kTextAhead > last) return;
  size_t ahead = static_cast<size_t>(index[i + kTextAhead].record);
  if (ahead >= placeCount) return;
  constexpr size_t kLine = 64;
  const LabelPlace& place = labels.places[ahead];
  const char* text = labels.text.get() + place.start;
  for (size_t at = 0; at < place.size; at += kLine) Prefetch(text + at);
  if (place.size > 0) Prefetch(text + place.size - 1);
}

// The labels in the order they are printed, copied one after another into a block that the
// job takes whole: the system then copies one run of bytes that is in the cache, not a
// thousand labels from wherever the walk of the file left them.
constexpr size_t kLabelBlock = 256 * 1024;
struct PrintedBlock {
  std::vector<char> bytes = std::vector<char>(kLabelBlock);
  size_t used = 0;
  int labels = 0;
};

void HandOverBlock(PrintJob& job, PrintedBlock& block) {
  if (block.used > 0)
    PrintJobHeldLines(job, std::string_view(block.bytes.data(), block.used),
                      block.labels * kLabelLines);
  HandOverPrintJob(job);
  block.used = 0;
  block.labels = 0;
}

void AddToBlock(PrintJob& job, PrintedBlock& block, std::string_view label) {
  if (block.used + label.size() > block.bytes.size()) HandOverBlock(job, block);
  std::memcpy(block.bytes.data() + block.used, label.data(), label.size());
  block.used += label.size();
  ++block.labels;
}
}  // namespace

int PrintLabelSet(PrintJob& job, const CustomerDb& db, const LabelSet& labels,
                  const std::function<int()>& typed, const std::function<void()>& pause) {
  // For each index entry in turn: 1. the places and texts a few entries on prefetched; 2. the
  // keys typed meanwhile (Esc ends, P pauses); 3. a record with no label (not marked), or the
  // same label as the one printed last, skipped; 4. the label added to the printed block.
  int printed = 0;
  const LabelPlace* lastPrinted = nullptr;  // the label printed last
  PrintedBlock block;
  const int top = db.top, last = std::min(top, static_cast<int>(db.index.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    PrefetchAhead(db, labels, i, last);
    int k = typed();
    if (k == Key::Esc) break;
    if (k == 'P' || k == 'p') {
      HandOverBlock(job, block);  // the labels printed so far reach the printer before it waits
      pause();
    }
    int r = db.index[static_cast<size_t>(i)].record;
    if (r == 0) r = 1;
    if (r < 1 || r > top || static_cast<size_t>(r) >= labels.places.size()) continue;
    const LabelPlace& place = labels.places[static_cast<size_t>(r)];
    if (place.size == 0) continue;  // not marked: a record has a label exactly when it is
    if (lastPrinted != nullptr && SamePlacedLabel(labels, *lastPrinted, place)) continue;
    ++printed;
    AddToBlock(job, block, std::string_view(labels.text.get() + place.start, place.size));
    lastPrinted = &place;
  }
  HandOverBlock(job, block);
  return printed;
}

void MailingLabels(CustomerDesk d) {
  Console& c = d.con;
  CustomerDb& db = d.db;
  if (db.top > db.capacity) db.top = db.capacity;
  ClearScreen(c);
  ShowCentred(c, " Sorting... Please Wait...", kBrightWhiteOnBlack, 9);
  SortIndexForLabels(db.index, db.top);
  bool accountLinesOff = false;
  bool align = true;
  for (;;) {
    if (align) accountLinesOff = AskAlignment(c);
    align = false;
    ClearScreen(c);
    Locate(c, 22, 1);
    ClearScreen(c);
    ShowCentred(c, " Press 'P' Pause / <Esc> Abort. ", kBrightWhiteOnBlack, 24);
    if (PrinterReady(c) != kPrinterReady) {
      PlayEffect(c, 2);
      align = true;
      continue;
    }
    // The printer check cleared the screen: the keys that act while printing are shown again.
    ShowCentred(c, " Press 'P' Pause / <Esc> Abort. ", kBrightWhiteOnBlack, 24);
    LabelRun run = PrintLabels(d, accountLinesOff);
    db.current = 0;
    if (!run.ok) return;
    PrintLine(c, NumberItem(run.printed) + " labels were printed.");
    PrintLine(c, "");
    Print(c, "Print same label(s) again? (Y/N)");
    if (WaitLetter(c) != 'Y') break;
  }
  PressAnyKey(c);
}
