#include "app/cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/check.h"
#include "app/csvio.h"
#include "app/demo.h"
#include "app/documents.h"
#include "console/datafolder.h"
#include "console/files.h"
#include "console/journal.h"

const char* const kVersionText = "Quillon 5.7";

namespace {
bool IsDataOption(const std::string& w) {
  return w == "--data" || w == "-d" || w.rfind("--data=", 0) == 0;
}

// The folder the --data option at words[i] names: after its "=", or the next word (i then
// moves on to it). False with cl.error when there is no next word.
bool DataOptionFolder(const std::vector<std::string>& words, size_t& i, CommandLine& cl,
                      std::string& named) {
  const std::string& w = words[i];
  if (w.rfind("--data=", 0) == 0) {
    named = w.substr(7);
    return true;
  }
  if (i + 1 >= words.size()) {
    cl.error = "option '" + w + "' requires an argument";
    return false;
  }
  named = words[++i];
  return true;
}

// The subcommand reads its own words, but the data folder may be named anywhere on the line,
// before or after the subcommand: after it, once and not empty.
bool TakeDataOptionAfterCommand(const std::vector<std::string>& words, size_t& i,
                                CommandLine& cl) {
  std::string named;
  if (!DataOptionFolder(words, i, cl, named)) return false;
  if (named.empty()) {
    cl.error = "option '--data' requires an argument";
    return false;
  }
  if (!cl.dataDir.empty()) {
    cl.error = cl.command + " takes one data folder";
    return false;
  }
  cl.dataDir = named;
  return true;
}

// A word before the subcommand: an option (until "--"), the /B switch, or the subcommand.
// False with cl.error when it is none of these.
bool TakeWordBeforeCommand(const std::vector<std::string>& words, size_t& i, bool& optionsEnded,
                           CommandLine& cl) {
  const std::string& w = words[i];
  if (!optionsEnded && w == "--") {
    optionsEnded = true;
  } else if (!optionsEnded && (w == "--help" || w == "-h")) {
    cl.help = true;
  } else if (!optionsEnded && IsDataOption(w)) {
    const bool joined = w.rfind("--data=", 0) == 0;
    if (!DataOptionFolder(words, i, cl, cl.dataDir)) return false;
    if (joined && cl.dataDir.empty()) {
      cl.error = "option '--data' requires an argument";
      return false;
    }
  } else if (!optionsEnded && (w == "--version" || w == "-V")) {
    cl.version = true;
  } else if (w == "/B" || w == "/b") {
    cl.switches += (cl.switches.empty() ? "" : " ") + w;
  } else if (!optionsEnded && w.size() > 1 && w[0] == '-') {
    cl.error = (w.rfind("--", 0) == 0 ? "unrecognized option '" : "invalid option '") + w + "'";
    return false;
  } else if (w == "export" || w == "import" || w == "demo" || w == "check" ||
             IsDocumentCommand(w)) {
    cl.command = w;
  } else {
    cl.error = "unknown command or argument '" + w + "'";
    return false;
  }
  return true;
}
}  // namespace

bool ParseCommandLine(const std::vector<std::string>& words, CommandLine& cl) {
  bool optionsEnded = false;
  bool subcommandEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // (check reads its own --data.)
    if (!cl.command.empty() && cl.command != "check" && !subcommandEnded && IsDataOption(w)) {
      if (!TakeDataOptionAfterCommand(words, i, cl)) return false;
      continue;
    }
    if (!cl.command.empty()) {
      if (w == "--") subcommandEnded = true;
      cl.args.push_back(w);
      continue;
    }
    if (!TakeWordBeforeCommand(words, i, optionsEnded, cl)) return false;
  }
  return true;
}

std::string UsageText() {
  return
      "Usage: quillon [OPTION]... [/B]\n"
      "  or:  quillon [OPTION]... export customers|invoices|stock|ledger [--month MMYY] [-o FILE]\n"
      "                             [--iso-dates]\n"
      "  or:  quillon [OPTION]... import customers|stock FILE.csv [--check] [--update]\n"
      "  or:  quillon [OPTION]... invoice NUMBER [--terms TEXT] [-o FILE]\n"
      "  or:  quillon [OPTION]... statement ACCOUNT [-o FILE]\n"
      "  or:  quillon [OPTION]... ageing [--csv] [-o FILE]\n"
      "  or:  quillon check [--data DIR]\n"
      "  or:  quillon demo DIR\n"
      "Quillon keeps a small business's customers, invoices, stock, payments, statements,\n"
      "ledger and mailing labels in an 80x25 terminal. Its files live in the data folder:\n"
      "the current folder unless --data names another.\n"
      "\n"
      "Options:\n"
      "  -d, --data DIR   use DIR as the data folder (before or after the command)\n"
      "  -h, --help       show this help and exit\n"
      "  -V, --version    show the version and exit\n"
      "  /B               monochrome menu colours\n"
      "\n"
      "Commands:\n"
      "  export WHAT      write CSV (UTF-8, a header row) to standard output or to -o FILE:\n"
      "                   customers, invoices (a row per line of each invoice), stock, or\n"
      "                   ledger (every month file, or only --month MMYY); nothing is written\n"
      "                   to the data files; --iso-dates gives dates as yyyy-mm-dd\n"
      "  import customers|stock FILE.csv\n"
      "                   add the customers (or stock items) of a CSV whose header names the\n"
      "                   fields: the export's own header or the usual names (Name, First\n"
      "                   name, Last name, Company, Address, City, State, Zip, Phone, ...;\n"
      "                   see the manual page); every value is checked first and every\n"
      "                   problem reported with its line, column and value, and nothing is\n"
      "                   imported while any remains; a stored ACCOUNT # (item number) is a\n"
      "                   problem unless --update, which replaces that one's fields;\n"
      "                   --check only reports what would be done\n"
      "  invoice NUMBER   the invoice a customer pays from: its lines and sums, every payment\n"
      "                   and debit posted on it and the balance due; --terms TEXT prints the\n"
      "                   terms (QUILLON_TERMS by default), and \"Net N\" adds a due date N days\n"
      "                   after the invoice date\n"
      "  statement ACCOUNT\n"
      "                   every open invoice of the account number with its ageing, the totals\n"
      "                   per ageing column and the amount due\n"
      "  ageing           a line per account with a balance in Current, Over 30, Over 60,\n"
      "                   Over 90 and Over 120 days, and their totals; --csv writes CSV\n"
      "                   invoice, statement and ageing write UTF-8 text to standard output\n"
      "                   or to -o FILE (a PDF when its name ends in .pdf); they only read\n"
      "                   the data files and may run while Quillon is open on the folder\n"
      "  check [--data DIR]\n"
      "                   read every data file, without the lock and writing nothing, and\n"
      "                   print a line for each place where they disagree (slot summaries\n"
      "                   and invoices, invoices in no slot or in two, sums, payments and\n"
      "                   the month files, torn records, a journal or temporaries left\n"
      "                   over), then their count; exit status 1 when there is any\n"
      "  demo DIR         make DIR a small demonstration business to try Quillon on\n"
      "\n"
      "Settings (environment):\n"
      "  QUILLON_PRINTER       where printing goes: a file (appended to), |command, or\n"
      "                        pdf:FOLDER (a PDF file a print job, the folder made when\n"
      "                        missing); default lpt1.prn; each job says where it went\n"
      "  QUILLON_PDF_FONT      the monospaced TrueType font of PDF output\n"
      "  QUILLON_COM1, QUILLON_COM2\n"
      "                        serial port devices of the modem dialer (/dev/ttyS0, /dev/ttyS1)\n"
      "  QUILLON_SOUND         off: no terminal bell, and the tunes take no time\n"
      "  QUILLON_DEFAULT_CODE  the editing security code while none is stored (736)\n"
      "  QUILLON_TERMS         the terms of quillon invoice when --terms is not given\n"
      "\n"
      "Exit status: 0 when all went well, 1 when a file could not be read or written, the\n"
      "data folder is in use, the invoice or account asked for is not there or check found\n"
      "disagreements, 2 for a command line that is not understood.\n";
}

namespace {
// A path the user typed, taken from the folder the program was started in (the data folder
// may be another).
std::string FromStartFolder(const std::string& origin, const std::string& path) {
  // Left as typed: an absolute path, the "-" of a standard stream, an empty word, and any path
  // when the start folder could not be read. Otherwise /home/a and out.csv give /home/a/out.csv.
  if (path.empty() || path == "-" || path[0] == '/' || origin.empty()) return path;
  return origin + "/" + path;
}

// The file names among the subcommand's words, made absolute before --data changes folder.
void AnchorFileNames(CommandLine& cl) {
  char buf[4096];
  std::string origin = getcwd(buf, sizeof buf) ? buf : "";
  for (size_t i = 0; i < cl.args.size(); ++i) {
    std::string& a = cl.args[i];
    if (cl.command == "export" || IsDocumentCommand(cl.command)) {
      if ((a == "-o" || a == "--output") && i + 1 < cl.args.size())
        cl.args[i + 1] = FromStartFolder(origin, cl.args[i + 1]), ++i;
      else if (a.rfind("--output=", 0) == 0)
        a = "--output=" + FromStartFolder(origin, a.substr(9));
    } else if (cl.command == "import" && i >= 1 && !a.empty() && a[0] != '-') {
      a = FromStartFolder(origin, a);
    }
  }
}

// One Quillon at a time on a data folder: two would each overwrite the other's records and
// counters. Nothing in the folder is touched when another holds it.
bool LockDataFolder(int* status) {
  long holder = 0;
  std::string why;
  if (TakeFolderLock(holder, why)) return true;
  char buf[4096];
  std::string folder = getcwd(buf, sizeof buf) ? buf : ".";
  std::fprintf(stderr, "quillon: %s: %s", folder.c_str(), why.c_str());
  // The process number is added only when the lock reported one.
  if (holder > 0) std::fprintf(stderr, " (process %ld)", holder);
  std::fprintf(stderr, "\n");
  *status = 1;
  return false;
}

// What a command printed must have reached its standard output: a full disk or a closed
// pipe behind it is a failure, said on the standard error.
int FinishOutput(int status) {
  errno = 0;
  bool failed = std::fflush(stdout) != 0;
  failed = std::ferror(stdout) != 0 || failed;
  if (!failed) return status;
  std::fprintf(stderr, "quillon: cannot write the standard output: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return 1;
}

// Returns the status 2, so that a caller can print the message and set its status in one
// expression.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "quillon: %s\nTry 'quillon --help' for more information.\n", what.c_str());
  return 2;
}
}  // namespace

namespace {
// What needs no data folder entered: the help, the version, the demonstration, and the
// check (which only reads and takes no lock, so it may run beside the screens). True with
// *status when the line asked for one of these.
bool RunWithoutDataFolder(const CommandLine& cl, int* status) {
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    *status = FinishOutput(0);
    return true;
  }
  if (cl.version) {
    std::printf("%s\n", kVersionText);
    *status = FinishOutput(0);
    return true;
  }
  if (cl.command == "demo") {
    if (!cl.dataDir.empty() || cl.args.size() != 1)
      return *status = UsageError("demo takes one folder: quillon demo DIR"), true;
    *status = RunDemoCommand(cl.args[0]);
    return true;
  }
  if (cl.command == "check") {
    std::string usage;
    *status = RunCheckCommand(cl.dataDir, cl.args, usage);
    if (!usage.empty()) *status = UsageError(usage);
    *status = FinishOutput(*status);
    return true;
  }
  return false;
}

// The data folder entered and held for the run. An export and the documents only read, and
// may run beside the screens; a journal left by a run that was cut off means the files may
// hold half a piece of work until the next start finishes it: they are not read then.
// Everything else takes the folder's lock. False with *status when the run cannot go on.
bool EnterDataFolder(CommandLine& cl, int* status) {
  AnchorFileNames(cl);
  if (!cl.dataDir.empty() && chdir(cl.dataDir.c_str()) != 0) {
    std::fprintf(stderr, "quillon: cannot use the data folder %s: %s\n", cl.dataDir.c_str(),
                 std::strerror(errno));
    *status = 1;
    return false;
  }
  if (cl.command != "export" && !IsDocumentCommand(cl.command)) return LockDataFolder(status);
  if (FileSize(kJournalFile) < 0) return true;
  std::fprintf(stderr,
               "quillon: %s holds a piece of work that is not finished; start Quillon on "
               "the data folder to finish it, then %s again\n",
               kJournalFile, cl.command.c_str());
  *status = 1;
  return false;
}

// A document, an export or an import, and the status it ends with: 2 for words it does not
// understand, 1 when what it printed did not reach the standard output.
int RunSubcommand(const CommandLine& cl) {
  std::string usage;
  int status = IsDocumentCommand(cl.command) ? RunDocumentCommand(cl.command, cl.args, usage)
               : cl.command == "export"      ? RunExportCommand(cl.args, usage)
                                             : RunImportCommand(cl.args, usage);
  if (!usage.empty()) status = UsageError(usage);
  if (status == 0) status = FinishOutput(status);
  return status;
}
}  // namespace

// 1. the words parsed; 2. what needs no data folder; 3. the data folder entered and held;
// 4. the subcommand, or else the screens.
bool HandleCommandLine(int argc, char** argv, std::string* switches, int* status) {
  std::vector<std::string> words(argv + 1, argv + argc);
  CommandLine cl;
  if (!ParseCommandLine(words, cl)) {
    *status = UsageError(cl.error);
    return true;
  }
  if (RunWithoutDataFolder(cl, status)) return true;
  if (!EnterDataFolder(cl, status)) return true;
  if (!cl.command.empty()) {
    *status = RunSubcommand(cl);
    return true;
  }
  *switches = cl.switches;
  return false;
}
