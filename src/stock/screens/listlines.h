// The lines of a printed list, written straight into blocks of about a print block, each block
// handed to the job in one piece when it is full and at the end. A line is begun, its pieces
// are put one after another as the print layer's PutAtColumn and AppendFormatNumber lay them
// out, and it is ended: its bytes then stay where they are, for the screen to show, until the
// block is handed over (Full tells when the next Begin does it).
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/format.h"
#include "print/printjob.h"

class ListLines {
 public:
  // Room for the lines of that many items of about that many bytes each, up to a block: a
  // short list does not take a whole block of memory that it would never fill.
  ListLines(PrintJob& job, int items, size_t bytesPerItem);
  ~ListLines() { HandOver(); }
  ListLines(const ListLines&) = delete;
  ListLines& operator=(const ListLines&) = delete;

  // Whether the block is full: the next Begin hands it over and fills it again, so that the
  // lines ended so far no longer stand where they did.
  bool Full() const { return static_cast<size_t>(w_ - block_.get()) >= kPrintBlock; }
  // A new line (a full block is handed over first).
  void Begin() {
    if (Full()) HandOver();
    Room(kLineRoom);
    line_ = w_;
  }
  void Put(std::string_view text) {
    const size_t n = text.size();
    Room(n);
    CopyText(w_, text.data(), n);
    w_ += n;
  }
  // Blanks up to column col (1-based), or one blank when the line already reaches it.
  void PadToColumn(int col) {
    const size_t start = static_cast<size_t>(col < 1 ? 0 : col - 1);
    const size_t length = static_cast<size_t>(w_ - line_);
    if (length < start) {
      // Sixteen blanks at a time; those put beyond the column are the next piece's room.
      const size_t blanks = start - length;
      Room(blanks + 16);
      char* const to = w_ + blanks;
      for (char* b = w_; b < to; b += 16) std::memcpy(b, "                ", 16);
      w_ = to;
    } else if (length > start) {
      Put(" ");
    }
  }
  // The figure in its template, as AppendFormatNumber adds it.
  void PutFigure(const NumberTemplate& tmpl, double value) {
    Room(tmpl.text.size());
    if (PutFittingFigure(w_, tmpl, value)) {
      w_ += tmpl.text.size();
      return;
    }
    PutWideFigure(tmpl, value);
  }
  // A number as a printed item: its number text and a blank after it.
  void PutItem(int32_t n) {
    Room(12);
    w_ = PutNumberText(w_, n);
    *w_++ = ' ';
  }
  // The line ended by CR LF; the line without them, in place until the next Begin.
  std::string_view End() {
    const std::string_view line(line_, static_cast<size_t>(w_ - line_));
    Room(2);
    std::memcpy(w_, "\r\n", 2);
    w_ += 2;
    ++count_;
    return line;
  }
  // The lines so far printed now, before any line of the job's own.
  void HandOver();

 private:
  // A line of a list seldom comes near this; a longer one makes room as it goes.
  static constexpr size_t kLineRoom = 256;
  void Room(size_t n) {
    if (static_cast<size_t>(end_ - w_) < n) Grow(n);
  }
  void Grow(size_t n);
  // n bytes from p to at: the texts of a list's fields (at most 32 bytes) in two overlapping
  // stores of a size the compiler knows, so that no call is made for them.
  static void CopyText(char* at, const char* p, size_t n) {
    if (n >= 16 && n <= 32) {
      std::memcpy(at, p, 16);
      std::memcpy(at + n - 16, p + n - 16, 16);
    } else if (n >= 8 && n < 16) {
      std::memcpy(at, p, 8);
      std::memcpy(at + n - 8, p + n - 8, 8);
    } else if (n != 0) {
      std::memcpy(at, p, n);
    }
  }
  void PutWideFigure(const NumberTemplate& tmpl, double value);

  PrintJob& job_;
  std::unique_ptr<char[]> block_;
  char* end_ = nullptr;   // the end of the block's room
  char* w_ = nullptr;     // where the next byte goes
  char* line_ = nullptr;  // the start of the line being put
  int count_ = 0;         // lines in the block
  std::string wide_;      // a figure that does not fit its template
  // Blocks outgrown since the last hand-over, kept so that the lines ended in them stay.
  std::vector<std::unique_ptr<char[]>> outgrown_;
};
