/*
 * Puts headers on a request from two sources: the content type with the identity fields that are
 * set, and a caller's map. Both go through HttpRequest::AddHeader, so the order of the two calls
 * matters: under the XMLHTTP transport a later header replaces an earlier one of the same name,
 * which lets a map added last override an identity value.
 */
#include "net/http/standard_headers.h"

#include "net/http/http_request.h"
#include "net/http/request_info.h"
#include "platform/collections.h"

namespace {

void AddIfSet(HttpRequest& request, const char* name, const CString& value) {
  if (!value.IsEmpty()) request.AddHeader(name, value);
}

}  // namespace

void AddStandardHeaders(HttpRequest* request, const RequestInfo* identity,
                        const char* contentType) {
  if (!request) return;
  if (contentType && *contentType) request->AddHeader("Content-Type", contentType);
  // Content-Type has been added by now, so a request without an identity still carries it.
  if (!identity) return;
  const RequestInfo& i = *identity;
  AddIfSet(*request, "Accept-Language", i.Lang);
  AddIfSet(*request, "X-Client-ID", i.ClientID);
  AddIfSet(*request, "X-Document-ID", i.DocumentID);
  AddIfSet(*request, "X-Instance-ID", i.InstanceID);
  AddIfSet(*request, "X-Session-ID", i.SessionID);
  AddIfSet(*request, "X-Tag-ID", i.TagID);
  AddIfSet(*request, "X-Transaction-ID", i.TransactionID);
  AddIfSet(*request, "User-Agent", i.UserAgent);
  AddIfSet(*request, "X-User-ID", i.UserID);
  AddIfSet(*request, "Cookie", i.Cookie);
  AddIfSet(*request, "X-Zone-ID", i.ZoneID);
  AddIfSet(*request, "X-Project-ID", i.ProjectID);
  AddIfSet(*request, "X-Area-ID", i.AreaID);
  AddIfSet(*request, "X-Group-ID", i.GroupID);
  AddIfSet(*request, "X-Parent-ID", i.ParentID);
  AddIfSet(*request, "X-Container-ID", i.ContainerID);
  AddIfSet(*request, "X-Object-ID", i.ObjectID);
  AddIfSet(*request, "X-TagList", i.TagList);
}

void AddHeadersFromMap(HttpRequest* request, const CMapStringToString* headers) {
  if (!request || !headers) return;
  // Unlike an identity field, an empty value is still passed on.
  for (const auto& [name, value] : *headers)
    if (!name.IsEmpty()) request->AddHeader(name, value);
}
