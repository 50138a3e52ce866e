#pragma once
#include "platform/cstring.h"

// The process-wide values the control sets and layout, CSS, the fetchers and the error
// reporters read. They are shared by every control of the process: the last control to set one
// wins.
struct ProcessValues {
  // The Debug property: every exception reporter shows its box only while it is set.
  static bool debug;
  // Height of the host window's font; 16 until a control window is created.
  static int baseFontHeight;
  // The screen's horizontal pixels per inch; 0 until a control window is created.
  static int screenPixelsPerInch;
  // The component's temporary folder, without a trailing separator; empty until prepared.
  static CString tempFolder;
  // The character set the control chose for its language (the source view's fonts and the
  // style list's); 1 (DEFAULT_CHARSET) until a control sets it.
  static int languageCharset;

  // Puts every value back to its start value (for tests).
  static void Reset();
};
