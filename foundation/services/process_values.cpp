/*
 * Holds the shared values and their start values; Reset repeats the same five, so a new default
 * belongs in both places.
 */
#include "foundation/services/process_values.h"

bool ProcessValues::debug = false;
int ProcessValues::baseFontHeight = 16;
int ProcessValues::screenPixelsPerInch = 0;
CString ProcessValues::tempFolder;
int ProcessValues::languageCharset = 1;

void ProcessValues::Reset() {
  debug = false;
  baseFontHeight = 16;
  screenPixelsPerInch = 0;
  tempFolder.Empty();
  languageCharset = 1;
}
