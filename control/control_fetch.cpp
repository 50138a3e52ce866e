/*
 * Turns a URL into a local file. FetchWith asks GetCachedPath for a cached copy first, though just
 * for callers that pass cacheFile, and a hit returns 1 without a request. Otherwise
 * SendHttpRequest gets the cache name, if there is one, and the proxy values when UsesProxyFor
 * picks the proxy for this URL. Fetch is the same path with -1 for idleSeconds.
 */
#include <string_view>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/encoders.h"
#include "foundation/file_helpers.h"
#include "net/http/send_http_request.h"
#include "platform/system/file_system.h"
#include "platform/text_encoding.h"

// False does not mean that there is no name: on a miss, or with enableCache off, cachePath still
// holds the folder plus the MD5 of the whole URL, and FetchWith passes it to the request. It is
// empty when the URL is not cacheable, no folder is set or the digest fails. url changes on a hit
// alone.
bool CTarvoXEditorCtrl::GetCachedPath(CString& url, CString& cachePath) {
  cachePath.Empty();
  std::string_view text = url.str();
  // "https:" URLs are never cached.
  if (text.size() <= 5 || !AsciiEqualsNoCase(text.substr(0, 5), "http:")) return false;
  // Without a cache folder there is no cache: the name would land in the file system's root.
  if (cacheFolder.IsEmpty()) return false;
  char* digest = Md5Hex(text.data(), static_cast<int>(text.size()));
  if (!digest) return false;
  cachePath = cacheFolder + "/" + digest;
  delete[] digest;
  if (enableCache && FileExists(cachePath)) {
    url = cachePath;
    return true;
  }
  return false;
}

int CTarvoXEditorCtrl::Fetch(const char* url, CString& localPath, CString* cacheFile,
                             RequestInfo* requestInfo) {
  return FetchWith(url, localPath, cacheFile, requestInfo, -1);
}

int CTarvoXEditorCtrl::FetchWith(const char* url, CString& localPath, CString* cacheFile,
                                 RequestInfo* requestInfo, int idleSeconds) {
  if (!url) return 0;
  CString cachePath;
  if (cacheFile) {
    CString address(url);
    bool cached = GetCachedPath(address, cachePath);
    *cacheFile = cachePath;
    if (cached) {
      localPath = address;
      return 1;
    }
  }
  static const CString kNoPassword;
  const bool proxy = UsesProxyFor(url);
  int result = SendHttpRequest(this, url, localPath, nullptr, idleSeconds,
                               cachePath.IsEmpty() ? nullptr : cachePath.GetString(), requestInfo,
                               proxy ? GetEffectiveProxy().GetString() : nullptr,
                               proxy ? GetEffectiveProxyPort() : 80,
                               proxy ? ProxyUser.GetString() : nullptr,
                               proxy ? GetProxyPassword() : kNoPassword, nullptr, nullptr,
                               "application/soap+xml", nullptr);
  // A failed download must not be served from the cache later.
  if (result != 1 && !cachePath.IsEmpty()) DeleteFile(cachePath.str());
  return result;
}
