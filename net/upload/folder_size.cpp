/*
 * Adds up the regular files under a folder through WalkSource and compares the total with a byte
 * limit, so that too large a folder can be turned away before it is packed.
 */
#include "net/upload/folder_size.h"

#include <cstdint>
#include <string>

#include "net/archive/source_walk.h"
#include "net/soap/service_messages.h"
#include "platform/system/file_system.h"

int GetFolderSize(const ControlServices* control, const CString& folder, long long limit) {
  if (limit <= 0) return 1;
  if (folder.IsEmpty()) return 0;
  const auto bound = static_cast<std::uint64_t>(limit);
  std::uint64_t total = 0;
  std::string failed;
  const SourceWalkResult walked = WalkSource(
      folder.str(), false,
      [&](const SourceEntry& entry) {
        FileStatus status;
        if (!entry.isFolder && GetLinkStatus(entry.path, status)) total += status.size;
        // False ends the walk. With a limit of 100, files of 60 and 40 bytes pass; one byte more
        // stops it.
        return total <= bound;
      },
      failed, FileLinks::kSkip);
  if (walked == SourceWalkResult::Done && total <= bound) return 1;
  ShowServiceFailure(control, "Failed to upload file!",
                     ServiceText(control, "message-box/upload-exceeds-size-limit",
                                 "Exceed folder size."));
  return 0;
}
