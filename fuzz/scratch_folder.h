#pragma once
// A folder of the fuzzers' own, made once by mkdtemp in the temp folder and removed with
// everything in it when the fuzzer exits.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class FuzzScratchFolder {
 public:
  FuzzScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/qn-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FuzzScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FuzzScratchFolder(const FuzzScratchFolder&) = delete;
  FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
