/*
 * Lists a local folder, or the top-level roots, as a doLibraryBrowse answer and saves it as an XML
 * file for the library client. LocalLibraryBrowse picks AppendTopLevel or AppendFolder, which
 * append elements to one growing string, then wraps the string in a SOAP envelope and writes it. A
 * folder's entries go through a chain of filters, from the name and link target to the file
 * status, the extension, the upload locations and finally, for images, the picture header. Texts
 * from the file system are escaped as they are appended.
 */
#include "net/library/local_library.h"

#include <cstdio>
#include <string>

#include "net/library/image_header.h"
#include "net/library/library_records.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "platform/system/clock.h"
#include "platform/system/file_system.h"
#include "platform/system/known_folders.h"
#include "platform/system/thread_id.h"
#include "platform/text_encoding.h"

namespace {

// Bounds only the drives of the top level; the desktop and documents folders come on top of it.
constexpr std::size_t kMaxDrives = 100;

std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscapedXmlText(out, text);
  return out;
}

// A name the listing can carry and the user should see: no dot-entry, valid UTF-8, no control
// character.
bool IsListableName(const std::string& name) {
  // The test for a leading dot drops "." and ".." along with hidden entries.
  if (name.empty() || name[0] == '.') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return IsXmlText(name);
}

// Adds a slash only where one is missing: "/" and "a" give "/a", "/home" and "a" give "/home/a".
std::string Joined(const std::string& folder, const std::string& name) {
  return !folder.empty() && (folder.back() == '/' || folder.back() == '\\') ? folder + name
                                                                              : folder + "/" + name;
}

bool IsFolder(const std::string& path) {
  FileStatus status;
  return !path.empty() && GetFileStatus(path, status) && status.isDirectory;
}

// Where an entry leads, followed only when it stays inside the folder: the path to read, or
// empty for a link that leaves it (or leads nowhere).
std::string InsideFolder(const std::string& folderReal, const std::string& entryPath,
                         bool isLink) {
  if (!isLink) return entryPath;
  const std::string target = RealPath(entryPath);
  if (target.empty() || folderReal.empty()) return {};
  // The closing slash keeps "/home/ann" from matching "/home/anna/x". The root already ends in
  // one; a second would make "//", which no target starts with. Below the root, a link to the
  // folder itself is left out too, as its target lacks the slash.
  const std::string prefix = folderReal == "/" ? folderReal : folderReal + "/";
  return target.compare(0, prefix.size(), prefix) == 0 ? target : std::string();
}

// Local time with a two-digit year: 5 March 2024, 14:07:09 becomes "24-03-05 14:07:09".
std::string LocalDate(std::int64_t seconds) {
  const SYSTEMTIME t = SecondsToLocalTime(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", t.wYear % 100, t.wMonth,
                t.wDay, t.wHour, t.wMinute, t.wSecond);
  return text;
}

// Compares exactly, so the extension has to be in lower case already.
bool IsPictureExtension(const std::string& extension) {
  return extension == "jpg" || extension == "jpeg" || extension == "bmp" || extension == "gif" ||
         extension == "png";
}

// picture points to the width and then the height, or is null for a plain file, which gets an
// "href" attribute in place of "src", "width" and "height". The numbers and the date need no
// escaping, as they hold only digits, "-", ":" and a blank.
void AppendObject(std::string& out, const std::string& name, const std::string& path,
                  unsigned long long size, std::int64_t modified, const unsigned long* picture) {
  const std::string n = Escaped(name);
  out += "<libObject><objectName>" + n + "</objectName><label>" + n + "</label><attrs>";
  if (picture) {
    out += "<attr><name>src</name><value>" + Escaped(path) + "</value></attr>";
    out += "<attr><name>width</name><value>" + std::to_string(picture[0]) + "</value></attr>";
    out += "<attr><name>height</name><value>" + std::to_string(picture[1]) + "</value></attr>";
  } else {
    out += "<attr><name>href</name><value>" + Escaped(path) + "</value></attr>";
  }
  out += "</attrs><props><prop><name>size</name><value>" + std::to_string(size) +
         "</value></prop><prop><name>date</name><value>" + LocalDate(modified) +
         "</value></prop></props></libObject>";
}

void AppendTopLevel(std::string& out, const CString& desktopLabel, const CString& documentsLabel,
                    const LocalRoots& roots) {
  out += "<folders>";
  // Drives are listed without checking that they exist, unlike the two folders below. The path
  // stands in full in "path", and the objectName stays empty.
  for (std::size_t i = 0; i < roots.drives.size() && i < kMaxDrives; ++i)
    AppendLibContainer(out, roots.drives[i], roots.drives[i], "");
  if (IsFolder(roots.desktop)) AppendLibContainer(out, desktopLabel.str(), roots.desktop, "");
  if (IsFolder(roots.documents))
    AppendLibContainer(out, documentsLabel.str(), roots.documents, "");
  out += "</folders>";
}

void AppendFolder(std::string& out, const std::string& folder, bool imagesOnly,
                  const std::vector<const LibraryServiceInfo*>& locations) {
  std::vector<DirectoryEntry> entries;
  ListDirectory(folder, entries);
  const std::string folderReal = RealPath(folder);
  // The pointers lead into entries, which must not change until the second loop is done. The
  // string is the path to read, for a link its resolved target.
  std::vector<std::pair<const DirectoryEntry*, std::string>> files;
  out += "<libContainers>";
  for (const DirectoryEntry& entry : entries) {
    if (!IsListableName(entry.name)) continue;
    const std::string path = InsideFolder(folderReal, Joined(folder, entry.name), entry.isSymlink);
    if (path.empty()) continue;
    // A link counts as a folder when its target is one. The container carries the parent folder as
    // its path and the entry as its objectName, which ReadContainer joins again.
    if (entry.isDirectory || (entry.isSymlink && IsFolder(path)))
      AppendLibContainer(out, entry.name, folder, entry.name);
    else
      files.emplace_back(&entry, path);
  }
  out += "</libContainers><libObjects>";
  for (const auto& [entry, path] : files) {
    FileStatus status;
    if (!GetFileStatus(path, status) || !status.isRegular) continue;
    // The listing shows the entry under its own name in this folder, even for a link; size and
    // date come from the target's status.
    const std::string fullPath = Joined(folder, entry->name);
    // "Photo.JPG" gives "jpg" and "a.tar.gz" gives "gz". A name without a dot has an empty
    // extension, which a location accepting "*" still takes.
    const std::string::size_type dot = entry->name.rfind('.');
    const std::string extension =
        dot == std::string::npos ? std::string() : AsciiLower(entry->name.substr(dot + 1));
    if (imagesOnly && !IsPictureExtension(extension)) continue;
    // Only a file some location takes is worth reading a header of.
    if (!IsUploadableFile(locations, extension, status.size)) continue;
    unsigned long picture[2] = {};
    unsigned long long ignored = 0;
    int type = 0;
    // A picture whose header gives no size is left out. The file is opened this late so that the
    // cheaper tests have already dropped what they can.
    if (imagesOnly && !ReadImageFileSize(path, picture[0], picture[1], ignored, type)) continue;
    AppendObject(out, entry->name, fullPath, status.size, status.modifiedTime,
                 imagesOnly ? picture : nullptr);
  }
  out += "</libObjects>";
}

}  // namespace

LocalRoots DefaultLocalRoots() {
  return {{"/"}, GetUserFolder("DESKTOP"), GetUserFolder("DOCUMENTS")};
}

// The texts are escaped here, so callers pass them raw; text that is escaped beforehand would be
// escaped twice.
void AppendLibContainer(std::string& text, std::string_view label, std::string_view path,
                        std::string_view objectName) {
  text += "<libContainer><path>";
  AppendEscapedXmlText(text, path);
  text += "</path><label>";
  AppendEscapedXmlText(text, label);
  text += "</label><objectName>";
  AppendEscapedXmlText(text, objectName);
  text += "</objectName></libContainer>";
}

// One willing location is enough. Null entries and those without a URL, such as the local computer
// itself, are passed over. The extension is compared as given, and AppendFolder passes it in lower
// case.
int IsUploadableFile(const std::vector<const LibraryServiceInfo*>& locations,
                     std::string_view extension, unsigned long long size) {
  for (const LibraryServiceInfo* location : locations) {
    if (!location || location->URL.IsEmpty()) continue;
    if (!location->uploadToRootContainerEnabled && !location->uploadToSubContainerEnabled) continue;
    // The limit is tested for at least 1 before the cast, since a negative one would turn into a
    // huge unsigned number. A limit of 1000 takes a file of 1000 bytes and refuses one of 1001.
    if (location->maxUploadSize >= 1 &&
        static_cast<unsigned long long>(location->maxUploadSize) < size)
      continue;
    for (const AcceptedTypeInfo& accepted : location->acceptedTypes)
      for (const CString& type : accepted.physicalTypes)
        if (type == "*" || type.str() == extension) return 1;
  }
  return 0;
}

int LocalLibraryBrowse(const char* path, CString& responsePath, const CString& desktopLabel,
                       const CString& documentsLabel, bool imagesOnly,
                       const std::vector<const LibraryServiceInfo*>& locations,
                       const LocalRoots& roots) {
  std::string listing = std::string("<doLibraryBrowseResponse xmlns=\"") + kServiceNamespace +
                        "\"><doLibraryBrowseResult>";
  if (!path || !*path)
    AppendTopLevel(listing, desktopLabel, documentsLabel, roots);
  else
    AppendFolder(listing, path, imagesOnly, locations);
  listing += "</doLibraryBrowseResult></doLibraryBrowseResponse>";
  // The envelope of a SOAP 1.1 answer, in UTF-8 with its declaration.
  const std::string out = WrapInSoapEnvelope(listing, false);

  // The thread id keeps threads from overwriting each other's listing. The next call on the same
  // thread replaces the file, so it has to be read before then.
  const std::string file = ServiceTempFolder() + "/" + std::to_string(GetCurrentThreadId()) + "webdir.xml";
  // Set even when the write fails; only a result of 1 means that the file holds this listing.
  responsePath = file;
  return WriteWholeFileAtomic(file, out) ? 1 : 0;
}
