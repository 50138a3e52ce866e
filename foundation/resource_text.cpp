/*
 * Copies an embedded resource into a string buffer and formats the module's product version,
 * leaving the output alone when the data is missing.
 */
#include "foundation/resource_text.h"

#include "foundation/str_buf.h"
#include "platform/cstring.h"
#include "platform/system/resources.h"
#include "platform/system/version.h"

int LoadResourceToString(const char* name, StrBuf& out, int type) {
  HRSRC resource = FindResource(name, type);
  const char* data = LoadResource(resource);
  DWORD size = SizeofResource(resource);
  if (!data || size == 0) return 0;
  out.AssignBytes(data, static_cast<int>(size));
  return 1;
}

bool GetModuleVersionString(CString& out) {
  VS_FIXEDFILEINFO info{};
  if (!GetModuleFixedFileInfo(info)) return false;
  // Each 32-bit half packs two numbers, the high word first: 0x00020005 prints as "2.5".
  out.Format("%d.%d.%d.%d", static_cast<int>(info.dwProductVersionMS >> 16),
             static_cast<int>(info.dwProductVersionMS & 0xFFFF),
             static_cast<int>(info.dwProductVersionLS >> 16),
             static_cast<int>(info.dwProductVersionLS & 0xFFFF));
  return true;
}
