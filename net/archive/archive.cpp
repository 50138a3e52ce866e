/*
 * Maps an archive type to the matching operation of a fresh Archive, so no status carries over
 * between calls. The operation's result passes through one helper that also hands its status to
 * the caller.
 */
#include "net/archive/archive.h"

namespace {

// The operation runs as an argument of this call, so the status read here through the reference is
// already final.
int Finished(const Archive& archive, int result, ArchiveStatus* error) {
  if (error) *error = archive.status();
  return result;
}

}  // namespace

int CreateArchive(const char* source, const char* archive, int type, ArchiveStatus* error) {
  Archive work;
  switch (type) {
    case kArchiveZip:
      return Finished(work, work.CreateZip(source, archive, -1), error);
    case kArchiveGzip:
      return Finished(work, work.CreateGzip(source, archive), error);
    case kArchiveTar:
      return Finished(work, work.CreateTar(source, archive), error);
    default:
      return Finished(work, 0, error);
  }
}

int ExtractArchive(const char* archive, const char* target, int type, ArchiveStatus* error) {
  Archive work;
  switch (type) {
    case kArchiveZip:
      return Finished(work, work.ExtractZip(archive, target), error);
    case kArchiveGzip:
      return Finished(work, work.ExtractGzip(archive, target), error);
    case kArchiveTar:
      // The tar reader takes the target first, unlike the other two.
      return Finished(work, work.ExtractTar(target, archive), error);
    default:
      return Finished(work, 0, error);
  }
}
