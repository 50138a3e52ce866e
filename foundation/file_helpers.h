#pragma once
#include <string>

#include "platform/bstr.h"

class StrBuf;

// Files and folders for the control's loaders, the CSS reader and the document. Paths are UTF-8;
// the functions answer 1 (true) for success and 0 for failure and report nothing.

// True when something of that exact name exists (a file, a folder, a link's target). Names are
// taken literally: "*" and "?" are ordinary characters.
bool FileExists(const char* path);
// False for an empty path; true for a path ending in "\" or "/" (without looking at the disk);
// otherwise true when it names an existing folder whose last part is not "." or "..".
bool IsDirectory(const char* path);
// 0 when the file cannot be opened; otherwise out holds exactly the file's bytes and 1 is
// returned. out is left unchanged on failure.
int ReadFileToString(const char* path, StrBuf& out);
// 0 when the file cannot be read; otherwise 1 and a new BSTR (the caller frees it) holding the
// file's text: UTF-16 after FF FE or FE FF, UTF-8 after EF BB BF (the marks are dropped),
// otherwise UTF-8 when the bytes are valid UTF-8, else Windows-1252.
int ReadTextFileToBstr(const char* path, BSTR& out);
// The text after the last "." (folders are not considered: "a.b/c" gives "b/c"); empty when
// there is no ".".
void GetFileExtensionBuf(const char* fileName, std::string& out);
// Creates every folder along the path ("/" separates them); existing folders stay and failures
// are ignored. With deleteFirst the tree is deleted first (DeleteTree). True when the folder
// exists afterwards.
bool CreateDirectoryPath(const char* path, int deleteFirst);
// Sorts count zero-terminated strings kept in slots of stride bytes, in ascending byte order,
// by neighbour swaps until a pass makes none. A string that fills its slot ends at the slot.
void SortFixedStrings(char* strings, int count, int stride);
