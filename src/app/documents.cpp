// quillon invoice / statement / ageing: the documents a customer pays from, as text or PDF.
#include "app/documents.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/csvio.h"
#include "app/settingsfiles.h"
#include "console/cp437.h"
#include "console/csv.h"
#include "console/format.h"
#include "customers/store/custdb.h"
#include "customers/store/record.h"
#include "invoicing/store/customer_invoice.h"
#include "invoicing/store/groupfile.h"
#include "invoicing/store/invoice.h"
#include "print/pdf.h"
#include "print/pdf_pages.h"
#include "receivables/store/account_documents.h"
#include "receivables/store/ageing.h"
#include "receivables/store/statements.h"

namespace {
// Blank lines that DocumentPrinterBytes puts at the head of each page.
constexpr int kTopMargin = 3;
// Document lines on a page, the top margin not counted: a full page is 3 + 60 = 63 line ends.
constexpr int kLinesPerPage = 60;

std::vector<std::string> CompanyHeader() {
  std::vector<std::string> values;
  // Whatever a failed read left in values is dropped, so a document has the header as read or none
  // at all.
  if (!ReadSettingsValues("cohead.dta", values)) values.clear();
  return values;
}

std::string ClosingRemark() {
  std::vector<std::string> values;
  return ReadSettingsValues("closing.dat", values) && !values.empty() ? values.front() : "";
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
}

bool EndsWithPdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  // Through unsigned char because tolower is undefined for negative values, which a plain char
  // above 127 may have.
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".pdf";
}

// The customers as the statements see them: every record 1..top with its index entry made
// from the record itself (the index file is saved only at exit, so it may be out of date
// while the program is open), and the open slots in the batch form.
struct AccountsRead {
  std::vector<AccountAgeing> accounts;
  bool ok = true;
  std::string error;
};
AccountsRead ReadAccounts(const Clock& clock) {
  AccountsRead r;
  auto db = std::make_unique<CustomerDb>();
  // Without a readable top record the count comes from the record file's own length, held to
  // kMaxRecords.
  db->top = static_cast<int16_t>(
      ReadTopRecord(*db) ? db->top : std::min(WholeRecordsInFile(), kMaxRecords));
  RebuildIndexFromRecords(*db);
  if (db->readFault) {
    r.ok = false;
    r.error = db->readFault.path + ": " + db->readFault.reason;
    return r;
  }
  StatementSources src = CollectStatementSources(db->top, StatementForm::kBatch);
  if (!src.ok) {
    r.ok = false;
    r.error = src.error;
    return r;
  }
  // Ages are counted to the clock passed in, not to the system's time, so one clock gives one
  // result.
  r.accounts = CollectAccounts(db->index, db->top, src, DayNumber(DateText(clock)));
  return r;
}

// The words of a command: one value (the invoice number or account), -o FILE, and the options
// the command takes (--terms TEXT, --csv).
struct DocumentArgs {
  std::string value, out, terms;
  // termsGiven tells an empty --terms from none at all; only the latter lets QUILLON_TERMS in.
  bool termsGiven = false, csv = false;
};
// Options and the value may come in any order, and a repeated option keeps its last value. False
// comes with the message in usage.
bool ParseDocumentArgs(const std::string& command, const std::vector<std::string>& args,
                       DocumentArgs& d, std::string& usage) {
  const bool wantsValue = command != "ageing";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesTerms = command == "invoice";
    if (a == "-o" || a == "--output" || (takesTerms && a == "--terms")) {
      // The next word is taken whatever it looks like, so "-o --csv" names a file "--csv".
      if (i + 1 >= args.size()) return usage = "option '" + a + "' requires an argument", false;
      if (a == "--terms") {
        d.terms = args[++i];
        d.termsGiven = true;
      } else {
        d.out = args[++i];
      }
    } else if (a.rfind("--output=", 0) == 0) {
      d.out = a.substr(9);
    } else if (takesTerms && a.rfind("--terms=", 0) == 0) {
      d.terms = a.substr(8);
      d.termsGiven = true;
    } else if (command == "ageing" && a == "--csv") {
      d.csv = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      // A lone "-" gets past this test, but an account number typed with a minus is taken for an
      // option.
      return usage = "unrecognized option '" + a + "'", false;
    } else if (wantsValue && d.value.empty() && !a.empty()) {
      d.value = a;
    } else {
      // Reached by a second value, by an empty word, and by any plain word after ageing.
      return usage = command == "invoice"     ? "invoice takes one invoice number"
                     : command == "statement" ? "statement takes one account number"
                                              : "ageing takes no argument but its options",
             false;
    }
  }
  // Checked after the loop, as the value may follow the options; a missing number is an empty
  // value, which AllDigits refuses too.
  if (command == "invoice" && !AllDigits(d.value))
    return usage = "invoice takes an invoice number: quillon invoice NUMBER [-o FILE]", false;
  if (command == "statement" && (d.value.empty() || AccountValue(d.value) == 0))
    return usage = "statement takes an account number: quillon statement ACCOUNT [-o FILE]",
           false;
  if (d.csv && EndsWithPdf(d.out)) return usage = "--csv does not go with a PDF file", false;
  return true;
}

bool WriteDocument(const std::vector<std::string>& lines, bool csv, const std::string& out,
                   std::string& error) {
  // Comes before either way of writing, so neither a PDF nor a text can replace a data file. An
  // empty name or "-" means the output and is not tested.
  if (!out.empty() && out != "-" && IsDataFileName(out)) {
    error = out + " looks like a data file; the documents are written only to other files";
    return false;
  }
  // Only the PDF goes through the printer bytes with their margins and page breaks; the text form
  // runs on without pages.
  if (EndsWithPdf(out)) return RenderPdf(DocumentPrinterBytes(lines), kDefaultFormsLength, out, error);
  // AgeingDocument leaves the whole CSV in the first line. It skips DocumentText, which would
  // convert it from code page 437 and add a line end.
  const std::string text = csv ? (lines.empty() ? "" : lines.front()) : DocumentText(lines);
  if (WriteOutput(text, out)) return true;
  error = "cannot write " + (out.empty() || out == "-" ? std::string("the output") : out);
  return false;
}
}  // namespace

bool IsDocumentCommand(const std::string& command) {
  return command == "invoice" || command == "statement" || command == "ageing";
}

// A form feed goes before each page but the first, so none trails: 130 lines make pages of 60, 60
// and 10 with two form feeds, and exactly 60 make one page with none. No lines at all still give
// one page holding just the margin.
std::string DocumentPrinterBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  size_t i = 0;
  do {
    if (i > 0) bytes += '\f';
    for (int m = 0; m < kTopMargin; ++m) bytes += "\r\n";
    // end is worked out once, where the page starts; taken again in the condition it would move
    // along with i and the page would never fill.
    for (const size_t end = std::min(lines.size(), i + kLinesPerPage); i < end; ++i)
      bytes += lines[i] + "\r\n";
  } while (i < lines.size());
  return bytes;
}

std::string DocumentText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Utf8FromCp437(line) + "\n";
  return text;
}

// terms must already be in code page 437, like the lines it is printed among.
bool InvoiceDocument(const std::string& number, const std::string& terms,
                     std::vector<std::string>& lines, std::string& error) {
  // Nine digits fit any long; a longer text becomes 0 instead of overflowing atol. Leading zeros
  // count towards the nine.
  const long n = number.size() <= 9 ? std::atol(number.c_str()) : 0;
  Invoice inv;
  InvoiceReadResult read = n >= kFirstInvoiceNumber && n <= kLastInvoiceNumber
                               ? ReadInvoice(static_cast<int32_t>(n), inv)
                               : InvoiceReadResult{};
  if (!read.found()) {
    error = "no invoice " + number + " in the data folder";
    if (read.outcome == InvoiceReadOutcome::kDamaged) error = read.path + ": invoice " + number + " is damaged";
    return false;
  }
  const long recno = RoundToInteger(NumberValue(inv.recordText));
  CustomerRecord rec;
  std::string why;
  // The number comes from the invoice's own text, so it is held to the records the file really has
  // before one is read.
  if (recno < 1 || recno > std::min(WholeRecordsInFile(), kMaxRecords)) {
    error = "invoice " + number + " is filed under record " + Trim(inv.recordText) +
            ", which is not in " + kRecordFile;
    return false;
  }
  if (!ReadRecordInto(static_cast<int>(recno), rec, &why)) {
    error = why;
    return false;
  }
  if (IsVacantRecordBytes(PackRecord(rec))) {
    error = "invoice " + number + " is filed under record " + std::to_string(recno) +
            ", which holds no customer";
    return false;
  }
  CustomerInvoiceParts parts;
  parts.companyHeader = CompanyHeader();
  parts.closingRemark = ClosingRemark();
  parts.terms = terms;
  // A negative result means the terms give no number of days, and the due date stays unset.
  // Otherwise the days are counted from the invoice's date in header[0].
  if (int days = NetTermsDays(terms); days >= 0) parts.dueDate = DateAfterDays(inv.header[0], days);
  lines = CustomerInvoiceLines(inv, rec, parts);
  return true;
}

bool StatementDocument(const std::string& account, const Clock& clock,
                       std::vector<std::string>& lines, std::string& error) {
  AccountsRead r = ReadAccounts(clock);
  if (!r.ok) {
    error = r.error;
    return false;
  }
  const AccountAgeing* found = FindAccount(r.accounts, AccountValue(account));
  if (!found) {
    error = "no customer has the account number " + account;
    return false;
  }
  // found points to a const entry of r.accounts, so ReadAccountHead is given a copy.
  AccountAgeing a = *found;
  if (!ReadAccountHead(a, error)) return false;
  lines = AccountStatementLines(a, CompanyHeader(), DateText(clock));
  return true;
}

bool AgeingDocument(bool csv, const Clock& clock, std::vector<std::string>& lines,
                    std::string& error) {
  AccountsRead r = ReadAccounts(clock);
  if (!r.ok) {
    error = r.error;
    return false;
  }
  AgeingSummary summary = SummariseAgeing(r.accounts);
  if (csv) {
    std::string text;
    for (const CsvRow& row : AgeingSummaryCsv(summary)) text += CsvRowText(row);
    // One element holds every row; WriteDocument counts on that and writes only the first.
    lines = {text};
  } else {
    lines = AgeingSummaryLines(summary, CompanyHeader(), DateText(clock));
  }
  return true;
}

// Returns 2 for a wrong command line, with the message left in usage for the caller, 1 for a
// failure already reported on stderr, and 0 when the document is written.
int RunDocumentCommand(const std::string& command, const std::vector<std::string>& args,
                       std::string& usage, const Clock& clock) {
  DocumentArgs d;
  if (!ParseDocumentArgs(command, args, d, usage)) return 2;
  if (!d.termsGiven)
    if (const char* t = std::getenv("QUILLON_TERMS")) d.terms = t;
  std::vector<std::string> lines;
  std::string error;
  // The terms arrive as UTF-8 and are converted here because document lines stay in code page 437
  // until DocumentText turns them back.
  bool ok = command == "invoice"     ? InvoiceDocument(d.value, Cp437FromUtf8(d.terms), lines, error)
            : command == "statement" ? StatementDocument(d.value, clock, lines, error)
                                     : AgeingDocument(d.csv, clock, lines, error);
  // Nothing is written unless the whole document was made, so a failed lookup leaves an earlier
  // output file as it was.
  if (ok) ok = WriteDocument(lines, d.csv, d.out, error);
  if (!ok) {
    std::fprintf(stderr, "quillon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
