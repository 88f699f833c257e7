#include "print/printjob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "print/pdf.h"

namespace {
constexpr char kPdfPrefix[] = "pdf:";

bool IsCommand(const std::string& dest) { return !dest.empty() && dest[0] == '|'; }

bool IsPdf(const std::string& dest) { return dest.rfind(kPdfPrefix, 0) == 0; }

std::string PdfFolder(const std::string& dest) {
  std::string folder = dest.substr(sizeof kPdfPrefix - 1);
  return folder.empty() ? "." : folder;
}

// The file a pdf: job is rendered into: FOLDER/<what>-<stamp>.pdf, the name kept to letters,
// digits, "-", "_" and "." so that no job name can reach outside the folder. A second job of
// the same name in the same second gets "-2" (and so on) rather than replace the first.
std::string PdfPath(const std::string& dest, const std::string& what, const std::string& stamp) {
  std::string name;
  for (char ch : what) {
    bool keep = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                ch == '-' || ch == '_' || (ch == '.' && !name.empty());
    name += keep ? ch : '_';
  }
  if (name.empty()) name = "print";
  if (!stamp.empty()) name += "-" + stamp;
  std::string base = PdfFolder(dest) + "/" + name;
  std::string path = base + ".pdf";
  struct stat st{};
  for (int n = 2; ::lstat(path.c_str(), &st) == 0; ++n) path = base + "-" + std::to_string(n) + ".pdf";
  return path;
}

// yyyymmdd-hhmmss from the clock's mm-dd-yyyy and hh:mm:ss.
std::string JobStamp(const Clock& clock) {
  std::string date = DateText(clock), time = TimeText(clock);
  if (date.size() != 10 || time.size() != 8) return "";
  return date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2) + "-" + time.substr(0, 2) +
         time.substr(3, 2) + time.substr(6, 2);
}

void Fail(PrintJob& job, const std::string& why) {
  if (!job.failed) job.error = why;
  job.failed = true;
}

std::string ErrnoText(int err) { return std::strerror(err); }
}  // namespace

std::string PrinterDestination() {
  const char* p = std::getenv("QUILLON_PRINTER");
  return (p && *p) ? p : "lpt1.prn";
}

namespace {
bool Refuse(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
  return false;
}

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and any folders above it that are missing; false with the reason.
bool MakeFolders(const std::string& folder, std::string* reason) {
  struct stat st{};
  if (::stat(folder.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) ? true : Refuse(reason, folder + " is not a folder");
  std::string parent = FolderOf(folder);
  if (parent != folder && parent != "." && parent != "/" && !MakeFolders(parent, reason)) return false;
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    return Refuse(reason, "the folder " + folder + " cannot be made: " + ErrnoText(errno));
  return true;
}
}  // namespace

bool ProbePrinter(int printer, std::string* reason) {
  (void)printer;
  std::string dest = PrinterDestination();
  if (IsCommand(dest)) {
    // A print command is ready when the program it starts can be found.
    std::string cmd = dest.substr(1);
    size_t b = cmd.find_first_not_of(" \t");
    if (b == std::string::npos) return Refuse(reason, "QUILLON_PRINTER names no command after |");
    cmd = cmd.substr(b, cmd.find_first_of(" \t", b) - b);
    for (char ch : cmd)
      if (ch == '\'') return Refuse(reason, "the command name " + cmd + " holds a quote");
    std::string probe = "command -v '" + cmd + "' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return true;
    return Refuse(reason, "no command " + cmd + " is found");
  }
  if (IsPdf(dest)) {
    std::string folder = PdfFolder(dest);
    if (!MakeFolders(folder, reason)) return false;
    if (::access(folder.c_str(), W_OK) != 0) return Refuse(reason, folder + ": " + ErrnoText(errno));
    return true;
  }
  int fd = ::open(dest.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK, 0644);
  if (fd < 0) {
    int err = errno;
    struct stat st{};
    if (err == ENOENT && ::stat(FolderOf(dest).c_str(), &st) != 0)
      return Refuse(reason, dest + ": the folder " + FolderOf(dest) + " does not exist");
    return Refuse(reason, dest + ": " + ErrnoText(err));
  }
  ::close(fd);
  return true;
}

bool OpenPrintJob(PrintJob& job, const std::string& what, int formsLength, int laserFlag,
                  const Clock& clock) {
  job = PrintJob{};
  job.what = what;
  job.stamp = JobStamp(clock);
  job.formsLength = formsLength;
  job.laserFlag = laserFlag;
  job.destination = PrinterDestination();
  if (IsCommand(job.destination)) {
    job.kind = PrintDestinationKind::kCommand;
    std::signal(SIGPIPE, SIG_IGN);
    job.f = popen(job.destination.c_str() + 1, "w");
    if (!job.f) Fail(job, job.destination + ": " + ErrnoText(errno));
  } else if (IsPdf(job.destination)) {
    // The job's bytes are kept here and rendered at the close.
    job.kind = PrintDestinationKind::kPdf;
  } else {
    job.kind = PrintDestinationKind::kFile;
    job.f = std::fopen(job.destination.c_str(), "ab");
    if (!job.f) Fail(job, job.destination + ": " + ErrnoText(errno));
  }
  // A block's room at once, so that a long job does not grow it step by step.
  if (job.f) job.pending.reserve(kPrintBlock + 256);
  return !job.failed;
}

namespace {
// A job's bytes are handed to the file or the pipe in blocks of about kPrintBlock; the last of
// them at the close. Large blocks let the system take a long job in few, large pieces.

void WriteOut(PrintJob& job, std::string_view bytes) {
  if (job.f && std::fwrite(bytes.data(), 1, bytes.size(), job.f) != bytes.size())
    Fail(job, job.destination + ": " + ErrnoText(errno));
}

void HandOverPending(PrintJob& job) {
  if (job.pending.empty()) return;
  WriteOut(job, job.pending);
  job.pending.clear();
}

// The held lines, in gathered writes of up to kHeldPieces pieces (more than one when the
// destination takes part of a write at a time).
// The pieces, `bytes` in all, are changed where a write takes one of them in part.
bool WriteGathered(PrintJob& job, int fd, iovec* pieces, size_t count, size_t bytes) {
  size_t k = 0;
  while (k < count) {
    ssize_t took = ::writev(fd, pieces + k, static_cast<int>(count - k));
    if (took < 0 && errno == EINTR) continue;
    if (took <= 0) {
      Fail(job, job.destination + ": " + ErrnoText(took < 0 ? errno : EIO));
      return false;
    }
    if (static_cast<size_t>(took) == bytes) return true;  // all of it, as a file takes it
    bytes -= static_cast<size_t>(took);
    // Past the pieces taken whole, into the one taken in part.
    size_t left = static_cast<size_t>(took);
    for (; k < count && left >= pieces[k].iov_len; ++k) left -= pieces[k].iov_len;
    if (left > 0) {
      pieces[k].iov_base = static_cast<char*>(pieces[k].iov_base) + left;
      pieces[k].iov_len -= left;
    }
  }
  return true;
}

void HandOverHeld(PrintJob& job) {
  if (job.held.empty()) return;
  // Whatever went through the file's own buffer before goes first.
  if (job.f && std::fflush(job.f) != 0) {
    Fail(job, job.destination + ": " + ErrnoText(errno));
  } else if (job.f) {
    for (size_t from = 0; from < job.held.size(); from += kHeldPieces) {
      size_t count = std::min(kHeldPieces, job.held.size() - from), bytes = job.heldBytes;
      if (count < job.held.size()) {
        bytes = 0;
        for (size_t k = from; k < from + count; ++k) bytes += job.held[k].iov_len;
      }
      if (!WriteGathered(job, ::fileno(job.f), job.held.data() + from, count, bytes)) break;
    }
  }
  job.held.clear();
  job.heldBytes = 0;
}
// Bytes for a job that has no file or pipe to write to: a pdf: job collects them, a job whose
// destination is not open fails. False when they are for the file or pipe.
bool TakenWithoutFile(PrintJob& job, std::string_view bytes) {
  if (job.kind == PrintDestinationKind::kPdf) {
    job.collected.append(bytes);
    return true;
  }
  if (!job.f) {
    Fail(job, "the printer is not open");
    return true;
  }
  return false;
}
}  // namespace

void HandOverPrintJob(PrintJob& job) {
  HandOverHeld(job);
  HandOverPending(job);
  if (job.f && std::fflush(job.f) != 0) Fail(job, job.destination + ": " + ErrnoText(errno));
}

void PrintJobHeldLinesGenerally(PrintJob& job, std::string_view linesWithEnds, int count) {
  job.line += count;
  if (TakenWithoutFile(job, linesWithEnds) || linesWithEnds.empty()) return;
  HandOverPending(job);  // what was printed before goes first
  iovec* last = job.held.empty() ? nullptr : &job.held.back();
  if (last && static_cast<const char*>(last->iov_base) + last->iov_len == linesWithEnds.data())
    last->iov_len += linesWithEnds.size();
  else
    job.held.push_back(iovec{const_cast<char*>(linesWithEnds.data()), linesWithEnds.size()});
  job.heldBytes += linesWithEnds.size();
  if (job.heldBytes >= kPrintBlock || job.held.size() >= kHeldPieces) HandOverHeld(job);
}

std::string* PrintJobOpenBlock(PrintJob& job) {
  if (job.kind == PrintDestinationKind::kPdf) return &job.collected;
  if (!job.f) return nullptr;
  HandOverHeld(job);  // held lines printed before go first
  return &job.pending;
}

void PrintJobLinesAdded(PrintJob& job, int count) {
  job.line += count;
  if (job.kind != PrintDestinationKind::kPdf && job.pending.size() >= kPrintBlock)
    HandOverPending(job);
}

void PrintJobText(PrintJob& job, std::string_view bytes) {
  if (TakenWithoutFile(job, bytes)) return;
  HandOverHeld(job);  // held lines printed before go first
  if (bytes.size() >= kPrintBlock) {
    // A block of its own goes to the destination as it is, after what was waiting.
    HandOverPending(job);
    WriteOut(job, bytes);
    return;
  }
  job.pending.append(bytes);
  if (job.pending.size() >= kPrintBlock) HandOverPending(job);
}

void SendPageLengthCommand(PrintJob& job) { SendPageLengthCommand(job, job.formsLength); }

void SendPageLengthCommand(PrintJob& job, int pageLines) {
  // A byte of 0 would be the command's inch form and take the next byte as its length.
  if (job.laserFlag != 0 || job.formsLength < 2 || job.formsLength > 128) return;
  if (pageLines < 1 || pageLines > 255) return;
  const char cmd[3] = {'\x1b', 'C', static_cast<char>(pageLines)};
  PrintJobText(job, std::string_view(cmd, sizeof cmd));
}

void PrintJobLine(PrintJob& job, std::string_view text) {
  static constexpr std::string_view kLineEnd = "\r\n";
  ++job.line;
  if (job.kind == PrintDestinationKind::kPdf) {
    job.collected.append(text).append(kLineEnd);
    return;
  }
  if (!job.f || text.size() + kLineEnd.size() >= kPrintBlock) {
    PrintJobText(job, text);
    PrintJobText(job, kLineEnd);
    return;
  }
  // The line and its end go into the block together.
  HandOverHeld(job);  // held lines printed before go first
  job.pending.append(text).append(kLineEnd);
  if (job.pending.size() >= kPrintBlock) HandOverPending(job);
}

void PrintJobLines(PrintJob& job, std::string_view linesWithEnds, int count) {
  PrintJobText(job, linesWithEnds);
  job.line += count;
}

void PrintJobBlock(PrintJob& job, std::string_view text) {
  PrintJobText(job, text);
  // Only the lines after the last form feed are on the page now.
  size_t feed = text.rfind('\f');
  if (feed != std::string_view::npos) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\f', static_cast<size_t>(end - at)))))
      ++job.page, ++at;
    job.line = 0;
    text.remove_prefix(feed + 1);
  }
  // Each LF after a CR, in a loop the compiler can widen.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  int lines = 0;
  for (size_t i = 1; i < text.size(); ++i) lines += (p[i] == '\n') & (p[i - 1] == '\r');
  job.line += lines;
}

void PrintJobFormFeed(PrintJob& job) {
  PrintJobText(job, "\f");
  job.line = 0;
  ++job.page;
}

int LinesLeftOnPage(const PrintJob& job) { return job.formsLength - job.line; }

PrintResult ClosePrintJob(PrintJob& job) {
  PrintResult r;
  r.where = job.destination;
  switch (job.kind) {
    case PrintDestinationKind::kNone:
      Fail(job, "the printer is not open");
      break;
    case PrintDestinationKind::kPdf: {
      r.where = PdfPath(job.destination, job.what, job.stamp);
      r.pdf = true;
      std::string why;
      if (!job.failed && !RenderPdf(job.collected, job.formsLength, r.where, why)) Fail(job, why);
      job.collected.clear();
      break;
    }
    case PrintDestinationKind::kCommand:
      HandOverHeld(job);
      HandOverPending(job);
      if (job.f) {
        int rc = pclose(job.f);
        job.f = nullptr;
        if (rc == -1) {
          Fail(job, job.destination + ": " + ErrnoText(errno));
        } else if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
          Fail(job, job.destination + ": the print command failed (status " +
                        std::to_string(WIFEXITED(rc) ? WEXITSTATUS(rc) : rc) + ")");
        }
      }
      break;
    case PrintDestinationKind::kFile:
      // The notice names the file by its full path, wherever the program was started.
      if (char* full = ::realpath(job.destination.c_str(), nullptr)) {
        r.where = full;
        std::free(full);
      }
      HandOverHeld(job);
      HandOverPending(job);
      if (job.f) {
        if (std::fclose(job.f) != 0) Fail(job, job.destination + ": " + ErrnoText(errno));
        job.f = nullptr;
      }
      break;
  }
  job.pending.clear();
  job.held.clear();
  job.heldBytes = 0;
  job.kind = PrintDestinationKind::kNone;
  r.ok = !job.failed;
  r.error = job.error;
  return r;
}
