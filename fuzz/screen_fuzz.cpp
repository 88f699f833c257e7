// Screen image files (the start screen quillon.bsv, the help screens): loaded from bytes and
// from the file as start-up does; what loads saves and loads again the same.
#include "console/files.h"
#include "fuzz_support.h"
#include "app/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshDataFolder();
  std::string bytes = AsBytes(data, size);
  Console con;
  if (LoadScreenImage(con, std::vector<uint8_t>(bytes.begin(), bytes.end()))) {
    std::vector<uint8_t> image = ScreenImageBytes(con);
    Require(image.size() == 7 + static_cast<size_t>(kTextMemoryBytes),
            "a screen image is not 16 391 bytes");
    Console again;
    Require(LoadScreenImage(again, image) && TextMemoryOf(again) == TextMemoryOf(con),
            "a saved screen image does not load back the same");
  }
  PutFile("quillon.bsv", bytes);
  Console start;
  LoadStartScreen(start);
  Console file;
  LoadScreenImageFile(file, "quillon.bsv");
  return 0;
}
