#pragma once
#include <cstddef>

// One built-in resource, compiled in from resources/ (cmake/EmbedResources.cmake). The data is
// followed by a zero byte that the size does not count.
struct ResourceEntry {
  const char* name;
  int type;
  const char* data;
  std::size_t size;
};

// Ends with an entry whose name is null.
extern const ResourceEntry kResourceTable[];
