/*
 * Gives a test its own folder and builds paths and files below it; the destructor deletes the
 * tree.
 */
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // A TMPDIR that is unset, empty or relative is passed over for /tmp.
  std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/qn-test-XXXXXX";
  // Resolving links here lets paths from this class match those a program reports after resolving
  // them.
  if (char* made = ::mkdtemp(pattern.data())) path_ = std::filesystem::canonical(made).string();
  EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // An empty path_ means no folder was made, so nothing is removed. Errors are swallowed because a
  // destructor must not throw.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::operator/(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

std::string ScratchFolder::Write(std::string_view relative, std::string_view bytes) const {
  std::string file = *this / relative;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string ScratchFolder::MakeFolder(std::string_view relative) const {
  std::string folder = *this / relative;
  std::filesystem::create_directories(folder);
  return folder;
}
