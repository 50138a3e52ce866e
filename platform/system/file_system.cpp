/*
 * Offers file and folder operations by path, each a thin layer over a POSIX or standard library
 * call that reports failure through its return value. Whole files are read through one bounded
 * loop and written through another that resumes after short writes. The atomic write prepares a
 * complete temporary file before renaming it, while FileWriter writes directly under the final
 * name and leaves its caller to discard an unfinished file.
 */
#include "platform/system/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

void Fill(const struct stat& st, FileStatus& status) {
  status.isDirectory = S_ISDIR(st.st_mode);
  status.isSymlink = S_ISLNK(st.st_mode);
  status.isRegular = S_ISREG(st.st_mode);
  status.modifiedTime = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  // What st_size holds for folders and devices is not a length of readable bytes, so they report
  // 0.
  status.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  status.permissions = static_cast<unsigned>(st.st_mode & 0777);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool GetFileStatus(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  Fill(st, status);
  return true;
}

bool GetLinkStatus(const std::string& path, FileStatus& status) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  Fill(st, status);
  return true;
}

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  std::string base = path;
  // "a" becomes "a/", while "/" stays as it is.
  if (base.empty() || base.back() != '/') base += '/';
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    FileStatus st;
    // An entry that vanishes after readdir named it is still listed, with both flags false.
    if (GetLinkStatus(base + name, st)) {
      entry.isDirectory = st.isDirectory;
      entry.isSymlink = st.isSymlink;
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::uint64_t size = 0;
  // The limit is set out of reach, so reading stops at the end of the file.
  return ReadFileStart(path, SIZE_MAX, bytes, size);
}

bool ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::uint64_t& fileSize) {
  // Non-blocking open so that a FIFO cannot stall us; only regular files are read, since a
  // device such as /dev/zero would never end.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fileSize = static_cast<std::uint64_t>(st.st_size);
  std::string data;
  // Reserves the smaller of the two, since maxBytes may be SIZE_MAX.
  data.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, maxBytes)));
  char chunk[65536];
  while (data.size() < maxBytes) {
    // With maxBytes 100000, a first full chunk of 65536 leaves at most 34464 for the next read.
    ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, maxBytes - data.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A file that grew while it was read is as large as what was read.
  fileSize = std::max<std::uint64_t>(fileSize, data.size());
  // The caller's bytes are replaced only once everything was read; a failure leaves them as they
  // were.
  bytes = std::move(data);
  return true;
}

bool WriteWholeFileAtomic(const std::string& path, std::string_view bytes) {
  std::random_device random;
  // The temporary name lies in the target's own folder because rename cannot cross file systems.
  std::string temp = path + ".tmp" + std::to_string(random());
  // The finished file keeps this mode, at most 0600, whatever the permissions of the one it
  // replaces.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The bytes must be on disk before the rename; otherwise a crash could leave the final name on
  // an incomplete file.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that it runs even when writing failed.
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

FileWriter::~FileWriter() { Close(); }

// Removing the old name first lets O_EXCL succeed and gives a new file, so a program that has the
// old one open keeps its old contents.
bool FileWriter::Create(const std::string& path) {
  Close();
  ::unlink(path.c_str());
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) return false;
  path_ = path;
  return true;
}

bool FileWriter::Write(std::string_view bytes) { return fd_ >= 0 && WriteAll(fd_, bytes); }

bool FileWriter::Close() {
  // Having nothing open counts as success, so the destructor, Create and Discard may call this at
  // any time.
  if (fd_ < 0) return true;
  bool ok = ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

// Works after Close too, because path_ outlives the descriptor. Clearing path_ keeps a second call
// from deleting a later file of that name.
void FileWriter::Discard() {
  Close();
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

bool DeleteFile(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

bool CopyFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  std::error_code error;
  return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing,
                                    error) &&
         !error;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveDirectory(const std::string& path) {
  return !path.empty() && ::rmdir(path.c_str()) == 0;
}

bool CreateDirectory(const std::string& path, unsigned mode) {
  return !path.empty() && ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

std::string CreateUniqueDirectory(const std::string& prefix) {
  // mkdtemp needs exactly these six trailing characters and overwrites them in place, so name
  // holds the final path afterwards.
  std::string name = prefix + "XXXXXX";
  return ::mkdtemp(name.data()) ? name : std::string();
}

std::string RealPath(const std::string& path) {
  if (path.empty()) return {};
  // Given null, realpath allocates the result with malloc, hence the copy and the free below.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  std::string result = resolved;
  std::free(resolved);
  return result;
}
