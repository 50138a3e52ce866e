/*
 * Holds the steps shared by packing: checking the paths, creating the archive file and walking the
 * source. Errors travel through status_, so the callbacks record their own failures there and the
 * helpers judge success by it.
 */
#include "net/archive/archive.h"
#include "net/archive/archive_output.h"
#include "net/archive/source_walk.h"
#include "platform/system/file_system.h"

namespace {

// The path with its folder resolved, also for a file that does not exist yet.
std::string FullPath(const std::string& path) {
  std::string real = RealPath(path);
  if (!real.empty()) return real;
  // Without a slash this is npos, and slash + 1 below wraps to 0, so the whole path is taken as
  // the file name.
  std::size_t slash = path.rfind('/');
  std::string folder = RealPath(slash == std::string::npos ? "." : path.substr(0, slash + 1));
  return folder.empty() ? path : folder + "/" + path.substr(slash + 1);
}

}  // namespace

// Tests for null and empty come first, because FullPath needs a real string. Comparing resolved
// paths also catches one file spelled in two ways.
bool Archive::CheckPackingPaths(const char* source, const char* archive) {
  if (!source || !*source) status_.Fail(kArchiveNoSource);
  else if (!archive || !*archive) status_.Fail(kArchiveCannotCreate);
  else if (FullPath(source) == FullPath(archive)) status_.Fail(kArchiveSameAsSource);
  return !status_.failed();
}

int Archive::WriteNewArchive(const char* archive,
                             const std::function<void(ArchiveOutput&, FileIdentity)>& write) {
  // Always made anew: nothing of an earlier archive of that name stays in it.
  DeleteFile(archive);
  FileHandle file = FileHandle::OpenForWriting(archive, true);
  if (!file.IsValid()) {
    status_.Fail(kArchiveCannotCreate);
    return 0;
  }
  ArchiveOutput out(file, 0);
  write(out, file.Identity());
  // Bytes may still sit in the buffer, so the flush must come before the close.
  if (!status_.failed() && !out.Flush()) status_.Fail(kArchiveCannotWrite);
  // Closes after a failure too, so the handle is released before the file is deleted.
  if (!file.Close()) status_.Fail(kArchiveCannotWrite);
  if (!status_.failed()) return 1;
  DeleteFile(archive);
  return 0;
}

bool Archive::WalkPackingSource(const std::string& source, bool patterns,
                                const std::function<bool(const SourceEntry&)>& visit) {
  std::string failedFolder;
  switch (WalkSource(source, patterns, visit, failedFolder, fileLinks_)) {
    case SourceWalkResult::NotFound:
      status_.Fail(kArchiveNoSource);
      break;
    case SourceWalkResult::Unlistable:
      status_.Fail(kArchiveCannotListFolder);
      break;
    // A failure recorded by visit itself needs no case here; the return below reports it.
    default:
      break;
  }
  return !status_.failed();
}
