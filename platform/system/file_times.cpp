/*
 * Finds when a file was created, falling back to its last write time where no birth time is
 * recorded. A replacement source, copied under the mutex and called outside it, answers instead
 * when set.
 */
#include "platform/system/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <utility>

namespace {

std::mutex sourceMutex;
FileCreationTimeSource creationSource;

}  // namespace

bool GetFileCreationTime(const std::string& path, std::int64_t& seconds) {
  FileCreationTimeSource source;
  {
    std::lock_guard<std::mutex> lock(sourceMutex);
    source = creationSource;
  }
  if (source) return source(path, seconds);
  struct statx info {};
  // Both times are requested at once so the fallback needs no second call; a link reports its own.
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0)
    return false;
  // A birth time of 0 is one the file system never recorded.
  const bool born = (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec > 0;
  seconds = born ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
  return true;
}

void SetFileCreationTimeSource(FileCreationTimeSource source) {
  std::lock_guard<std::mutex> lock(sourceMutex);
  creationSource = std::move(source);
}

std::int64_t GetCurrentTimeSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
