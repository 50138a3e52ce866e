#pragma once
#include <optional>
#include <string>
#include <string_view>

// Names of archive entries.

// The name as a path inside the target, "\" read as "/" and empty and "." components dropped
// ("a/b/c" or, for a folder, "a/b/"); nothing when it could lead outside the target or cannot
// name a file: a component "..", a leading "/" or "\", a ":", a NUL or another control
// character, or no component left at all.
std::optional<std::string> ContainedEntryPath(std::string_view name);

// The text after the last "/", "\" or ":" of a path.
std::string_view LastPathComponent(std::string_view path);

// True when a byte of the name is not ASCII.
bool HasNonAsciiByte(std::string_view name);
