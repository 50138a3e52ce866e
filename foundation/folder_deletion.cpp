#include "foundation/folder_deletion.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/system/file_handle.h"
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
// deletion to wherever it points (someone else may have made it in a shared temp folder), or
// when someone else owns it or may write to it. A root not made yet has nothing to delete.
std::string AllowedRoot(const std::string& root) {
  std::string plain = WithoutTrailingSlashes(root);
  FileStatus status;
  if (!GetLinkStatus(plain, status)) return RuleFolder(root);
  if (status.isSymlink || !FolderHandle::Open(plain).IsPrivate()) return {};
  return RuleFolder(root);
}

bool IsWithin(const std::string& path, const std::string& root) {
  if (root.empty() || root == "/") return false;  // a root of "/" would allow everything
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// A path that passed the rule: the folder holding its last part, reached from the root's own
// folder through no link, and the last part's name.
struct Place {
  FolderHandle parent;
  std::string name;
};

std::optional<Place> Locate(const std::string& root, const std::string& path) {
  std::size_t slash = root.rfind('/');
  Place place{FolderHandle::Open(slash == 0 ? "/" : root.substr(0, slash)), root.substr(slash + 1)};
  if (!place.parent.IsValid()) return std::nullopt;
  for (std::size_t from = root.size() + 1; from <= path.size();) {
    // The root is checked again on the descriptor, which no later rename can change.
    FolderHandle next = place.parent.OpenChild(place.name, false);
    if (!next.IsValid() || (from == root.size() + 1 && !next.IsPrivate())) return std::nullopt;
    std::size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    place = {std::move(next), path.substr(from, end - from)};
    from = end + 1;
  }
  if (path == root) {
    FolderHandle self = place.parent.OpenChild(place.name, false);
    if (!self.IsValid() || !self.IsPrivate()) return std::nullopt;
  }
  return place;
}

// Deletes what the folder holds: files, links (never followed) and other entries (those last
// written before writtenBefore, when it is set), and with subfoldersToo every subfolder with its
// content. A loop that keeps one folder open: it goes
// down by name without following links, and back up through "..", checked to be the folder it
// came from, so a folder moved or swapped for a link meanwhile takes the walk nowhere else.
// False when the walk had to stop.
bool EmptyFolder(FolderHandle folder, bool subfoldersToo,
                 const std::function<void(const std::string&)>& afterListing,
                 std::int64_t writtenBefore = 0) {
  struct Level {
    std::string name;  // in the folder above
    FileIdentity identity;
    std::vector<std::string> entries;
    std::size_t next = 0;
  };
  std::vector<Level> levels(1);
  levels[0].identity = folder.Identity();
  if (!folder.ListNames(levels[0].entries)) return false;
  if (afterListing) afterListing(std::string());
  while (true) {
    Level& level = levels.back();
    if (level.next < level.entries.size()) {
      std::string name = level.entries[level.next++];
      EntryKind kind = folder.KindOf(name);
      if (kind != EntryKind::Folder) {
        if (kind != EntryKind::Missing &&
            (writtenBefore == 0 || folder.ModifiedTimeOf(name) < writtenBefore))
          folder.DeleteFile(name);
        continue;
      }
      if (!subfoldersToo) continue;
      FolderHandle child = folder.OpenChild(name, false);
      Level below{name, child.Identity(), {}, 0};
      if (!child.IsValid() || !child.ListNames(below.entries)) continue;
      folder = std::move(child);
      levels.push_back(std::move(below));
      if (afterListing) afterListing(name);
      continue;
    }
    if (levels.size() == 1) return true;
    std::string done = std::move(level.name);
    levels.pop_back();
    FolderHandle up = folder.OpenChild("..", false);
    if (!up.IsValid() || !(up.Identity() == levels.back().identity)) return false;
    folder = std::move(up);
    folder.RemoveFolder(done);
  }
}

// The path and root have passed the rule. A link goes as a link; a plain file is not a tree and
// stays.
void DeleteTreeAt(const std::string& root, const std::string& path,
                  const std::function<void(const std::string&)>& afterListing) {
  std::optional<Place> place = Locate(root, path);
  if (!place) return;
  EntryKind kind = place->parent.KindOf(place->name);
  if (kind == EntryKind::Link) {
    place->parent.DeleteFile(place->name);
  } else if (kind == EntryKind::Folder &&
             EmptyFolder(place->parent.OpenChild(place->name, false), true, afterListing)) {
    place->parent.RemoveFolder(place->name);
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

namespace {

struct Deletable {
  std::string root;
  std::string path;
};

std::optional<Deletable> Check(const char* path) {
  if (!path) return std::nullopt;
  std::string copy = Trimmed(path);
  if (copy.empty() || copy == "." || copy == ".." || copy == "./" || copy == "../")
    return std::nullopt;
  copy = WithoutTrailingSlashes(copy);
  if (copy == "/") return std::nullopt;
  std::string resolved = ResolveParent(copy);
  if (resolved.empty()) return std::nullopt;
  DeletionSafety safety = CurrentSafety();
  for (const std::string& folder : safety.protectedFolders) {
    std::string plain = WithoutTrailingSlashes(folder);
    if (folder.empty() || resolved == plain || resolved == RuleFolder(folder)) return std::nullopt;
  }
  for (const std::string& root : safety.allowedRoots) {
    std::string allowed = root.empty() ? std::string() : AllowedRoot(root);
    if (IsWithin(resolved, allowed)) return Deletable{allowed, resolved};
  }
  return std::nullopt;
}

}  // namespace

std::string CheckDeletablePath(const char* path) {
  std::optional<Deletable> deletable = Check(path);
  return deletable ? deletable->path : std::string();
}

bool DeleteTree(const char* path) {
  std::optional<Deletable> target = Check(path);
  if (!target) return false;
  DeleteTreeAt(target->root, target->path, CurrentSafety().afterListing);
  FileStatus status;
  return !GetLinkStatus(target->path, status);
}

void DeleteFilesInFolderWrittenBefore(const char* path, std::int64_t before) {
  std::optional<Deletable> target = Check(path);
  if (!target) return;
  std::optional<Place> place = Locate(target->root, target->path);
  if (!place || place->parent.KindOf(place->name) != EntryKind::Folder) return;
  EmptyFolder(place->parent.OpenChild(place->name, false), false, CurrentSafety().afterListing,
              before);
}

void DeleteFilesInFolder(const char* path) { DeleteFilesInFolderWrittenBefore(path, 0); }

bool CreateWorkingRoot(const char* path) {
  if (!path || !*path) return false;
  std::string plain = WithoutTrailingSlashes(path);
  CreateDirectory(plain, 0700);
  FileStatus status;
  return GetLinkStatus(plain, status) && status.isDirectory && !status.isSymlink &&
         FolderHandle::Open(plain).IsPrivate();
}
