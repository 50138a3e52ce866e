#include "platform/system/version.h"

// The numbers come from the project version of the build (CMakeLists.txt).
bool GetModuleFixedFileInfo(VS_FIXEDFILEINFO& info) {
  constexpr DWORD ms = (static_cast<DWORD>(QN_VERSION_MAJOR) << 16) | QN_VERSION_MINOR;
  constexpr DWORD ls = (static_cast<DWORD>(QN_VERSION_PATCH) << 16) | QN_VERSION_TWEAK;
  info.dwFileVersionMS = info.dwProductVersionMS = ms;
  info.dwFileVersionLS = info.dwProductVersionLS = ls;
  return true;
}
