/*
 * Builds the text of customer reports, for the printer and the screen, and polls the keyboard
 * while a report runs. Printer text gathers in a ZonedLine until it is full or ended, then goes
 * straight to the print job or into a block of lines that ZoneBlockOut hands over together. Screen
 * text is collected in a ZonedText and printed in one call. For lines repeated per record,
 * MakeFieldLayout runs a builder once and AppendFilledLayout then only copies field bytes into the
 * result.
 */
#include "customers/screens/reportlines.h"

#include <algorithm>
#include <cstring>

#include "console/devices.h"
#include "console/format.h"
#include "console/keys.h"
#include "console/msgbx.h"
#include "console/palette.h"
#include "console/yesno.h"
#include "print/printnotice.h"

namespace {
constexpr int kZoneWidth = 14;
constexpr double kPollSeconds = 0.1;
constexpr int kPollEveryCalls = 64;

// The block's line count rises with each line end appended, because ZoneBlockOut passes that count
// to the job along with the text.
void EmitLine(ZonedLine& line) {
  const std::string_view text(line.text.data(), line.size);
  if (line.block) {
    line.block->append(text).append("\r\n");
    ++line.blockLines;
  } else {
    PrintJobLine(line.job, text);
  }
  line.size = 0;
}

int Upper(int k) { return k >= 'a' && k <= 'z' ? k - 32 : k; }
}  // namespace

void ZoneItem(ZonedLine& line, std::string_view text) {
  // As much of the text as the line has room for goes on at once; a full line goes out
  // before the next character.
  const size_t width = static_cast<size_t>(kPrinterColumns);
  for (size_t i = 0; i < text.size();) {
    // A text that exactly fills the line stays pending until more text or ZoneEnd comes, so no
    // empty line follows it.
    if (line.size == width) EmitLine(line);
    const size_t n = std::min(width - line.size, text.size() - i);
    std::memcpy(line.text.data() + line.size, text.data() + i, n);
    line.size += n;
    i += n;
  }
}

// Moves to the start of the next print zone. With 20 characters held, col is 21 and next is 29, so
// blanks fill the line to 28 characters. With exactly 14 held, next is also 29: a whole zone is
// left blank.
void ZoneNext(ZonedLine& line) {
  int col = static_cast<int>(line.size) + 1;
  int next = ((col - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  // A zone that would not fit completely starts a new line instead, which also keeps the fill
  // below inside the line's buffer.
  if (next + kZoneWidth - 1 > kPrinterColumns) {
    EmitLine(line);
    return;
  }
  const size_t to = static_cast<size_t>(next - 1);
  std::memset(line.text.data() + line.size, ' ', to - line.size);
  line.size = to;
}

void ZoneEnd(ZonedLine& line) { EmitLine(line); }

// Bypasses the characters gathered by ZoneItem. A line still being built has to be ended first, or
// it comes out after this one.
void ZoneWholeLine(ZonedLine& line, std::string_view text) {
  if (!line.block) {
    PrintJobLine(line.job, text);
    return;
  }
  line.block->append(text).append("\r\n");
  ++line.blockLines;
}

void ZoneBlockOut(ZonedLine& line) {
  if (!line.block || line.blockLines == 0) return;
  // Text written into the job's own buffer is already in place, so only its line count is
  // reported.
  if (line.blockInJob) {
    PrintJobLinesAdded(line.job, line.blockLines);
  } else {
    PrintJobLines(line.job, *line.block, line.blockLines);
    line.block->clear();
  }
  line.blockLines = 0;
}

// Lines go directly into the job's buffer when it offers one, otherwise into `own`, which must
// then outlive the line's use of it.
void ZoneIntoJob(ZonedLine& line, std::string& own) {
  line.block = PrintJobOpenBlock(line.job);
  line.blockInJob = line.block != nullptr;
  if (!line.blockInJob) line.block = &own;
}

bool KeyCheckDue(Console& c, KeyWatch& watch) {
  // A waiting key is reported at once and does not advance the call count, on which ListedUnseen
  // bases its forecast.
  if (!KeyBufferEmpty(c)) return true;
  // Even the clock is looked at only now and then: a walk calls this for every record.
  if (++watch.calls % kPollEveryCalls != 0) return false;
  if (!c.clock.virtualTime) {
    double now = ClockSeconds(c.clock);
    // A negative lastPoll means no poll has happened yet, so the first one is not held back by the
    // interval.
    if (watch.lastPoll >= 0 && now - watch.lastPoll < kPollSeconds) return false;
    watch.lastPoll = now;
  }
  return true;
}

// True when the items still to come are sure to scroll this one out of the band before the
// keyboard may be looked at again. With calls at 9, due is 10 and up to 54 later checks pass
// without a look; at 2 rows each they cover a band of up to 108 rows.
bool ListedUnseen(const Console& c, const KeyWatch& watch, const ZonedText& pending, int left,
                  int leastRows) {
  // The checks after this item's own until the one that may look: none with keys waiting.
  const int due = (watch.calls + 1) % kPollEveryCalls;
  const int later = !KeyBufferEmpty(c) || due == 0 ? 0 : std::min(kPollEveryCalls - due, left);
  const ScrollBand band = CurrentScrollBand(c);
  const int height = band.bottom - band.top + 1, row = CursorAt(c).row;
  if (leastRows < 1 || static_cast<long long>(later) * leastRows < height) return false;
  if (pending.col != 1 || row < band.top || row > band.bottom) return false;
  return pending.text.empty() ? CursorAt(c).col == 1 && row == band.bottom
                              : pending.breaks >= band.bottom - row;
}

int TypedMeanwhile(Console& c, KeyWatch& watch) {
  return KeyCheckDue(c, watch) ? InkeyCode(c) : 0;
}

// Returns 0 both when nothing was typed and when the key's code lies outside 1 to 255, so callers
// compare only with capital letters.
int TypedLetter(Console& c, KeyWatch& watch) {
  int k = TypedMeanwhile(c, watch);
  return k > 0 && k < 256 ? Upper(k) : 0;
}

int WaitLetter(Console& c) {
  int k = WaitKeyOrClick(c);
  return k > 0 && k < 256 ? Upper(k) : 0;
}

std::string TotalsLine(const ReportTotals& t) {
  return " TOTALS:  Invoices " + FormatNumber("$#######.##", t.invoices) + "   Earnings " +
         FormatNumber("$#######.##", t.earnings) + "   Bal. Due " +
         FormatNumber("$#######.##", t.balance);
}

std::string SalesTaxLine(const ReportTotals& t) {
  return " SALES TAX COLLECTED: " + FormatNumber("$#####.##", t.salesTax) +
         "    NET EARNINGS: " + FormatNumber("$#######.##", t.earnings - t.salesTax);
}

// The figure lines' templates, read once: a report formats four figures for every record.
void AppendAmountLine(std::string& out, const InvoiceFigures& f) {
  static const NumberTemplate invoices("Invoice Amount: $######.##"),
      collected("  Amount Collected: $######.##");
  AppendFormatNumber(out, invoices, f.invoices);
  AppendFormatNumber(out, collected, f.collected);
}

void AppendBalanceLine(std::string& out, const InvoiceFigures& f) {
  static const NumberTemplate balance("Bal. Due $######.##"),
      salesTax("    Sales Tax collected: $####.##");
  AppendFormatNumber(out, balance, f.balance);
  AppendFormatNumber(out, salesTax, f.salesTax);
}

std::string AmountLine(const InvoiceFigures& f) {
  std::string line;
  line.reserve(64);
  AppendAmountLine(line, f);
  return line;
}

std::string BalanceLine(const InvoiceFigures& f) {
  std::string line;
  line.reserve(64);
  AppendBalanceLine(line, f);
  return line;
}

// Like ZoneWholeLine, this leaves the gathered characters alone. With a block, the figures are
// formatted straight into it, without temporary strings.
void ZoneFigureLines(ZonedLine& line, const InvoiceFigures& f) {
  if (!line.block) {
    PrintJobLine(line.job, AmountLine(f));
    PrintJobLine(line.job, BalanceLine(f));
    return;
  }
  AppendAmountLine(*line.block, f);
  line.block->append("\r\n");
  AppendBalanceLine(*line.block, f);
  line.block->append("\r\n");
  line.blockLines += 2;
}

std::string CountLine(int count, const std::string& verb, bool aborted) {
  return NumberItem(count) + " records were " + verb +
         (aborted ? " Then routine was aborted..." : "");
}

// Writes directly to the job, so a block the caller still holds must go out through ZoneBlockOut
// beforehand to stay ahead of the totals.
void PrintReportEnd(PrintJob& job, const ReportTotals& t, bool calculateOnly, bool aborted) {
  PrintJobLine(job, CountLine(t.records, calculateOnly ? "calculated." : "printed. ", aborted));
  PrintJobLine(job, TotalsLine(t) + "    ");
  PrintJobLine(job, SalesTaxLine(t) + "    ");
  PrintJobFormFeed(job);
}

namespace {
void ShowFailure(Console& c, const std::string& what, const std::string& error) {
  PlayEffect(c, 1);
  SetColour(c, kWhite, kBlack);
  ResetScrollBand(c);
  ClearScreen(c);
  ShowCentred(c, what, kBlackOnWhite, 11);
  ShowCentred(c, error.substr(0, kScreenCols), kBrightWhiteOnBlack, 13);
  PressAnyKey(c);
}
}  // namespace

void ShowPrintFailure(Console& c, const std::string& error) {
  PrintResult failed;
  failed.error = error;
  ShowPrintResult(c, failed);
}

void ShowReadFailure(Console& c, const std::string& error) {
  ShowFailure(c, " The customer file could not be read. ", error);
}

void ShowSlotsAndFigures(Console& c, const CustomerRecord& rec, const InvoiceFigures& f) {
  ShowSlotsAndLines(c, rec, AmountLine(f), BalanceLine(f));
}

void ShowSlotsAndLines(Console& c, const CustomerRecord& rec, const std::string& amountLine,
                       const std::string& balanceLine) {
  ZonedText t;
  // Zones are counted from the cursor's present column, so the text lines up even when printing
  // does not begin at column 1.
  StartZonedText(t, CursorAt(c).col);
  AddSlotLines(t, rec);
  AddFigureLinesAndRule(t, amountLine, balanceLine);
  Print(c, t.text);
}

void AddSlotLines(ZonedText& t, const CustomerRecord& rec) {
  for (int s = 1; s <= 4; ++s) {
    for (int i = 1; i <= 4; ++i) {
      if (i > 1) ZonedNextZone(t);
      // Four rows of four fields, 21 to 36: row 3, item 2 gives 20 + 12 - 4 + 2 = 30.
      ZonedPrint(t, Field(rec, 20 + 4 * s - 4 + i));
    }
    ZonedNewLine(t);
  }
}

void AddFigureLinesAndRule(ZonedText& t, const std::string& amountLine,
                           const std::string& balanceLine) {
  ZonedPrint(t, amountLine);
  ZonedNewLine(t);
  ZonedPrint(t, balanceLine);
  ZonedNewLine(t);
  static const std::string rule(80, '-');
  ZonedPrint(t, rule);
  // If the 80 dashes have already brought the column back to 1, a line break here would add a
  // second blank row.
  if (t.col != 1) ZonedNewLine(t);
  ZonedNewLine(t);
}

namespace {
// Field n's bytes in the record the layouts are made from: 128 + n, a byte no builder's own
// text holds.
constexpr int kNameByteBase = 128;
}  // namespace

// Finds out where a builder puts each field by giving it a record whose field n consists only of
// the byte 128 + n. The builder must place fields without regard to their content: trimming or a
// choice made on a value would be frozen into the layout.
FieldLayout MakeFieldLayout(
    const std::function<void(const CustomerRecord&, std::string&, int&)>& build) {
  CustomerRecord named;
  for (int n = 1; n <= kCustomerFields; ++n)
    Field(named, n).assign(static_cast<size_t>(FieldWidth(n)), static_cast<char>(kNameByteBase + n));
  FieldLayout layout;
  build(named, layout.text, layout.lines);
  // Each run of a field's bytes, in order, is a copy of the field's next bytes.
  int taken[kCustomerFields + 1] = {};
  for (size_t at = 0; at < layout.text.size(); ++at) {
    const int n = static_cast<unsigned char>(layout.text[at]) - kNameByteBase;
    if (n < 1 || n > kCustomerFields) continue;
    // A field printed twice starts again at its first byte: for a width of 10, the eleventh byte
    // found maps to offset 0 of the field.
    const int from = FieldOffset(n) + taken[n]++ % FieldWidth(n);
    FieldLayout::Copy* last = layout.copies.empty() ? nullptr : &layout.copies.back();
    // A copy grows only while source and target both continue without a gap, so it may also span
    // neighbouring fields.
    if (last && last->to + last->size == at && last->from + last->size == from) {
      ++last->size;
    } else {
      layout.copies.push_back({static_cast<uint32_t>(at), static_cast<uint16_t>(from), 1});
    }
  }
  return layout;
}

namespace {
// n bytes copied in a few moves of fixed sizes (the first and the last of them may overlap):
// a field is at most a few dozen bytes, too short for a call to be worth its cost.
inline void CopyField(char* to, const char* from, size_t n) {
  if (n >= 16) {
    size_t i = 0;
    for (; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    // The tail is copied backwards from the end: for 20 bytes, the loop moves 0 to 15 and this
    // moves 4 to 19, never touching anything beyond n.
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}
}  // namespace

// `whole` is the record's bytes at the positions FieldOffset gives, and must not point into `out`,
// whose storage may move.
void AppendFilledLayout(const FieldLayout& layout, const char* whole, std::string& out) {
  const size_t base = out.size();
  out.append(layout.text);
  // Taken only after the append, which can reallocate the string.
  char* to = out.data() + base;
  for (const FieldLayout::Copy& copy : layout.copies)
    CopyField(to + copy.to, whole + copy.from, copy.size);
}

// Searches by length, so zero bytes do not end it. A field holding a line end would break a
// layout's fixed line count, which was made from a record without any.
bool HoldsLineEnd(const char* bytes, size_t size) {
  return std::memchr(bytes, '\r', size) != nullptr || std::memchr(bytes, '\n', size) != nullptr;
}
