#pragma once
#include <cstdint>
#include <functional>
#include <string>

// When a file was made, in seconds since 1970 (UTC): its birth time where the file system keeps
// one, else the time it was last written. A link is asked about itself, never its target. False
// when nothing is there.
bool GetFileCreationTime(const std::string& path, std::int64_t& seconds);

// Tests say when files were made; a null source puts back the file system's times.
using FileCreationTimeSource = std::function<bool(const std::string& path, std::int64_t& seconds)>;
void SetFileCreationTimeSource(FileCreationTimeSource source);

// The current time in seconds since 1970 (UTC).
std::int64_t GetCurrentTimeSeconds();
