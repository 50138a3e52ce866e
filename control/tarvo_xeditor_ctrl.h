#pragma once
#include "platform/cstring.h"

// The control object: the root of every editor instance. It holds every property as text and
// owns the editing window, the localisation table and the identity block; it grows as the
// control's own operations land. The values below are process-wide: set when a control window is
// created or a property changes, read by layout, CSS and the error reporters.
class CTarvoXEditorCtrl {
 public:
  // The Debug property: every exception reporter shows its box only while it is set.
  static bool debug;
  // Height of the host window's font; 16 until a control window is created.
  static int baseFontHeight;
  // The screen's horizontal pixels per inch; 0 until a control window is created.
  static int screenPixelsPerInch;
  // The component's temporary folder, without a trailing separator; empty until prepared.
  static CString tempFolder;

  // Puts every process-wide value back to its start value (for tests).
  static void ResetProcessValues();

  // The EnableCache property: downloads of "http:" URLs are reused from the cache only when on.
  bool enableCache = false;
  // The download-cache folder, without a trailing separator.
  CString cacheFolder;

  // For an "http:" URL of more than 5 characters, cachePath becomes the URL's cache file (the
  // cache folder, "/" and Md5Hex of the URL); when the cache is on and that file exists, the URL
  // is replaced by it and the answer is true. Otherwise false and the URL stays.
  bool GetCachedPath(CString& url, CString& cachePath);
};
