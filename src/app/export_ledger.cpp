#include "app/export_ledger.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "kernels/bytes16.h"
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
      : out_(out), label_(label), b_(bytes.data()), n_(bytes.size()), iso_(isoDates) {
    std::memcpy(labelWords_, label.data(), std::min(label.size(), sizeof labelWords_));
  }
  // Each row: 1. room for it; 2. the row of the usual form whole, or else 3. the label; 4. the
  // values, each after its comma; 5. the line end, and the row counted written.
  void Run() {
    for (;;) {
      MakeRoom(0);
      if (PutUsualRow()) continue;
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

  // ---- The row of the usual form ----
  // The usual entry: nine quoted values of plain bytes, each closed within the 16 bytes after
  // its opening quote, the next one's quote straight after the closing one or after CR LF.
  // Its row is written in one go: each value's 16 bytes are checked together and copied
  // whole (written past the value's end, over by what comes next), in a procedure of the
  // value's own place in the row. Texts with blanks at their ends, ISO dates and amounts of
  // other forms are written from their views as the value-by-value way writes them; any other
  // entry is left to that way.
  // The input a row of the usual form is looked for in: nine values of at most 19 bytes with
  // what follows them, and the bytes read past the last one.
  static constexpr size_t kUsualRowReach = 200;

  // Where the first byte marked in ends is (for a value: its closing quote); 16 when none is.
  // A place's values are mostly of one length, so where it was in the place's value of the
  // row before is tried first: where that is right, the processor goes on to the next value
  // at once, the check only confirming what it foresaw, instead of waiting for each value's
  // end to be found before it can look for the next.
  [[gnu::always_inline]] static size_t EndOf(const Bytes16& ends, size_t& guess) {
    const size_t g = guess;
    const signed char at = static_cast<signed char>(g);
    if (NoneMarked(ends & (kBytePlaces < at)) && !NoneMarked(ends & (kBytePlaces == at))) return g;
    const size_t len = FirstMarked(ends);
    if (len < 16) guess = len;
    return len;
  }

  // The text opening after the quote before v, of plain bytes closed by a quote within 16
  // bytes, copied to o (and up to 16 bytes past it, to be written over): its length in len;
  // false for any other.
  [[gnu::always_inline]] static bool CopyUsualText(const char* v, char* o, size_t& len, size_t& guess) {
    const Bytes16 x = Load16(v);
    std::memcpy(o, &x, 16);
    len = EndOf((x < ' ') | (x == 0x7F) | (x == ',') | (x == '"'), guess);  // below a blank or beyond ASCII too
    return len < 16 && v[len] == '"';
  }

  // The amount opening after the quote before v when it is of the usual short form: digits
  // and at most one point closed by a quote within 16 bytes, at most two digits after the
  // point, one to twelve digits in all and no leading zero; written at o as PutCsvAmount
  // writes it: the whole units ("0" for none), the point and two places, "0" for each one
  // missing. Its length in len; false, nothing written, for any other amount.
  [[gnu::always_inline]] static bool PutUsualAmount(char*& o, const char* v, size_t& len,
                                                     size_t guesses[2]) {
    const Bytes16 x = Load16(v);
    len = EndOf(~(((x >= '0') & (x <= '9')) | (x == '.')), guesses[0]);
    if (len == 16 || v[len] != '"') return false;
    const size_t point = EndOf((x == '.') | (x == '"'), guesses[1]);  // len: none
    const size_t pointed = point < len;
    const size_t places = len - point - pointed;
    const size_t digits = len - pointed;
    // Tested all at once, without a branch for each test.
    const bool odd = (places > 2) | (digits - 1 > 11) | ((point >= 2) & (v[0] == '0')) |
                     ((places >= 1) & (v[point + 1] == '.')) | ((places == 2) & (v[point + 2] == '.'));
    if (odd) return false;
    // The whole units after a "0" written first, kept when there are none; then the point,
    // the places as they stand and "0" for each one missing.
    const size_t none = point == 0;
    o[0] = '0';
    std::memcpy(o + none, &x, 16);
    o += none + point;
    o[0] = '.';
    std::memcpy(o + 1 + places, "00", 2);
    o += 3;
    return true;
  }

  // Value k of the usual row, its opening quote at s: written at o after its comma, s then at
  // the next value's opening quote (at the end of the row, p_ past the last one as PassClose
  // leaves it); false for a value or a gap that is not of the usual form.
  template <int k>
  [[gnu::always_inline]] bool PutUsualValue(size_t& s, char*& o) {
    const char* v = b_ + s + 1;
    *o++ = ',';
    constexpr ValueKind kind = kKinds[k];
    size_t len = 0, other = 0;
    if (kind == ValueKind::kAmount && PutUsualAmount(o, v, len, guess_[k])) {
    } else if (!CopyUsualText(v, o, len, kind == ValueKind::kAmount ? other : guess_[k][0])) {
      return false;
    } else if (kind == ValueKind::kAmount) {
      o = PutCsvAmount(o, std::string_view(v, len));
    } else if (kind == ValueKind::kDate && iso_) {
      o = PutCsvDate(o, std::string_view(v, len), true, true);
    } else if ((v[0] == ' ') | (v[static_cast<ptrdiff_t>(len) - 1] == ' ')) {  // with no bytes, both are quotes
      o = PutCsvText(o, std::string_view(v, len), true);
    } else {
      o += len;
    }
    const size_t close = s + 1 + len;
    if constexpr (k + 1 == kLedgerValues) {
      PassClose(close);
      return true;
    } else {
      if (b_[close + 1] == '"') {
        s = close + 1;
        return true;
      }
      s = close + 3;
      return b_[close + 1] == '\r' && b_[close + 2] == '\n' && b_[s] == '"';
    }
  }

  template <size_t... k>
  [[gnu::always_inline]] bool PutUsualValues(size_t& s, char*& o, std::index_sequence<k...>) {
    return (PutUsualValue<static_cast<int>(k)>(s, o) && ...);
  }

  // The row of the entry at p_ when it is of the usual form: written and counted, p_ past it;
  // false, nothing taken, for any other entry and near the end of the bytes.
  bool PutUsualRow() {
    if (!kWordAtATime || !kBytes16 || n_ - p_ < kUsualRowReach) return false;
    size_t s = p_;
    if (b_[s] == '\r' && b_[s + 1] == '\n') s += 2;  // the line end after the last entry
    if (b_[s] != '"') return false;
    const size_t from = p_;
    char* o = o_;
    if (label_.size() <= sizeof labelWords_) {
      std::memcpy(o, labelWords_, sizeof labelWords_);
      o += label_.size();
    } else {
      o = Copy(o, label_);
    }
    if (!PutUsualValues(s, o, std::make_index_sequence<kLedgerValues>{})) {
      p_ = from;
      return false;
    }
    *o++ = '\r';
    *o++ = '\n';
    o_ = o;
    out_.Wrote(o_);
    return true;
  }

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
  char labelWords_[16] = {};  // the label, when it is this short, to be copied whole
  // For each place, the length of its value in the last usual row (and for an amount where
  // its point or end was).
  size_t guess_[kLedgerValues][2] = {};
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
