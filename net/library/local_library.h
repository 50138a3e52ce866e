#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/cstring.h"

struct LibraryServiceInfo;

// The local computer as one more library: a folder listed as a doLibraryBrowse answer, which the
// library client reads like any service's.

// Where the local computer's listing starts: the roots (the system has the one root "/"), then
// the desktop and the documents folders, each shown only when it is a folder.
struct LocalRoots {
  std::vector<std::string> drives;
  std::string desktop;
  std::string documents;
};
// "/" and the user's desktop and documents folders (GetUserFolder).
LocalRoots DefaultLocalRoots();

// Writes the listing of the folder at path (empty: the top level of roots) into the file
// temp folder + "/" + the thread's id + "webdir.xml" and names it in responsePath; 1 when
// written, 0 when the file cannot be made. The listing is UTF-8 with its declaration; folders
// first, then the files some location accepts (IsUploadableFile), with imagesOnly only JPEG,
// BMP, GIF and PNG files whose header gives their size. Left out: names beginning with ".",
// names that are not UTF-8 or hold control characters, anything but folders and regular files
// (a named pipe called x.png is never opened for reading), and links that lead out of the
// folder. A folder that cannot be read lists nothing. Only picture headers are read.
int LocalLibraryBrowse(const char* path, CString& responsePath, const CString& desktopLabel,
                       const CString& documentsLabel, bool imagesOnly,
                       const std::vector<const LibraryServiceInfo*>& locations,
                       const LocalRoots& roots);

// Appends "<libContainer><path>..</path><label>..</label><objectName>..</objectName>
// </libContainer>", the texts escaped.
void AppendLibContainer(std::string& text, std::string_view label, std::string_view path,
                        std::string_view objectName);

// 1 when a location would take the file: it has a URL, takes uploads to its root or its
// sub-containers, its maxUploadSize is below 1 or at least size, and one of its accepted types
// lists the extension (exactly) or "*".
int IsUploadableFile(const std::vector<const LibraryServiceInfo*>& locations,
                     std::string_view extension, unsigned long long size);
