// The working folders the constructor prepares: the download cache under the internet-cache
// folder (or the temp folder when that cannot be written), the temporary files under the temp
// folder, both in a "Quillnote" folder only the user may enter.
#include <cstdint>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/folder_deletion.h"
#include "foundation/services/process_values.h"
#include "platform/system/file_handle.h"
#include "platform/system/file_system.h"
#include "platform/system/file_times.h"
#include "platform/system/known_folders.h"

namespace {

constexpr const char* kProbeName = "_____test.abc";
// Files in the temp folder untouched this long belong to no live control: those of a control
// still running (its preview pages, pasted pictures, upload archives) are rewritten when used.
constexpr std::int64_t kStaleTempSeconds = 24 * 60 * 60;

// Whether a file can be made and written in the folder; the probe is deleted again.
bool IsWritableFolder(const std::string& folder) {
  if (folder.empty()) return false;
  FolderHandle handle = FolderHandle::Open(folder);
  if (!handle.IsValid()) return false;
  handle.DeleteFile(kProbeName);  // one a crash left behind
  FileHandle probe = handle.CreateNewFile(kProbeName);
  const bool written = probe.IsValid() && probe.Write("probe", 5) && probe.Close();
  handle.DeleteFile(kProbeName);
  return written;
}

// base + "/Quillnote", private to the user. A name that another user's folder or a link holds
// is not entered (its owner could swap the files in it): a new folder of this user's own beside
// it instead. Empty when neither can be made.
std::string MakeWorkingRoot(const std::string& base) {
  const std::string root = base + "/Quillnote";
  return CreateWorkingRoot(root.c_str()) ? root : CreateUniqueDirectory(root + "-");
}

// root + "/" + leaf; the folder's path.
std::string MakeWorkingFolder(const std::string& root, const char* leaf) {
  if (root.empty()) return std::string();
  const std::string folder = root + "/" + leaf;
  CreateDirectory(folder, 0700);
  return folder;
}

}  // namespace

void CTarvoXEditorCtrl::PrepareWorkingFolders() {
  programFilesFolder_ = ::GetProgramFilesFolder();
  // Temp always has a base: $TMPDIR, else /tmp, so nothing lands in the file system's root.
  const std::string tempBase = GetTempFolder();
  const std::string tempRoot = MakeWorkingRoot(tempBase);
  const std::string cacheRoot =
      IsWritableFolder(GetInternetCacheFolder()) ? MakeWorkingRoot(GetInternetCacheFolder()) : tempRoot;
  cacheFolder = MakeWorkingFolder(cacheRoot, "Cache");
  CleanCache();
  ProcessValues::tempFolder = MakeWorkingFolder(tempRoot, "Temp");
  // One root holds every path here; the path variables' drive is that root.
  systemDrive_.Empty();
}

void CTarvoXEditorCtrl::EmptyStaleTempFiles() {
  if (ProcessValues::tempFolder.IsEmpty()) return;
  DeleteFilesInFolderWrittenBefore(ProcessValues::tempFolder,
                                   GetCurrentTimeSeconds() - kStaleTempSeconds);
}
