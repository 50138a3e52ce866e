#pragma once

class CString;
class ControlServices;
struct RequestInfo;

// A URL as a local file: through the control's fetch when there is a control (see
// ControlServices::Fetch), else locally: a "file://" URL gives its path, an "http:" or "https:"
// URL fails with 0, and any other text is a local path, returned unchanged with 1.
int FetchToLocalFile(ControlServices* control, const char* url, CString& localPath,
                     CString* cacheFile = nullptr, RequestInfo* requestInfo = nullptr);
