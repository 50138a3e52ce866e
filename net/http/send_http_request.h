#pragma once

class CMapStringToString;
class CProgressDlg;
class CString;
class ControlServices;
struct RequestInfo;

// Fetches a URL into a local file and tells the caller where the result is.
//
// An "http:" or "https:" URL (any case) is fetched into targetFile, or when that is null into the
// temp download name (the component's temp folder, the calling thread's id and Md5Hex of the
// URL); the file there is deleted first. Any other URL is a local path (LocalPathOfUrl: a
// "file://" URL gives its path, other text stands as it is).
//
// Result: 1 for status 200 or a local path, 0 on failure, -1 when the user cancelled the busy
// dialog. status, when given, receives the HTTP status.
//
// The network transport is not part of this build yet: "http:" and "https:" URLs fail with 0.
int SendHttpRequest(ControlServices* control, const char* url, CString& localPath,
                    const char* body, int timeoutSeconds, const char* targetFile,
                    RequestInfo* requestInfo, const char* proxyHost, int proxyPort,
                    const char* proxyUser, const CString& proxyPassword, const char* soapAction,
                    CProgressDlg* progress, const char* contentType,
                    const CMapStringToString* headers, int* status = nullptr);
