#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Files and folders over POSIX. Paths are UTF-8 bytes, joined with "/".

struct FileStatus {
  bool isDirectory = false;
  bool isSymlink = false;
  bool isRegular = false;
  std::uint64_t size = 0;
  std::int64_t modifiedTime = 0;  // seconds since 1970 (UTC)
  unsigned permissions = 0;       // the read, write and execute bits of owner, group, others
};

// stat: follows symbolic links. False when nothing is there.
bool GetFileStatus(const std::string& path, FileStatus& status);
// lstat: a symbolic link is reported as the link itself, never as its target.
bool GetLinkStatus(const std::string& path, FileStatus& status);

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;  // a real folder, not a link to one
  bool isSymlink = false;
};

// The entries of a folder without "." and ".."; false when it cannot be read.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

// The whole of a regular file as bytes; false when it cannot be opened or read, and for
// folders, devices and pipes.
bool ReadWholeFile(const std::string& path, std::string& bytes);
// The first maxBytes of a regular file (all of it when it is no longer) and its size in
// fileSize; false as for ReadWholeFile.
bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::uint64_t& fileSize);
// Writes through a temporary name and a rename, so a reader never sees half a file.
bool WriteWholeFileAtomic(const std::string& path, std::string_view bytes);

// A file written from start to end as it arrives: Create deletes the old file of that name and
// makes a new one (never following a link planted there). Discard deletes what was written; the
// destructor closes.
class FileWriter {
 public:
  FileWriter() = default;
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Create(const std::string& path);
  bool Write(std::string_view bytes);
  // False when the last bytes could not be written out.
  bool Close();
  void Discard();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

bool DeleteFile(const std::string& path);       // unlinks; a link goes, its target stays
// Copies the file's bytes to a new file of that name, replacing one that is there; false when it
// fails.
bool CopyFile(const std::string& from, const std::string& to);
// rename: a file of the new name is replaced in one step; false when from is not there.
bool RenameFile(const std::string& from, const std::string& to);
bool RemoveDirectory(const std::string& path);  // an empty folder only
// mode before the umask; false when it fails (also when it exists already).
bool CreateDirectory(const std::string& path, unsigned mode = 0777);
// A new folder named prefix and six random characters, only the user may enter (mkdtemp); its
// path, empty when none could be made.
std::string CreateUniqueDirectory(const std::string& prefix);

// The absolute path with every link and "." or ".." resolved; empty when it cannot be resolved.
std::string RealPath(const std::string& path);
