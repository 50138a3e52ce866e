#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Deleting folders, limited to the component's own working folders.
//
// A path is deleted only when it lies in (or is) one of the allowed roots and is none of the
// protected folders, after its parent folders are resolved; symbolic links are removed as links
// and never followed. A root allows nothing when it is itself a link, or when another user owns
// it or anyone but its owner may write to it. Refused paths are left as they are, as are "",
// "/", "." and "..". The deletion walks by folder descriptors: each folder is opened by name in
// the one above it without following a link, so a folder swapped for a link during the walk
// leads it nowhere else.

// Deletes the folder's files and subfolders recursively, then the folder itself. True when
// it is gone afterwards.
bool DeleteTree(const char* path);
// Deletes every file (and link) directly inside the folder; subfolders and their content stay.
void DeleteFilesInFolder(const char* path);
// The same for the files last written before the time (seconds since 1970): those a live
// control of this or another process may still use are left.
void DeleteFilesInFolderWrittenBefore(const char* path, std::int64_t before);

// Makes a working root private to the user (mode 0700) when it does not exist yet, so another
// local user cannot make it first. True when it is then a root the rule accepts.
bool CreateWorkingRoot(const char* path);

struct DeletionSafety {
  std::vector<std::string> allowedRoots;
  std::vector<std::string> protectedFolders;
  // For tests: called with a folder's name (empty for the one the caller named) once its
  // entries are read, before any of them is deleted.
  std::function<void(const std::string& name)> afterListing;
};
// The default: the "Quillnote" folders under the temp and internet-cache folders, and "/",
// $HOME, /usr, /etc, /tmp and $TMPDIR protected.
DeletionSafety DefaultDeletionSafety();
// Replaces the rule's folders (for tests); ResetDeletionSafety puts back the default.
void SetDeletionSafety(DeletionSafety safety);
void ResetDeletionSafety();
// The copy of the path that may be deleted, or empty when the rule refuses it.
std::string CheckDeletablePath(const char* path);
