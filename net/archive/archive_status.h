#pragma once
#include <string>
#include <type_traits>

// Error codes of the archive module. 200 to 217 are the zip codes callers know; 260 and up
// are the checks of extraction and of the tar and gzip formats.
enum ArchiveErrorCode {
  kArchiveOk = 0,
  kArchiveNotValidZip = 201,
  kArchiveCannotCreate = 203,
  kArchiveBadSizes = 204,
  kArchiveDataPastEnd = 205,
  kArchiveCannotOpen = 207,
  kArchiveEmpty = 208,
  kArchiveCannotListFolder = 210,
  kArchiveCannotOpenSource = 211,
  kArchiveNoMemory = 213,
  kArchiveNoSource = 214,
  kArchiveSameAsSource = 215,
  kArchiveBadSignature = 217,
  kArchiveCannotWrite = 260,
  kArchiveDamagedEntry = 261,
  kArchiveWrongCrc = 262,
  kArchiveOverLimit = 263,
  kArchiveCannotCreateFile = 264,
  kArchiveNameTooLong = 265,
  kArchiveFileTooLarge = 266,
  kArchiveUnsupportedEntry = 267,
  kArchiveNotGzip = 268,
  kArchiveGzipWithoutName = 269,
  kArchiveDamagedTarHeader = 270,
  kArchiveNothingExtracted = 271,
  kArchiveTooManyEntries = 272,
  kArchiveLongerThanClaimed = 273,
  kArchiveUnextractable = 274,
  kArchiveDanglingHardLink = 275,
};

// The outcome of one archive operation: the first error met, with its English text.
struct ArchiveStatus {
  int code = kArchiveOk;
  std::string text;

  bool failed() const { return code != kArchiveOk; }
  // Records the error with its text filled from the arguments, in the order the code's text
  // names them (numbers and texts). A later error does not replace the first.
  template <typename... Args>
  void Fail(int errorCode, const Args&... args) {
    if (!failed()) Record(errorCode, Argument(args)...);
  }

 private:
  template <typename T>
  static std::enable_if_t<std::is_integral_v<T>, long long> Argument(T n) {
    return static_cast<long long>(n);
  }
  static const char* Argument(const std::string& s) { return s.c_str(); }
  static const char* Argument(const char* s) { return s ? s : ""; }
  void Record(int errorCode, ...);
};
