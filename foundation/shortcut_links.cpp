/*
 * Stores the path itself first, so that each early return and an empty RealPath result leave it as
 * the answer.
 */
#include "foundation/shortcut_links.h"

#include "platform/system/file_system.h"

void ResolveShortcut(const char* path, CString& out) {
  out = path;
  if (!path || !*path) return;
  FileStatus status;
  if (!GetLinkStatus(path, status) || !status.isSymlink) return;
  std::string target = RealPath(path);
  if (!target.empty()) out = CString(target);
}
