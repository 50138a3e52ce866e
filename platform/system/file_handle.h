#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Open files and folders as descriptors, closed with their object. Paths and names are UTF-8
// bytes. Reads and writes carry on after interruptions and short transfers.

// Which file an open handle is, to recognise one file under two names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // A regular file (a link to one is followed); folders, devices and pipes are refused.
  static FileHandle OpenForReading(const std::string& path);
  // For writing, created when missing (mode 0666 before the umask); existing bytes stay unless
  // truncate is set. A folder is refused.
  static FileHandle OpenForWriting(const std::string& path, bool truncate);

  bool IsValid() const { return fd_ >= 0; }
  // Up to size bytes from the current position, fewer only at the end of the file; -1 on error.
  std::int64_t Read(void* buffer, std::size_t size);
  // Exactly size bytes at offset; false at the end of the file or on error.
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const;
  bool Write(const void* bytes, std::size_t size);
  bool WriteAt(std::uint64_t offset, const void* bytes, std::size_t size);
  bool Seek(std::uint64_t position);
  bool Truncate(std::uint64_t size);
  // -1 when unknown.
  std::int64_t Size() const;
  // The last write time in seconds since 1970 (UTC); 0 when unknown.
  std::int64_t ModifiedTime() const;
  FileIdentity Identity() const;
  // Sets the last access and last write times to seconds since 1970 (UTC).
  bool SetTimes(std::int64_t seconds);
  // True when every byte written reached the file.
  bool Close();

 private:
  friend class FolderHandle;
  explicit FileHandle(int fd) : fd_(fd) {}
  // The descriptor (opened non-blocking) as a blocking handle when it is a regular file; else
  // it is closed and the handle invalid.
  static FileHandle RegularOnly(int fd);
  int fd_ = -1;
};

enum class EntryKind { Missing, File, Folder, Link, Other };

// A folder whose children are opened by name, never through a symbolic link that is there.
class FolderHandle {
 public:
  FolderHandle() = default;
  ~FolderHandle();
  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  // The folder the caller names (a link there is followed: the caller chose it).
  static FolderHandle Open(const std::string& path);

  bool IsValid() const { return fd_ >= 0; }
  // The child folder; with create, made first when missing (mode 0777 before the umask).
  // Invalid when the name is a link, a file, or cannot be made.
  FolderHandle OpenChild(const std::string& name, bool create) const;
  // What the name is, a link reported as the link itself.
  EntryKind KindOf(const std::string& name) const;
  // The entry's last write time (a link's own) in seconds since 1970 (UTC); 0 when unknown.
  std::int64_t ModifiedTimeOf(const std::string& name) const;
  // The regular file of that name for reading; invalid for a link, a folder or anything else.
  FileHandle OpenFileForReading(const std::string& name) const;
  // A new file of that name for writing; invalid when anything of that name exists.
  FileHandle CreateNewFile(const std::string& name) const;
  // Renames within this folder; an existing file of the new name is replaced.
  bool Rename(const std::string& from, const std::string& to) const;
  bool DeleteFile(const std::string& name) const;
  bool RemoveFolder(const std::string& name) const;
  // The names of the entries, without "." and ".."; false when the folder cannot be read.
  bool ListNames(std::vector<std::string>& names) const;
  FileIdentity Identity() const;
  // Owned by the effective user, and writable by no one else (neither group nor others).
  bool IsPrivate() const;

 private:
  explicit FolderHandle(int fd) : fd_(fd) {}
  int fd_ = -1;
};
