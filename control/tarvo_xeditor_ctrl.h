#pragma once
#include "platform/cstring.h"
#include "platform/windows_types.h"

// The control object: the root of every editor instance. It holds every property as text and
// owns the editing window, the localisation table and the identity block; it grows as the
// control's own operations land. The values below are process-wide: set when a control window is
// created or a property changes, read by layout, CSS and the error reporters.
class CTarvoXEditorCtrl {
 public:
  // The Debug property: every exception reporter shows its box only while it is set.
  static bool debug;
  // Height of the host window's font; 16 until a control window is created.
  static int baseFontHeight;
  // The screen's horizontal pixels per inch; 0 until a control window is created.
  static int screenPixelsPerInch;
  // The component's temporary folder, without a trailing separator; empty until prepared.
  static CString tempFolder;

  // Puts every process-wide value back to its start value (for tests).
  static void ResetProcessValues();

  // The EnableCache property: downloads of "http:" URLs are reused from the cache only when on.
  bool enableCache = false;
  // The download-cache folder, without a trailing separator.
  CString cacheFolder;

  // For an "http:" URL of more than 5 characters, cachePath becomes the URL's cache file (the
  // cache folder, "/" and Md5Hex of the URL); when the cache is on and that file exists, the URL
  // is replaced by it and the answer is true. Otherwise false and the URL stays.
  bool GetCachedPath(CString& url, CString& cachePath);

  // --- Properties read by the element tree, the CSS reader and the fetchers ---------------------
  // Kept as the host gave them; the setters below keep the derived values in step.

  CString Dir = "ltr";
  CString Namespaces;
  BOOL EnableTimestamp = TRUE;
  CString Lang = "en";
  CString Base;
  CString ClassImageFloatLeft;
  CString ClassImageFloatRight;
  CString ImageLibraryURL;
  CString CMSImageLibraryURL;
  CString AttachmentLibraryURL;
  CString LinkLibraryURL;
  CString DirectoryURL;
  CString SpellCheckerURL;
  CString SpellCheckerLang = "en";
  CString SpellCheckerLangFilter;
  BOOL EnablePasteMarkup = FALSE;
  // Bit word; the editing window keeps a pointer to it and reads it at every use.
  DWORD Options = 0;

  // True when Dir is "rtl" in any case.
  bool IsRightToLeft() const;

  // The Debug property as persisted text: "yes" or "true" in any case turn the process-wide
  // switch on, any other non-empty text turns it off, an empty text leaves it as it is.
  static void SetDebugText(const CString& text);

  // Custom element lists: the text as given and a copy with every blank removed and a "," before
  // the first and after the last name (empty when the text is), searched for "," + name + ",".
  void SetCustomInlineElements(const CString& text);
  void SetCustomBlockElements(const CString& text);
  void SetCustomEmptyElements(const CString& text);
  const CString& GetCustomInlineElements() const { return customInline_; }
  const CString& GetCustomBlockElements() const { return customBlock_; }
  const CString& GetCustomEmptyElements() const { return customEmpty_; }
  const CString& GetNormalizedCustomInlineElements() const { return customInlineList_; }
  const CString& GetNormalizedCustomBlockElements() const { return customBlockList_; }
  const CString& GetNormalizedCustomEmptyElements() const { return customEmptyList_; }
  static CString NormalizeElementList(const CString& text);
  // Whether name stands between two commas in a normalised list; an empty name is never listed.
  static bool IsListedElement(const CString& normalizedList, const CString& name);

  // Proxy settings. The password is held here only: it is handed to fetchers by reference and
  // never copied into markup, generated pages or any other text the component writes.
  BOOL EnableProxy = TRUE;
  CString Proxy;
  int ProxyPort = 80;
  CString ProxyUser;
  BOOL EnableProxyAuthentication = TRUE;
  void SetProxyPassword(const CString& password) { proxyPassword_ = password; }
  const CString& GetProxyPassword() const { return proxyPassword_; }
  // Recomputes the proxy in use: the trimmed Proxy text while EnableProxy is on.
  void ReadSystemProxySettings();
  // The proxy host in use, empty when none; the port is 80 while no proxy is in use.
  const CString& GetEffectiveProxy() const { return effectiveProxy_; }
  int GetEffectiveProxyPort() const { return effectiveProxy_.IsEmpty() ? 80 : ProxyPort; }
  bool IsProxyInUse() const { return !effectiveProxy_.IsEmpty(); }

 private:
  CString customInline_, customBlock_, customEmpty_;
  CString customInlineList_, customBlockList_, customEmptyList_;
  CString proxyPassword_;
  CString effectiveProxy_;
};
