#include "foundation/folder_deletion.h"

#include <mutex>
#include <optional>
#include <string_view>

#include "platform/system/file_system.h"
#include "platform/system/known_folders.h"

namespace {

std::mutex safetyMutex;
std::optional<DeletionSafety> injected;

DeletionSafety CurrentSafety() {
  std::lock_guard<std::mutex> lock(safetyMutex);
  return injected ? *injected : DefaultDeletionSafety();
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// "a/b/" -> "a/b"; "/" stays.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The real folder of the parent plus the last part as given, so that a link in the last place
// is judged (and removed) as the link itself.
std::string ResolveParent(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return {};
  std::string realParent = RealPath(parent);
  if (realParent.empty()) return {};
  return (realParent == "/" ? "" : realParent) + "/" + last;
}

// A folder named by the rule: resolved when it exists, else as written.
std::string RuleFolder(const std::string& folder) {
  std::string plain = WithoutTrailingSlashes(folder);
  std::string real = RealPath(plain);
  return real.empty() ? plain : real;
}

// An allowed root, resolved; empty when the root itself is a symbolic link, which would carry
// deletion to wherever it points (someone else may have made it in a shared temp folder).
std::string AllowedRoot(const std::string& root) {
  FileStatus status;
  if (GetLinkStatus(WithoutTrailingSlashes(root), status) && status.isSymlink) return {};
  return RuleFolder(root);
}

bool IsWithin(const std::string& path, const std::string& root) {
  if (root.empty() || root == "/") return false;  // a root of "/" would allow everything
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

void DeleteTreeAt(const std::string& path);

void DeleteEntries(const std::string& folder, bool subfoldersToo) {
  std::vector<DirectoryEntry> entries;
  if (!ListDirectory(folder, entries)) return;
  for (const DirectoryEntry& e : entries) {
    std::string child = folder + "/" + e.name;
    if (e.isDirectory) {
      if (subfoldersToo) DeleteTreeAt(child);
    } else {
      DeleteFile(child);  // files and links alike; a link's target is never touched
    }
  }
}

// path has passed the rule; everything below it lies inside it. A link goes as a link; a plain
// file is not a tree and stays.
void DeleteTreeAt(const std::string& path) {
  FileStatus status;
  if (!GetLinkStatus(path, status)) return;
  if (status.isSymlink) {
    DeleteFile(path);
  } else if (status.isDirectory) {
    DeleteEntries(path, true);
    RemoveDirectory(path);
  }
}

}  // namespace

DeletionSafety DefaultDeletionSafety() {
  DeletionSafety safety;
  safety.allowedRoots.push_back(GetTempFolder() + "/Quillnote");
  std::string cache = GetInternetCacheFolder();
  if (!cache.empty()) safety.allowedRoots.push_back(cache + "/Quillnote");
  safety.protectedFolders = {"/", "/usr", "/etc", "/tmp", GetTempFolder()};
  std::string home = GetHomeFolder();
  if (!home.empty()) safety.protectedFolders.push_back(home);
  return safety;
}

void SetDeletionSafety(DeletionSafety safety) {
  std::lock_guard<std::mutex> lock(safetyMutex);
  injected = std::move(safety);
}

void ResetDeletionSafety() {
  std::lock_guard<std::mutex> lock(safetyMutex);
  injected.reset();
}

std::string CheckDeletablePath(const char* path) {
  if (!path) return {};
  std::string copy = Trimmed(path);
  if (copy.empty() || copy == "." || copy == ".." || copy == "./" || copy == "../") return {};
  copy = WithoutTrailingSlashes(copy);
  if (copy == "/") return {};
  std::string resolved = ResolveParent(copy);
  if (resolved.empty()) return {};
  DeletionSafety safety = CurrentSafety();
  for (const std::string& folder : safety.protectedFolders) {
    std::string plain = WithoutTrailingSlashes(folder);
    if (folder.empty() || resolved == plain || resolved == RuleFolder(folder)) return {};
  }
  for (const std::string& root : safety.allowedRoots)
    if (!root.empty() && IsWithin(resolved, AllowedRoot(root))) return resolved;
  return {};
}

bool DeleteTree(const char* path) {
  std::string target = CheckDeletablePath(path);
  if (target.empty()) return false;
  DeleteTreeAt(target);
  FileStatus status;
  return !GetLinkStatus(target, status);
}

void DeleteFilesInFolder(const char* path) {
  std::string target = CheckDeletablePath(path);
  if (target.empty()) return;
  FileStatus status;
  if (!GetLinkStatus(target, status) || !status.isDirectory) return;
  DeleteEntries(target, false);
}
