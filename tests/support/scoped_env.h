// Sets or clears an environment variable for one test and puts back whatever was there before.
#pragma once
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    Save();
    setenv(name, value.c_str(), 1);
  }
  // Clears the variable.
  explicit ScopedEnv(const char* name) : name_(name) {
    Save();
    unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Save() {
    if (const char* old = std::getenv(name_)) old_ = old;
  }
  const char* name_;
  std::optional<std::string> old_;
};

// Clears every QUILLON_* variable the caller of the tests may have set, for as long as it
// lives, so that a test sees the program's own defaults unless it sets a variable itself.
class ClearedQuillonEnv {
 public:
  ClearedQuillonEnv() {
    for (char** e = environ; e && *e; ++e) {
      if (std::strncmp(*e, "QUILLON_", 8) != 0) continue;
      const char* eq = std::strchr(*e, '=');
      if (!eq) continue;
      saved_.emplace_back(std::string(*e, static_cast<size_t>(eq - *e)), std::string(eq + 1));
    }
    for (const auto& [name, value] : saved_) unsetenv(name.c_str());
  }
  ~ClearedQuillonEnv() {
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  ClearedQuillonEnv(const ClearedQuillonEnv&) = delete;
  ClearedQuillonEnv& operator=(const ClearedQuillonEnv&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};
