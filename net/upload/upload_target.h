#pragma once
#include "platform/cstring.h"

// Where an upload goes: what the library browser hands back when the user confirms a target in
// one of its upload modes. Texts are plain (the container path and base URL unescaped); they are
// escaped where they go into XML or markup.
struct UploadTarget {
  CString serviceURL;      // empty: no service is known
  CString containerPath;   // empty for the library's root
  CString baseURL;
  CString objectType;      // the accepted object type whose physical types hold the extension
  CString acceptedTypes;   // every physical type of the library, each followed by ","
  CString compressionType;  // uploadCompressionType as the library stated it
  CString encodingType;    // uploadEncodingType as the library stated it
  long long packetSize = 0;     // 0 or less: 102400
  long long maxUploadSize = 0;  // bytes; 0: no limit
  int replaceAllowed = 1;
};

// What the library browser is told when it opens in an upload mode.
struct UploadTargetRequest {
  int mode = 0;        // library_modes::kImageUploadTarget or kAttachmentUploadTarget
  CString tagList;     // the caret's element path, names joined by ","
  CString item;        // the name or path shown to the user
  CString extension;   // lower case, without the dot; "zip" for a folder
  long long size = 0;  // bytes; 0 for a folder
};
