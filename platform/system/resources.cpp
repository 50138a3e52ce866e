/*
 * Finds built-in resources by walking the table up to its null name; handles point into that
 * table, so nothing needs freeing.
 */
#include "platform/system/resources.h"

#include "platform/text_encoding.h"

HRSRC FindResource(const char* name, int type) {
  if (!name) return nullptr;
  // The first match wins.
  for (const ResourceEntry* e = kResourceTable; e->name; ++e)
    if (e->type == type && AsciiEqualsNoCase(e->name, name)) return e;
  return nullptr;
}

DWORD SizeofResource(HRSRC resource) {
  return resource ? static_cast<DWORD>(resource->size) : 0;
}

const char* LoadResource(HRSRC resource) { return resource ? resource->data : nullptr; }
