#pragma once
#include <functional>
#include <string>

// The files and folders a packing source names, in the order they go into an archive.

struct SourceEntry {
  std::string name;  // inside the archive: "photos/a.jpg", a folder "photos/sub/"
  std::string path;  // on disk
  bool isFolder = false;
};

enum class SourceWalkResult { Done, NotFound, Unlistable, Stopped };

// What becomes of a symbolic link to a file met inside a folder.
enum class FileLinks { kFollow, kSkip };

// A file gives one entry under its last name. A folder gives its contents (not itself) under
// its own name: a subfolder its folder entry and then its contents, depth first, the names of a
// folder in byte order. With patterns, a last component holding "*" or "?" that names nothing
// is matched in its folder and its matches come without a prefix. Links to files are packed as
// the files (with kSkip passed over, so that nothing outside the folder is packed); links to
// folders, devices and pipes are passed over. Stops when visit answers false; Unlistable names
// the folder that could not be read in failedPath.
SourceWalkResult WalkSource(const std::string& source, bool patterns,
                            const std::function<bool(const SourceEntry&)>& visit,
                            std::string& failedPath, FileLinks fileLinks = FileLinks::kFollow);
