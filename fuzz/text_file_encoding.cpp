// Reads arbitrary bytes as a text file, through the encoding detection (marks, UTF-8,
// Windows-1252), and checks that what comes out is UTF-16 without a zero unit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/file_helpers.h"
#include "platform/bstr.h"

namespace {

std::string ScratchFile() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/qn-fuzz-text-" + std::to_string(::getpid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = ScratchFile();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  BSTR text = nullptr;
  if (ReadTextFileToBstr(path.c_str(), text)) {
    for (const char16_t* p = text; *p; ++p) (void)p;
    SysFreeString(text);
  }
  ::unlink(path.c_str());
  return 0;
}
