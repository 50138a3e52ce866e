#pragma once
#include "platform/windows_types.h"

// The fixed part of the component's version resource: the project version, major and minor in
// the high and low words of the first double word, build and revision in the second.
struct VS_FIXEDFILEINFO {
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
};

// False when the module has no version resource.
bool GetModuleFixedFileInfo(VS_FIXEDFILEINFO& info);
