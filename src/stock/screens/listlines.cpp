#include "stock/screens/listlines.h"

#include <algorithm>

ListLines::ListLines(PrintJob& job, int items, size_t bytesPerItem) : job_(job) {
  const size_t room =
      std::min(static_cast<size_t>(std::max(items, 0)) * bytesPerItem, kPrintBlock) + kLineRoom;
  block_ = std::make_unique_for_overwrite<char[]>(room);
  w_ = line_ = block_.get();
  end_ = w_ + room;
}

void ListLines::PutWideFigure(const NumberTemplate& tmpl, double value) {
  wide_.clear();
  AppendFormatNumber(wide_, tmpl, value);
  Put(wide_);
}

// The block is copied into a larger one, the line being put with it; the old one is kept
// until the hand-over, for the lines ended in it.
void ListLines::Grow(size_t n) {
  const size_t used = static_cast<size_t>(w_ - block_.get());
  const size_t lineAt = static_cast<size_t>(line_ - block_.get());
  const size_t room = std::max(2 * static_cast<size_t>(end_ - block_.get()), used + n + kLineRoom);
  std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(room);
  if (used != 0) std::memcpy(larger.get(), block_.get(), used);
  outgrown_.push_back(std::move(block_));
  block_ = std::move(larger);
  w_ = block_.get() + used;
  line_ = block_.get() + lineAt;
  end_ = block_.get() + room;
}

// The lines go to the destination from where they stand, not copied into the job first.
void ListLines::HandOver() {
  const size_t used = static_cast<size_t>(w_ - block_.get());
  if (count_ > 0) {
    PrintJobHeldLines(job_, std::string_view(block_.get(), used), count_);
    HandOverPrintJob(job_);
  }
  w_ = line_ = block_.get();
  count_ = 0;
  outgrown_.clear();
}
