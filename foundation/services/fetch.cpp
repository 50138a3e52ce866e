/*
 * Picks between the control's fetch and a purely local lookup; cacheFile is emptied before either,
 * so a null URL's 0 also leaves no old name there.
 */
#include "foundation/services/fetch.h"

#include "foundation/services/control_services.h"
#include "foundation/url_helpers.h"
#include "platform/cstring.h"

int FetchToLocalFile(ControlServices* control, const char* url, CString& localPath,
                     CString* cacheFile, RequestInfo* requestInfo) {
  if (cacheFile) cacheFile->Empty();
  if (!url) return 0;
  if (control) return control->Fetch(url, localPath, cacheFile, requestInfo);
  if (IsHttpUrl(url)) return 0;
  localPath = LocalPathOfUrl(url);
  return 1;
}
