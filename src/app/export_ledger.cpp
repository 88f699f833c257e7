#include "app/export_ledger.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "receivables/store/monthfile_views.h"

namespace {
// How each of an entry's values is written.
enum class ValueKind { kText, kDate, kAmount };
constexpr ValueKind kKinds[kLedgerValues] = {
    ValueKind::kDate,   ValueKind::kText,   ValueKind::kAmount, ValueKind::kText,  ValueKind::kText,
    ValueKind::kText,   ValueKind::kAmount, ValueKind::kAmount, ValueKind::kAmount};

// One value as the one-by-one rows write it.
char* PutValue(char* w, ValueKind kind, std::string_view v, bool isoDates) {
  switch (kind) {
    case ValueKind::kText: return PutCsvText(w, v, true);
    case ValueKind::kDate: return PutCsvDate(w, v, true, isoDates);
    default: return PutCsvAmount(w, v);
  }
}

// The most bytes a row takes beyond 3 for each byte of its values: the label, a comma before
// each value, what any value may add to its bytes, and the line end.
size_t RowSlack(std::string_view label) {
  return label.size() + kLedgerValues * (1 + CsvValueBound(0)) + 2;
}

// The fused rows, written at o in the room made for them. A row is only counted written once
// it is whole: the file's last entry, when it is not, leaves nothing.
class FusedRows {
 public:
  FusedRows(CsvOut& out, std::string_view label, std::string_view bytes, bool isoDates)
      : out_(out), label_(label), b_(bytes.data()), n_(bytes.size()), iso_(isoDates) {}
  // Each row: 1. room for it; 2. the label; 3. the values, each after its comma; 4. the line
  // end, and the row counted written.
  void Run() {
    for (;;) {
      MakeRoom(0);
      o_ = Copy(o_, label_);
      for (int k = 0; k < kLedgerValues; ++k) {
        *o_++ = ',';
        if (!PutNextValue(kKinds[k])) return;
      }
      *o_++ = '\r';
      *o_++ = '\n';
      out_.Wrote(o_);
    }
  }

 private:
  // The file's bytes read straight into the CSV before room is made again.
  static constexpr size_t kWindow = 4096;

  static char* Copy(char* w, std::string_view s) {
    std::memcpy(w, s.data(), s.size());
    return w + s.size();
  }
  // The bytes of a word in the order they stand in memory from its lowest bits up.
  static constexpr bool kWordAtATime = std::endian::native == std::endian::little;
  // A word whose lowest set bit is the high bit of the first of its bytes that is not plain
  // (below a blank, above a tilde, a comma or a double quote), 0 when all eight are. The tests
  // may also mark bytes after the first (a borrow or carry runs upwards): only the first
  // counts.
  static uint64_t NotPlainBytes(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    auto zeroBytes = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const uint64_t control = (w - kOnes * 0x20) & ~w & kHigh;
    const uint64_t high = ((w + kOnes) | w) & kHigh;
    return control | high | zeroBytes(w ^ (kOnes * ',')) | zeroBytes(w ^ (kOnes * '"'));
  }
  static bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // Room for the row's written bytes so far (from the last row counted) and for what the
  // file's next kWindow bytes can make of the rest of it.
  void MakeRoom(size_t valueBound) {
    const size_t written = o_ ? static_cast<size_t>(o_ - out_.data()) - out_.size() : 0;
    char* room = out_.Room(written + valueBound + 3 * kWindow + RowSlack(label_));
    o_ = room + written;
    stop_ = p_ + std::min(kWindow, n_ - p_);
  }

  // The next value into the row; false at the end of the bytes.
  bool PutNextValue(ValueKind kind) {
    if (p_ >= n_ || b_[p_] != '"') {
      while (p_ < n_ && IsSkipped(b_[p_])) ++p_;
      if (p_ >= n_) return false;
    }
    if (b_[p_] == '"') {
      const size_t at = p_;
      const bool text = kind == ValueKind::kText || (kind == ValueKind::kDate && !iso_);
      if (text ? CopyPlainText() : kind == ValueKind::kAmount ? CopyUsualAmount() || PutQuotedValue(kind)
                                                              : PutQuotedValue(kind))
        return true;
      p_ = at;
    }
    return PutTakenValue(kind);
  }

  // A quoted text of plain bytes, its leading and trailing blanks left out, copied as it is
  // checked (what PutCsvText makes of it); false, nothing taken, for any other. Eight bytes
  // are checked and copied at a time where the window holds them.
  bool CopyPlainText() {
    size_t q = p_ + 1;
    while (q < stop_ && b_[q] == ' ') ++q;
    char* const start = o_;
    char* o = o_;
    for (;;) {
      if (kWordAtATime && q + 8 <= stop_) {
        uint64_t word;
        std::memcpy(&word, b_ + q, 8);
        std::memcpy(o, &word, 8);  // past the plain ones, written over by what comes next
        const uint64_t notPlain = NotPlainBytes(word);
        const size_t plain = notPlain ? static_cast<size_t>(std::countr_zero(notPlain)) / 8 : 8;
        q += plain;
        o += plain;
        if (plain < 8) break;
      } else {
        if (q >= stop_ || !kCsvPlainBytes.plain[static_cast<unsigned char>(b_[q])]) break;
        *o++ = b_[q++];
      }
    }
    if (q >= stop_ || b_[q] != '"') return false;
    while (o > start && o[-1] == ' ') --o;
    o_ = o;
    PassClose(q);
    return true;
  }

  // A quoted amount of the usual form with no blanks (an optional minus, digits, an optional
  // point and at most two digits after it) written as it is read, as PutCsvAmount writes it;
  // false, nothing taken, for any other.
  bool CopyUsualAmount() {
    auto at = [this](size_t i) { return i < stop_ ? b_[i] : '\0'; };  // none past the window
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t q = p_ + 1;
    char* o = o_;
    const bool negative = at(q) == '-';
    if (negative) *o++ = '-', ++q;
    const size_t whole = q;
    while (at(q) == '0') ++q;
    char* const firstFigure = o;
    for (char c; isDigit(c = at(q)); ++q) *o++ = c;
    const size_t wholeDigits = q - whole;
    char d1 = '0', d2 = '0';
    size_t places = 0;
    if (at(q) == '.') {
      ++q;
      if (isDigit(at(q))) d1 = b_[q++], ++places;
      if (places == 1 && isDigit(at(q))) d2 = b_[q++], ++places;
    }
    if (at(q) != '"' || wholeDigits + places == 0 || wholeDigits + places > 12) return false;
    const bool zero = o == firstFigure && d1 == '0' && d2 == '0';
    if (o == firstFigure) *o++ = '0';
    if (negative && zero) o = o_, *o++ = '0';  // no sign on a zero
    *o++ = '.';
    *o++ = d1;
    *o++ = d2;
    o_ = o;
    PassClose(q);
    return true;
  }

  // A quoted value closed within the window, written from its view; false, nothing taken,
  // for one that is not.
  bool PutQuotedValue(ValueKind kind) {
    size_t q = p_ + 1;
    while (q < stop_ && !kQuotedValueEnds.ends[static_cast<unsigned char>(b_[q])]) ++q;
    if (q >= stop_ || b_[q] != '"') return false;
    o_ = PutValue(o_, kind, std::string_view(b_ + p_ + 1, q - p_ - 1), iso_);
    PassClose(q);
    return true;
  }

  // Past the closing quote at q: blanks and one comma after it.
  void PassClose(size_t q) {
    p_ = q + 1;
    while (p_ < n_ && (b_[p_] == ' ' || b_[p_] == '\t')) ++p_;
    if (p_ < n_ && b_[p_] == ',') ++p_;
  }

  // Any other value: taken out as the month file's readers take it, written from its view
  // with room made for it, and a new window from there.
  bool PutTakenValue(ValueKind kind) {
    std::string_view v;
    if (!QuotedViewReader::Take(b_, n_, p_, v)) return false;
    MakeRoom(CsvValueBound(v.size()));
    o_ = PutValue(o_, kind, v, iso_);
    return true;
  }

  CsvOut& out_;
  std::string_view label_;
  const char* b_;
  size_t n_;
  bool iso_;
  size_t p_ = 0;           // where the next value is looked for
  size_t stop_ = 0;        // the end of the window the room was made for
  char* o_ = nullptr;      // where the row's next byte goes
};
}  // namespace

void AddLedgerRows(CsvOut& out, std::string_view label, std::string_view bytes, bool isoDates) {
  FusedRows(out, label, bytes, isoDates).Run();
}

void AddLedgerRowsOneByOne(CsvOut& out, std::string_view label, std::string_view bytes,
                           bool isoDates) {
  LedgerEntryViewReader entries(bytes);
  LedgerEntryView v;
  while (entries.Next(v)) {
    size_t stored = 0;
    for (std::string_view value : v) stored += value.size();
    char* w = out.Room(CsvValueBound(stored) + RowSlack(label));
    w = CsvOut::Put(w, label);
    for (int k = 0; k < kLedgerValues; ++k) {
      *w++ = ',';
      w = PutValue(w, kKinds[k], v[static_cast<size_t>(k)], isoDates);
    }
    *w++ = '\r';
    *w++ = '\n';
    out.Wrote(w);
  }
}
