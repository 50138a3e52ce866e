// quillnote-archive pack zip|gzip|tar SOURCE ARCHIVE
// quillnote-archive unpack zip|gzip|tar ARCHIVE TARGET
//
// Packs or unpacks through the archive module. Exit status 0 on success; otherwise 1 with the
// error code and text on standard error (2 for a wrong command line).
#include <cstdio>
#include <cstring>

#include "net/archive/archive.h"

namespace {

int TypeNamed(const char* name) {
  if (std::strcmp(name, "zip") == 0) return kArchiveZip;
  if (std::strcmp(name, "gzip") == 0) return kArchiveGzip;
  if (std::strcmp(name, "tar") == 0) return kArchiveTar;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  bool pack = argc == 5 && std::strcmp(argv[1], "pack") == 0;
  bool unpack = argc == 5 && std::strcmp(argv[1], "unpack") == 0;
  int type = argc == 5 ? TypeNamed(argv[2]) : -1;
  if ((!pack && !unpack) || type < 0) {
    std::fprintf(stderr,
                 "usage: quillnote-archive pack zip|gzip|tar SOURCE ARCHIVE\n"
                 "       quillnote-archive unpack zip|gzip|tar ARCHIVE TARGET\n");
    return 2;
  }
  ArchiveStatus status;
  int result = pack ? CreateArchive(argv[3], argv[4], type, &status)
                    : ExtractArchive(argv[3], argv[4], type, &status);
  if (result == 1) return 0;
  std::fprintf(stderr, "quillnote-archive: error %d: %s\n", status.code, status.text.c_str());
  return 1;
}
