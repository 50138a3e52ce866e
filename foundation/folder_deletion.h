#pragma once
#include <string>
#include <vector>

// Deleting folders, limited to the component's own working folders.
//
// A path is deleted only when it lies in (or is) one of the allowed roots and is none of the
// protected folders, after its parent folders are resolved; symbolic links are removed as links
// and never followed, and a root that is itself a link allows nothing. Refused paths are left as they are, as are "", "/", "." and "..".

// Deletes the folder's files and subfolders recursively, then the folder itself. True when
// it is gone afterwards.
bool DeleteTree(const char* path);
// Deletes every file (and link) directly inside the folder; subfolders and their content stay.
void DeleteFilesInFolder(const char* path);

struct DeletionSafety {
  std::vector<std::string> allowedRoots;
  std::vector<std::string> protectedFolders;
};
// The default: the "Quillnote" folders under the temp and internet-cache folders, and "/",
// $HOME, /usr, /etc, /tmp and $TMPDIR protected.
DeletionSafety DefaultDeletionSafety();
// Replaces the rule's folders (for tests); ResetDeletionSafety puts back the default.
void SetDeletionSafety(DeletionSafety safety);
void ResetDeletionSafety();
// The copy of the path that may be deleted, or empty when the rule refuses it.
std::string CheckDeletablePath(const char* path);
