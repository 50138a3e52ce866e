/*
 * Finds what a packing source names, be it a file, a folder or a pattern, and hands the entries to
 * visit in archive order. Folders are walked depth first over an explicit stack, so a deep tree
 * does not use up the call stack. A frame holds one folder's sorted listing and the index of its
 * next entry; a subfolder pushes a frame that is finished before its parent goes on. The source
 * decides the first frame, and one loop then serves folders and patterns alike.
 */
#include "net/archive/source_walk.h"

#include <fnmatch.h>

#include <algorithm>
#include <vector>

#include "net/archive/entry_names.h"
#include "platform/system/file_system.h"

namespace {

struct Frame {
  std::string path;
  // The folder's name inside the archive, without a closing "/"; empty for the matches of a
  // pattern, so that they stand under their bare names.
  std::string prefix;
  std::vector<DirectoryEntry> entries;
  std::size_t next = 0;
};

std::string Joined(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "/" + name;
}

bool ListSorted(const std::string& path, std::vector<DirectoryEntry>& entries) {
  if (!ListDirectory(path, entries)) return false;
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return true;
}

// What an entry is packed as: a folder, a file, or nothing.
enum class Kind { Folder, File, Skip };

Kind KindOf(const std::string& path, const DirectoryEntry& entry, FileLinks fileLinks) {
  if (entry.isDirectory) return Kind::Folder;  // a real folder, not a link to one
  FileStatus status;
  // An entry whose own status cannot be read is skipped too, since it cannot be told from a link.
  if (fileLinks == FileLinks::kSkip && (!GetLinkStatus(path, status) || status.isSymlink))
    return Kind::Skip;
  return GetFileStatus(path, status) && status.isRegular ? Kind::File : Kind::Skip;
}

}  // namespace

SourceWalkResult WalkSource(const std::string& source, bool patterns,
                            const std::function<bool(const SourceEntry&)>& visit,
                            std::string& failedPath, FileLinks fileLinks) {
  std::string path = source;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string pattern;
  std::vector<Frame> stack;
  FileStatus status;
  if (GetFileStatus(path, status)) {
    // A source named directly does not pass through KindOf, so fileLinks has no say over it.
    if (!status.isDirectory) {
      return visit({std::string(LastPathComponent(path)), path, false})
                 ? SourceWalkResult::Done
                 : SourceWalkResult::Stopped;
    }
    // The folder's own name; "." and the like are named by the folder they stand for.
    std::string name(LastPathComponent(path));
    if (name.empty() || name == "." || name == "..") name = LastPathComponent(RealPath(path));
    stack.push_back({path, name, {}, 0});
  } else {
    std::string_view last = LastPathComponent(path);
    if (!patterns || last.find_first_of("*?") == std::string_view::npos)
      return SourceWalkResult::NotFound;
    pattern = std::string(last);
    std::size_t folderLength = path.size() - last.size();
    stack.push_back({folderLength == 0 ? std::string(".") : path.substr(0, folderLength), "", {}, 0});
  }
  if (!ListSorted(stack.back().path, stack.back().entries)) {
    failedPath = stack.back().path;
    return SourceWalkResult::Unlistable;
  }
  if (!pattern.empty()) {
    auto& entries = stack.back().entries;
    // Folders can match as well and are then walked with their contents. Without flags, "*" also
    // matches a leading dot, so ".profile" is taken in.
    std::erase_if(entries, [&](const DirectoryEntry& e) {
      return ::fnmatch(pattern.c_str(), e.name.c_str(), 0) != 0;
    });
    if (entries.empty()) return SourceWalkResult::NotFound;
  }
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.entries.size()) {
      stack.pop_back();
      continue;
    }
    // The index moves on before the entry is handled, so the frame resumes with the following
    // entry once a pushed subfolder is done.
    const DirectoryEntry& entry = frame.entries[frame.next++];
    std::string childPath = frame.path + "/" + entry.name;
    std::string childName = Joined(frame.prefix, entry.name);
    switch (KindOf(childPath, entry, fileLinks)) {
      case Kind::Skip:
        break;
      case Kind::File:
        if (!visit({childName, childPath, false})) return SourceWalkResult::Stopped;
        break;
      case Kind::Folder: {
        if (!visit({childName + "/", childPath, true})) return SourceWalkResult::Stopped;
        Frame child{childPath, childName, {}, 0};
        // By now visit has been given the folder's entry and those before it, so a caller that
        // gets Unlistable may already have packed part of the tree.
        if (!ListSorted(childPath, child.entries)) {
          failedPath = childPath;
          return SourceWalkResult::Unlistable;
        }
        stack.push_back(std::move(child));  // frame is not used after this
        break;
      }
    }
  }
  return SourceWalkResult::Done;
}
