// For the commands that fill another folder through the stores, which work in the current one:
// the folder current when the guard is made is made current again when it goes, however the
// command ends.
#pragma once
#include <filesystem>
#include <system_error>

struct BackToFolder {
  std::filesystem::path to = std::filesystem::current_path();
  BackToFolder() = default;
  BackToFolder(const BackToFolder&) = delete;
  BackToFolder& operator=(const BackToFolder&) = delete;
  ~BackToFolder() {
    std::error_code e;
    std::filesystem::current_path(to, e);
  }
};
