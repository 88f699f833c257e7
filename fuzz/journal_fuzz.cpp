// quillon.jnl as start-up meets it, beside a small set of the books' files. The reader never
// fails loudly; the units it proves whole name only the books' files and encode back to the
// bytes they came from; a refused journal is left as it was and nothing is written; any other
// is gone afterwards, and no file but the books' files appears in the folder.
#include <dirent.h>

#include <set>
#include <string>

#include "console/files.h"
#include "console/journal.h"
#include "fuzz_support.h"

namespace {
// Every name in the folder and in invoice/, as "name" and "invoice/name".
std::set<std::string> Names() {
  std::set<std::string> names;
  for (const std::string folder : {".", "invoice"}) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) continue;
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      names.insert(folder == "." ? n : folder + "/" + n);
    }
    ::closedir(d);
  }
  return names;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = AsBytes(data, size);
  JournalReading rd = ReadJournalBytes(bytes);
  Require(rd.provenBytes <= bytes.size(), "the proven part is longer than the journal");
  if (rd.ours) {
    std::string again = rd.provenBytes > 0 ? JournalHeaderBytes() : "";
    bool relabelled = false;
    for (const JournalUnitRecord& u : rd.units) {
      for (const JournalEntry& e : u.entries)
        Require(IsJournalPath(e.path), "a proven unit names a file outside the books");
      again += JournalUnitBytes(u);
      relabelled = relabelled || u.label.find('?') != std::string::npos;
    }
    Require(relabelled || again == bytes.substr(0, rd.provenBytes),
            "the proven units do not encode back to their bytes");
    Require(rd.units.empty() || rd.provenBytes > JournalHeaderBytes().size(),
            "units proven beyond the proven bytes");
  }

  FreshDataFolder();
  PutFile("record.dta", std::string(768, ' '));
  PutFile("toprec.dta", "\"1\"\"100001\"\r\n");
  PutFile("Memopad.pad", "notes\r\n");
  PutFile(kJournalFile, bytes);
  const std::set<std::string> before = Names();
  JournalRecovery r = RecoverJournal();
  Require(r.found, "the journal was not found");
  Require(!r.notice.empty() || rd.units.empty(), "units were completed without a notice");
  std::string left;
  const bool there = ReadWholeFile(kJournalFile, left);
  if (r.refused) {
    Require(there && left == bytes, "a refused journal was changed");
    Require(Names() == before, "a refused journal changed the folder");
    std::string records;
    Require(ReadWholeFile("record.dta", records) && records == std::string(768, ' '),
            "a refused journal changed record.dta");
  } else {
    Require(!there, "the journal is left after it was completed");
    for (const std::string& name : Names())
      Require(before.count(name) > 0 || IsJournalPath(name) || name == "invoice",
              "a file that is not one of the books appeared");
  }
  std::string memo;
  Require(ReadWholeFile("Memopad.pad", memo) && memo == "notes\r\n", "a file outside the books changed");
  return 0;
}
