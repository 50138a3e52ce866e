/*
 * Wraps POSIX descriptors in move-only owners, one for files and one for folders, where -1 means
 * nothing is held. A folder handle works relative to its open descriptor, so its calls keep
 * reaching the same folder even after that folder is renamed. Files opened for reading, by path or
 * through a folder, pass one check that admits regular files only. Transfers loop until the size
 * asked for is done, and failures come back as return values, never as exceptions of their own.
 */
#include "platform/system/file_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Resets the caller's variable, so closing twice does nothing the second time and cannot hit a
// number the system has since given to another file.
void CloseDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool Stat(int fd, struct stat& st) { return fd >= 0 && ::fstat(fd, &st) == 0; }

}  // namespace

FileHandle::~FileHandle() { CloseDescriptor(fd_); }

// The source is left at -1, so just one of the two destructors closes the descriptor.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this test, moving a handle onto itself would close its file and leave it invalid.
  if (this != &other) {
    CloseDescriptor(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileHandle FileHandle::RegularOnly(int fd) {
  struct stat st {};
  // Asks the open descriptor rather than the path, so the file checked is the file read even if
  // the name changes meanwhile. A failed open arrives here as -1 and leaves as an invalid handle.
  if (!Stat(fd, st) || !S_ISREG(st.st_mode)) {
    CloseDescriptor(fd);
    return {};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return FileHandle(fd);
}

FileHandle FileHandle::OpenForReading(const std::string& path) {
  // Non-blocking so that opening a FIFO cannot stall.
  return RegularOnly(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
}

FileHandle FileHandle::OpenForWriting(const std::string& path, bool truncate) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666);
  return FileHandle(fd);
}

std::int64_t FileHandle::Read(void* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

// Reads at a given offset without moving the position that Read uses. Asking for 100 bytes at
// offset 950 of a 1000-byte file gets 50, then 0, and answers false with those 50 already in the
// buffer.
bool FileHandle::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, size - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileHandle::Write(const void* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // The system may take fewer bytes than offered: if 4096 of 10000 go out, the next round offers
    // the 5904 after them.
    ssize_t n = ::write(fd_, static_cast<const char*>(bytes) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileHandle::WriteAt(std::uint64_t offset, const void* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd_, static_cast<const char*>(bytes) + done, size - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileHandle::Seek(std::uint64_t position) {
  // Success is the system answering the very position asked for; one past the end of the file is
  // accepted as well.
  return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) == static_cast<off_t>(position);
}

bool FileHandle::Truncate(std::uint64_t size) {
  // A larger size extends the file with zero bytes; the current position stays where it was.
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

std::int64_t FileHandle::Size() const {
  struct stat st {};
  return Stat(fd_, st) ? static_cast<std::int64_t>(st.st_size) : -1;
}

std::int64_t FileHandle::ModifiedTime() const {
  struct stat st {};
  return Stat(fd_, st) ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : 0;
}

FileIdentity FileHandle::Identity() const {
  struct stat st {};
  // An unreadable handle gives device 0 and inode 0, so two such identities compare equal; check
  // IsValid before comparing.
  if (!Stat(fd_, st)) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool FileHandle::SetTimes(std::int64_t seconds) {
  timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  return ::futimens(fd_, times) == 0;
}

bool FileHandle::Close() {
  if (fd_ < 0) return false;
  // The descriptor is given up before the result is known, so the destructor does not close it
  // again after a failure.
  int result = ::close(std::exchange(fd_, -1));
  return result == 0;
}

FolderHandle::~FolderHandle() { CloseDescriptor(fd_); }

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    CloseDescriptor(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderHandle FolderHandle::Open(const std::string& path) {
  return FolderHandle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FolderHandle FolderHandle::OpenChild(const std::string& name, bool create) const {
  // O_NOFOLLOW guards just the last part of a path, so name has to be a single entry name without
  // a slash.
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(fd_, name.c_str(), flags);
  if (fd < 0 && errno == ENOENT && create) {
    // EEXIST means someone else made the entry in between; the second open, under the same flags,
    // then decides whether it is a real folder.
    if (::mkdirat(fd_, name.c_str(), 0777) == 0 || errno == EEXIST)
      fd = ::openat(fd_, name.c_str(), flags);
  }
  return FolderHandle(fd);
}

EntryKind FolderHandle::KindOf(const std::string& name) const {
  struct stat st {};
  // Any failure counts as Missing, not just an absent name. Without AT_SYMLINK_NOFOLLOW the link
  // test below could never be true.
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Missing;
  if (S_ISLNK(st.st_mode)) return EntryKind::Link;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

std::int64_t FolderHandle::ModifiedTimeOf(const std::string& name) const {
  struct stat st {};
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtime);
}

FileHandle FolderHandle::OpenFileForReading(const std::string& name) const {
  return FileHandle::RegularOnly(
      ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

FileHandle FolderHandle::CreateNewFile(const std::string& name) const {
  // O_EXCL makes the check and the creation one step, so two callers cannot both create the name.
  return FileHandle(::openat(fd_, name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

bool FolderHandle::Rename(const std::string& from, const std::string& to) const {
  return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0;
}

bool FolderHandle::DeleteFile(const std::string& name) const {
  // Without AT_REMOVEDIR the call refuses folders; RemoveFolder passes it and takes only an empty
  // one.
  return ::unlinkat(fd_, name.c_str(), 0) == 0;
}

bool FolderHandle::RemoveFolder(const std::string& name) const {
  return ::unlinkat(fd_, name.c_str(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::ListNames(std::vector<std::string>& names) const {
  names.clear();
  // The stream takes its own descriptor, so this handle stays open and unmoved.
  int fd = fd_ >= 0 ? ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  // On success the stream owns fd and closedir closes it; only when no stream was made must it be
  // closed here.
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    CloseDescriptor(fd);
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return true;
}

FileIdentity FolderHandle::Identity() const {
  struct stat st {};
  if (!Stat(fd_, st)) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool FolderHandle::IsPrivate() const {
  struct stat st {};
  // Only write bits count: mode 0755 passes, while 0775 fails on the group's 020.
  return Stat(fd_, st) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
