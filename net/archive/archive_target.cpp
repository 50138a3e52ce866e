/*
 * Handles the target side of unpacking. An entry is written under a temporary name in its final
 * folder, then renamed into place, or queued while commits are deferred. OpenTarget comes first;
 * each file then goes through CreateOutputFile, WriteOutput and either KeepOutputFile or
 * RemoveOutputFile. CommitPending or DiscardPending ends a deferred run. The byte count, the last
 * opened folder and the queue are shared by all entries of one Archive.
 */
#include <random>
#include <vector>
#include <string_view>
#include <utility>

#include "foundation/file_helpers.h"
#include "net/archive/archive.h"

namespace {

// "a/b/c" -> ("a/b", "c"); "c" -> ("", "c").
std::pair<std::string, std::string> SplitEntryPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

constexpr std::size_t kCopyPiece = 256 * 1024;

// A link, a folder or a device where a file is to go is left alone.
bool MayReplace(EntryKind kind) { return kind == EntryKind::Missing || kind == EntryKind::File; }

}  // namespace

FileHandle Archive::OpenArchive(const char* archive) {
  FileHandle file = FileHandle::OpenForReading(archive ? archive : "");
  if (!file.IsValid()) status_.Fail(kArchiveCannotOpen, archive);
  return file;
}

bool Archive::OpenTarget(const char* target) {
  std::string folder = target && *target ? target : ".";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The result is not looked at, since the open below decides whether the folder can be used.
  CreateDirectoryPath(folder.c_str(), 0);
  target_ = FolderHandle::Open(folder);
  if (!target_.IsValid()) status_.Fail(kArchiveCannotCreateFile, folder);
  return target_.IsValid();
}

// The folder at a path of checked components below the target, each opened without following
// a link; with create, missing ones are made (and remembered while commits are deferred).
std::shared_ptr<FolderHandle> Archive::OpenFolderPath(const std::string& folderPath,
                                                      bool create) {
  if (lastFolder_ && folderPath == lastFolderPath_) return lastFolder_;
  // A separate handle to the target itself, so that stepping down the path leaves target_ open. An
  // empty folderPath skips the loop and yields this handle.
  FolderHandle folder = target_.OpenChild(".", false);
  std::size_t start = 0;
  while (folder.IsValid() && start < folderPath.size()) {
    std::size_t end = folderPath.find('/', start);
    if (end == std::string::npos) end = folderPath.size();
    std::string name = folderPath.substr(start, end - start);
    // Checked before OpenChild creates the folder, as afterwards a new one looks like an old one.
    // For "a/b" this records "a" and then "a/b", parents first, which DiscardPending relies on.
    if (create && deferring_ && folder.KindOf(name) == EntryKind::Missing)
      madeFolders_.push_back(folderPath.substr(0, end));
    folder = folder.OpenChild(name, create);
    start = end + 1;
  }
  if (!folder.IsValid()) return nullptr;
  lastFolderPath_ = folderPath;
  lastFolder_ = std::make_shared<FolderHandle>(std::move(folder));
  return lastFolder_;
}

bool Archive::CreateEntryFolders(const std::string& path) {
  std::string folderPath = !path.empty() && path.back() == '/'
                               ? path.substr(0, path.size() - 1)
                               : SplitEntryPath(path).first;
  if (OpenFolderPath(folderPath, true)) return true;
  status_.Fail(kArchiveCannotCreateFile, path);
  return false;
}

std::optional<Archive::OutputFile> Archive::CreateOutputFile(const std::string& path) {
  auto [folderPath, name] = SplitEntryPath(path);
  OutputFile output;
  output.path = path;
  output.folder = OpenFolderPath(folderPath, true);
  // Refuses early, before any data is written; the check is repeated at the rename because the
  // place may have changed by then.
  if (output.folder && MayReplace(output.folder->KindOf(name))) {
    // Seeded once per thread. The counter restarts in each Archive, so the random part is what
    // keeps the names of two operations in the same folder apart.
    static thread_local std::minstd_rand random{std::random_device{}()};
    // Each attempt takes a fresh name, so a name already in use costs one try and not the entry.
    for (int attempt = 0; attempt < 8 && !output.file.IsValid(); ++attempt) {
      output.tempName = ".qn-partial-" + std::to_string(++tempCounter_) + "-" +
                        std::to_string(random());
      output.file = output.folder->CreateNewFile(output.tempName);
    }
  }
  if (output.file.IsValid()) return output;
  status_.Fail(kArchiveCannotCreateFile, path);
  return std::nullopt;
}

bool Archive::CheckClaim(std::uint64_t size, const std::string& path) {
  // Adding size to written_ could wrap around, so it is subtracted from the limit after the first
  // test has ruled out a negative result. With a limit of 100 and 70 written, 30 more pass and 31
  // fail.
  if (size <= limit_ && written_ <= limit_ - size) return true;
  status_.Fail(kArchiveOverLimit, limit_, path);
  return false;
}

bool Archive::WriteOutput(OutputFile& output, const void* bytes, std::size_t size) {
  if (!CheckClaim(size, output.path)) return false;
  // Counted before the write and not given back when the file is removed later, so failed entries
  // also use up the limit.
  written_ += size;
  if (output.file.Write(bytes, size)) return true;
  status_.Fail(kArchiveCannotCreateFile, output.path);
  return false;
}

bool Archive::KeepOutputFile(OutputFile& output, std::int64_t modifiedTime) {
  if (modifiedTime > 0) output.file.SetTimes(modifiedTime);
  // Closed before the rename, so a failure reported only on closing still keeps the file out of
  // its place.
  bool ok = output.file.Close();
  if (ok && deferring_) {
    // Two entries with the same path both stay queued. They are committed in order, so the later
    // one replaces the earlier, and pendingNames_ already points to the later one.
    pending_.push_back({output.path, output.tempName});
    pendingNames_[output.path] = output.tempName;
    return true;
  }
  std::string name = SplitEntryPath(output.path).second;
  ok = ok && MayReplace(output.folder->KindOf(name)) && output.folder->Rename(output.tempName, name);
  if (ok) return true;
  // Only the temporary file goes; a file already at the final name stays as it was.
  output.folder->DeleteFile(output.tempName);
  status_.Fail(kArchiveCannotCreateFile, output.path);
  return false;
}

void Archive::RemoveOutputFile(OutputFile& output) {
  output.file.Close();
  output.folder->DeleteFile(output.tempName);
}

bool Archive::CopyExtracted(const std::string& from, OutputFile& output) {
  auto [folderPath, name] = SplitEntryPath(from);
  // While commits are deferred, a file extracted earlier exists only under its temporary name, so
  // that name is looked up first.
  auto pending = pendingNames_.find(from);
  std::shared_ptr<FolderHandle> folder = OpenFolderPath(folderPath, false);
  FileHandle source;
  if (folder)
    source = folder->OpenFileForReading(pending != pendingNames_.end() ? pending->second : name);
  if (!source.IsValid()) {
    status_.Fail(kArchiveCannotOpenSource, from);
    return false;
  }
  std::vector<unsigned char> buffer(kCopyPiece);
  for (;;) {
    std::int64_t n = source.Read(buffer.data(), buffer.size());
    if (n < 0) {
      status_.Fail(kArchiveCannotOpenSource, from);
      return false;
    }
    if (n == 0) return true;
    // Copies go through WriteOutput, so many links to one large file count in full against the
    // limit.
    if (!WriteOutput(output, buffer.data(), static_cast<std::size_t>(n))) return false;
  }
}

// Renames the queued files in order. After the first failure the remaining temporary files are
// deleted instead, while files already renamed stay in place.
bool Archive::CommitPending() {
  bool ok = true;
  for (const PendingFile& file : pending_) {
    auto [folderPath, name] = SplitEntryPath(file.path);
    std::shared_ptr<FolderHandle> folder = OpenFolderPath(folderPath, false);
    if (ok && folder && MayReplace(folder->KindOf(name)) && folder->Rename(file.tempName, name))
      continue;
    if (folder) folder->DeleteFile(file.tempName);
    if (ok) status_.Fail(kArchiveCannotCreateFile, file.path);
    ok = false;
  }
  pending_.clear();
  pendingNames_.clear();
  madeFolders_.clear();
  deferring_ = false;
  return ok;
}

// Deletes the temporary files first, so that the folders made for them can be empty when they are
// removed.
void Archive::DiscardPending() {
  for (const PendingFile& file : pending_) {
    auto [folderPath, name] = SplitEntryPath(file.path);
    if (auto folder = OpenFolderPath(folderPath, false)) folder->DeleteFile(file.tempName);
  }
  // Backwards, so that "a/b" goes before "a".
  for (auto made = madeFolders_.rbegin(); made != madeFolders_.rend(); ++made) {
    lastFolder_.reset();  // it may be a folder removed here
    auto [parentPath, name] = SplitEntryPath(*made);
    if (auto parent = OpenFolderPath(parentPath, false)) parent->RemoveFolder(name);
  }
  lastFolder_.reset();
  pending_.clear();
  pendingNames_.clear();
  madeFolders_.clear();
  deferring_ = false;
}
