#pragma once
#include "platform/cstring.h"

// The target of a shortcut: for a symbolic link, the path it resolves to (every link along the way
// followed); for any other file, and whenever the link cannot be resolved, the path itself.
void ResolveShortcut(const char* path, CString& out);
