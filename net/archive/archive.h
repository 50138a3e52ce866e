#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/archive/archive_status.h"
#include "net/archive/source_walk.h"
#include "platform/system/file_handle.h"

// Zip, gzip and tar archives, written from a file or folder and unpacked into a folder.
//
// Unpacking never writes outside its target folder and never through a symbolic link found
// there: names that could lead out are skipped, and a tar entry is only ever a file or a folder.
// It deletes nothing that was there: an entry replaces a file of its own name only once the
// entry is complete and checked (CRC-32 and sizes), so a failed entry leaves the old file. What
// one unpacking writes is capped (4 GiB by default), and data is streamed in pieces, never
// held whole.
//
// Every operation answers 1 on success and 0 on failure, with the first error's code and text.

// The archive types of CreateArchive and ExtractArchive.
enum ArchiveType { kArchiveZip = 0, kArchiveGzip = 1, kArchiveTar = 2 };

// Packs a file or a folder (for zip also a pattern with "*" or "?") into a new archive; a tar
// is appended to. error, when given, receives the outcome.
int CreateArchive(const char* source, const char* archive, int type,
                  ArchiveStatus* error = nullptr);
// Unpacks into the target folder, which is created when missing. 1 only when at least one
// entry was extracted and none failed.
int ExtractArchive(const char* archive, const char* target, int type,
                   ArchiveStatus* error = nullptr);

class ArchiveOutput;

// One archive operation: make one object per call. Its status keeps the first error met.
class Archive {
 public:
  static constexpr std::uint64_t kDefaultExtractionLimit = 4ull << 30;

  int CreateZip(const char* source, const char* archive, int level);
  int ExtractZip(const char* archive, const char* target);
  // A file is stored under its own name; a folder is stored as a tar named after the archive
  // with its extension replaced by ".tar".
  int CreateGzip(const char* source, const char* archive);
  // A stored ".tar" (any case) is unpacked as tar into the target.
  int ExtractGzip(const char* archive, const char* target);
  // Appends the entries to the archive, which is created when missing.
  int CreateTar(const char* source, const char* archive);
  // An empty target is ".".
  int ExtractTar(const char* target, const char* archive);

  const ArchiveStatus& status() const { return status_; }
  // The most bytes one unpacking may write, counted over all its files.
  void SetExtractionLimit(std::uint64_t bytes) { limit_ = bytes; }
  // Whether packing a folder follows its links to files (by default) or passes them over.
  void SetFileLinks(FileLinks links) { fileLinks_ = links; }
  // What this unpacking has written so far, over all its files.
  std::uint64_t bytesWritten() const { return written_; }

  // The archive to unpack (207 when it cannot be opened).
  FileHandle OpenArchive(const char* archive);

  // The unpacking target, for the format readers.
  struct OutputFile {
    std::string path;      // the entry's checked path inside the target
    std::string tempName;  // the file being written, beside its place
    std::shared_ptr<FolderHandle> folder;  // the folder of both
    FileHandle file;
  };
  // Opens (creating when missing) the target folder that the next files go into.
  bool OpenTarget(const char* target);
  // Creates the folders of a checked entry path: all of "a/b/", or "a/b" of "a/b/c".
  bool CreateEntryFolders(const std::string& path);
  std::optional<OutputFile> CreateOutputFile(const std::string& path);
  // False (with the error set) on a write failure or when the limit would be passed.
  bool WriteOutput(OutputFile& output, const void* bytes, std::size_t size);
  // Fails with the limit's error when the claimed size would pass it.
  bool CheckClaim(std::uint64_t size, const std::string& path);
  // Closes the file, sets its times (when above 0) and puts it in its place, or with deferred
  // commits keeps it waiting.
  bool KeepOutputFile(OutputFile& output, std::int64_t modifiedTime);
  void RemoveOutputFile(OutputFile& output);
  // Writes the file this unpacking extracted at the path `from` (still waiting for its commit,
  // or in its place) into output.
  bool CopyExtracted(const std::string& from, OutputFile& output);
  // Files kept from now on wait for CommitPending, or are deleted by DiscardPending together
  // with the folders made since.
  void DeferCommits() { deferring_ = true; }
  bool CommitPending();
  void DiscardPending();

  ArchiveStatus& mutableStatus() { return status_; }

 private:
  // Packing: the source and archive given, and not one file (214, 203, 215).
  bool CheckPackingPaths(const char* source, const char* archive);
  // Creates the archive anew and fills it through write; a failure leaves no archive.
  int WriteNewArchive(const char* archive,
                      const std::function<void(ArchiveOutput& out, FileIdentity self)>& write);
  // Walks the packing source (errors 214 and 210); false once anything failed.
  bool WalkPackingSource(const std::string& source, bool patterns,
                         const std::function<bool(const SourceEntry&)>& visit);

  std::shared_ptr<FolderHandle> OpenFolderPath(const std::string& folderPath, bool create);

  struct PendingFile {
    std::string path;
    std::string tempName;
  };

  ArchiveStatus status_;
  std::uint64_t limit_ = kDefaultExtractionLimit;
  FileLinks fileLinks_ = FileLinks::kFollow;
  std::uint64_t written_ = 0;
  FolderHandle target_;
  bool deferring_ = false;
  std::vector<PendingFile> pending_;
  std::unordered_map<std::string, std::string> pendingNames_;  // path -> its latest temp name
  std::vector<std::string> madeFolders_;
  // The folder opened last: entries come folder by folder.
  std::string lastFolderPath_;
  std::shared_ptr<FolderHandle> lastFolder_;
  unsigned tempCounter_ = 0;
};
