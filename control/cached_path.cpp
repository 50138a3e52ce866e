#include <string_view>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/encoders.h"
#include "foundation/file_helpers.h"
#include "platform/text_encoding.h"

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
