// Resolves, encodes, decodes and splits arbitrary URLs and paths: the first line is the base, the
// rest the reference. Seeds: fuzz/seeds/url_helpers, dictionary fuzz/url_helpers.dict.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "platform/bstr.h"
#include "platform/cstring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t cut = text.find('\n');
  // The first newline parts the two: "a\nb\nc" gives base "a" and reference "b\nc". Without one,
  // cut is npos, so base takes the whole text and reference stays empty.
  std::string base = text.substr(0, cut);
  std::string reference = cut == std::string::npos ? "" : text.substr(cut + 1);
  StrBuf out(0);
  ResolveUrl(base.c_str(), reference.c_str(), out);
  Bstr wide;
  ResolveUrlBstr(base.c_str(), reference.c_str(), wide);
  // Decoding gets the whole input, not one of the halves, up to its first zero byte, since only a
  // pointer is passed.
  CString decoded(text.c_str());
  UrlDecode(decoded);
  // Helpers that change their argument in place each get a fresh copy, so no result feeds the
  // next.
  CString encoded(reference.c_str());
  UrlEncode(encoded);
  CString spaced(reference.c_str());
  UrlEncodeSpaces(spaced);
  CString url(base.c_str());
  AppendUrlParam(url, reference.c_str(), base.c_str());
  (void)IsHttpUrl(base);
  (void)LocalPathOfUrl(reference);
  CString folder, fileName, extension;
  SplitPath(reference.c_str(), &folder, &fileName);
  GetFileExtension(reference.c_str(), extension);
  CString name(reference.c_str());
  SanitizeFileName(name);
  return 0;
}
