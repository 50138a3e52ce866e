// Reads arbitrary bytes as a zip, a tar and a gzip archive into a scratch folder, which is
// emptied after each input. Nothing may be written outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "net/archive/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFolder folder;
  const std::string& scratch = folder.path();
  std::string input = scratch + "/input";
  std::string target = scratch + "/target";
  {
    std::ofstream out(input, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Archive zip, tar, gzip;
  for (Archive* archive : {&zip, &tar, &gzip}) archive->SetExtractionLimit(8 << 20);
  zip.ExtractZip(input.c_str(), target.c_str());
  tar.ExtractTar(target.c_str(), input.c_str());
  gzip.ExtractGzip(input.c_str(), target.c_str());
  for (Archive* archive : {&zip, &tar, &gzip})
    if (archive->bytesWritten() > (8 << 20)) std::abort();
  // An entry that escaped its target would show up beside it.
  for (const auto& entry : std::filesystem::directory_iterator(scratch))
    if (entry.path() != input && entry.path() != target) std::abort();
  std::error_code ignored;
  std::filesystem::remove_all(target, ignored);
  return 0;
}
