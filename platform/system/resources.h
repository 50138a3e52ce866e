#pragma once
#include "platform/system/resource_table.h"
#include "platform/windows_types.h"

// The component's own resources (the table compiled in from resources/).
using HRSRC = const ResourceEntry*;

constexpr int RT_BITMAP = 2;
constexpr int RT_ICON = 3;
constexpr int RT_HTML = 23;

// Null when the module has no resource of that name and type. Names compare without ASCII case.
HRSRC FindResource(const char* name, int type);
DWORD SizeofResource(HRSRC resource);
// The resource's bytes (followed by a zero byte the size does not count); null for null.
const char* LoadResource(HRSRC resource);
