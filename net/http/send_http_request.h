#pragma once

class CMapStringToString;
class CProgressDlg;
class CString;
class ControlServices;
struct RequestInfo;

// Fetches a URL into a local file and tells the caller where the result is (localPath).
//
// An "http:" or "https:" URL (any case) is fetched into targetFile, or when that is null into the
// temp download name (the component's temp folder, the calling thread's id and Md5Hex of the
// URL); the file there is deleted first. The body arrives under a name of its own beside the
// target and takes the target's name once it is whole, so the target never holds part of an
// answer: after a failed or cancelled fetch there is no file, after an answer other than 200 its
// whole body (an error page). Any other URL is a local path (LocalPathOfUrl: a "file://" URL
// gives its path, other text stands as it is); a URL taken from a service's answer must
// therefore be checked with IsHttpUrl before it comes here.
//
// The request: spaces in the URL are sent as "%20"; the XMLHTTP transport when the control's
// EnableProxy and EnableProxyAuthentication are both on, else the own client; proxyHost, when
// given, with proxyPort, proxyUser and proxyPassword. Headers: with a soapAction, the SOAP 1.2
// contentType under the control's kOptionSoap12, else "text/xml" and "SOAPAction"; then the
// identity (AddStandardHeaders) of requestInfo, or of the control when that is null; then the
// headers map. A body makes it a POST of that text.
//
// Without progress the request runs synchronously, timeoutSeconds being the idle limit (0 or
// less: none beyond the transports' own ceilings). With progress it runs in the background and
// is polled 100 times, 2 ms apart, with the event loop's waiting messages delivered between the
// looks; when it has not finished by then the busy dialog runs with it as its job, and any end
// of the dialog other than IDOK cancels it.
//
// Result: 1 for status 200 or a local path, 0 on failure, -1 when the user cancelled the busy
// dialog. status, when given, receives the HTTP status (or the client's own codes), error why
// the fetch failed (the request's own text, else what its status says; empty after success).
int SendHttpRequest(ControlServices* control, const char* url, CString& localPath,
                    const char* body, int timeoutSeconds, const char* targetFile,
                    RequestInfo* requestInfo, const char* proxyHost, int proxyPort,
                    const char* proxyUser, const CString& proxyPassword, const char* soapAction,
                    CProgressDlg* progress, const char* contentType,
                    const CMapStringToString* headers, int* status = nullptr,
                    CString* error = nullptr);
