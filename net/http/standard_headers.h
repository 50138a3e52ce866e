#pragma once

class CMapStringToString;
class HttpRequest;
struct RequestInfo;

// Puts the identity on a request, in this order and each only when not empty: "Content-Type"
// (the content type, when given), "Accept-Language", "X-Client-ID", "X-Document-ID",
// "X-Instance-ID", "X-Session-ID", "X-Tag-ID", "X-Transaction-ID", "User-Agent", "X-User-ID",
// "Cookie", "X-Zone-ID", "X-Project-ID", "X-Area-ID", "X-Group-ID", "X-Parent-ID",
// "X-Container-ID", "X-Object-ID", "X-TagList". Without an identity block only the content type
// is added. A value the request refuses (one holding CR, LF or NUL) is left out.
void AddStandardHeaders(HttpRequest* request, const RequestInfo* identity,
                        const char* contentType);

// Adds every pair of the map whose name is not empty, in the map's order; nothing when the
// request or the map is null.
void AddHeadersFromMap(HttpRequest* request, const CMapStringToString* headers);
