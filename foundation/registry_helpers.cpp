#include "foundation/registry_helpers.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Copies at most 199 bytes and the zero, cutting before a split UTF-8 sequence.
void CopyOut(const std::string& text, char* out) {
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(kRegStringBufferSize - 1));
  n = strnlen(text.data(), n);
  if (n < text.size()) {
    std::size_t cut = n;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    if (n - cut < 4) n = cut;
  }
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// The stored bytes of any type (a DWORD arrives as its four bytes); false when there is none.
bool ReadValue(HKEY root, const char* subKey, const std::string& name, std::string& data) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  bool ok = RegQueryValueEx(key, name.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
  if (ok) {
    data.assign(size, '\0');
    ok = RegQueryValueEx(key, name.c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS;
    data.resize(ok ? size : 0);
  }
  RegCloseKey(key);
  return ok;
}

}  // namespace

int RegGetOrSetString(char* nameAndValue, const char* subKey, const char* defaultValue, HKEY root) {
  if (!nameAndValue || !root) return 0;
  std::string name(nameAndValue, strnlen(nameAndValue, kRegStringBufferSize - 1));
  std::string data;
  if (ReadValue(root, subKey, name, data)) {
    CopyOut(data, nameAndValue);
    return 1;
  }
  if (!defaultValue) return 0;
  HKEY key = nullptr;
  if (RegCreateKeyEx(root, subKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(defaultValue),
                  static_cast<DWORD>(std::strlen(defaultValue)));
    RegCloseKey(key);
  }
  // The default is the answer even where the store cannot be written.
  CopyOut(defaultValue, nameAndValue);
  return 1;
}
