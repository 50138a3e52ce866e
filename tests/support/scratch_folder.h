#pragma once
#include <string>
#include <string_view>

// A fresh folder made by mkdtemp in the temp folder, removed with everything in it (links as
// links) when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(std::string_view relative) const;
  // Writes bytes to path()/relative, making the folders along the way.
  std::string Write(std::string_view relative, std::string_view bytes) const;
  std::string MakeFolder(std::string_view relative) const;

 private:
  std::string path_;
};
