/*
 * Trims the cache folder by deleting its oldest files once there are too many or they take too
 * much room. CleanCache lists the folder, records each file's age and size, orders the records by
 * age and then applies one limit, testing the count before the size. Directories, and files whose
 * status or creation time cannot be read, are neither counted nor deleted.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/system/file_system.h"
#include "platform/system/file_times.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kUnitBytes = 1000;
constexpr std::size_t kMostFiles = 200;
constexpr std::size_t kFilesKept = 99;
constexpr std::int64_t kMostUnits = 5000;
constexpr std::int64_t kUnitsKept = 3000;  // the sum left is below this

struct CacheRecord {
  std::string path;
  std::int64_t ageDays = 0;
  std::int64_t units = 0;
};

}  // namespace

void CTarvoXEditorCtrl::CleanCache() {
  if (cacheFolder.IsEmpty()) return;
  std::vector<DirectoryEntry> entries;
  if (!ListDirectory(cacheFolder.str(), entries)) return;
  const std::int64_t now = GetCurrentTimeSeconds();
  std::vector<CacheRecord> records;
  std::int64_t units = 0;
  for (const DirectoryEntry& entry : entries) {
    if (entry.isDirectory) continue;
    CacheRecord record;
    record.path = cacheFolder.str() + "/" + entry.name;
    FileStatus status;
    std::int64_t made = 0;
    if (!GetLinkStatus(record.path, status) || !GetFileCreationTime(record.path, made)) continue;
    record.ageDays = (now - made) / kSecondsPerDay;
    // Whole units only: 2500 bytes count as 2 and 999 bytes as 0.
    record.units = static_cast<std::int64_t>(status.size) / kUnitBytes;
    units += record.units;
    records.push_back(std::move(record));
  }
  // Oldest first; of files of one age, the one listed last goes first.
  std::reverse(records.begin(), records.end());
  // Ages are whole days, so files can tie; a stable sort keeps the reversed order among them.
  std::stable_sort(records.begin(), records.end(),
                   [](const CacheRecord& a, const CacheRecord& b) { return a.ageDays > b.ageDays; });

  // Only one of the two rules runs.
  auto oldest = records.begin();
  if (records.size() > kMostFiles) {
    // With 201 files, left runs from 201 down to 100: 102 files go and 99 stay. Exactly 200 files
    // do not trigger this rule.
    for (std::size_t left = records.size(); left > kFilesKept; --left, ++oldest)
      DeleteFile(oldest->path);
  } else if (units > kMostUnits) {
    // With a sum of 5200 and old files of 1000 units each, three go and 2200 is left.
    for (; units >= kUnitsKept && oldest != records.end(); ++oldest) {
      DeleteFile(oldest->path);
      units -= oldest->units;
    }
  }
}
