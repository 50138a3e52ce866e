// Takes arbitrary bytes as the registry's store file and reads, enumerates and writes keys and
// values through it, as the control's settings do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/registry_helpers.h"
#include "platform/system/registry.h"

namespace {

// The process id keeps fuzzers running side by side off each other's file; an unset or empty
// TMPDIR falls back to /tmp.
std::string ScratchFile() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/qn-fuzz-registry-" + std::to_string(::getpid());
}

// Each value is read in two calls: the first passes no buffer and only asks for the size, the
// second fills a string of that size. A key that does not open or a name that is not found is
// passed over.
void ReadValues(HKEY root, const char* subKey) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (const char* name : {"", "Version", "Lang", "a"}) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) continue;
    std::string data(size, '\0');
    RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
  }
  RegCloseKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = ScratchFile();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the registry is pointed at it.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  SetRegistryStoreFile(path);
  // Three roots by four subkeys make 12 calls, each trying four value names. They come before the
  // writes below, so they meet the store as the input gave it.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT})
    for (const char* subKey : {"Software\\Quillnote", "a", "a\\b", ""}) ReadValues(root, subKey);
  char value[kRegStringBufferSize] = "Lang";
  RegGetOrSetString(value, "Software\\Quillnote\\Settings", "en", HKEY_CURRENT_USER);
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, "a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) == ERROR_SUCCESS) {
    const BYTE bytes[] = {1, 2, 3, 0};
    RegSetValueEx(key, "a", 0, REG_BINARY, bytes, sizeof bytes);
    RegCloseKey(key);
  }
  ::unlink(path.c_str());
  return 0;
}
