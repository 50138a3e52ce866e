#pragma once
#include <functional>

#include "foundation/localization.h"
#include "foundation/services/control_services.h"
#include "foundation/services/placeholder_definitions.h"
#include "net/http/request_info.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"

// The control object: the root of every editor instance. It holds every property as text and
// owns the editing window, the localisation table and the identity block; it grows as the
// control's own operations land. Code below the control reaches it as ControlServices; the
// process-wide values it sets live in ProcessValues.
class CTarvoXEditorCtrl : public ControlServices {
 public:
  // The EnableCache property: downloads of "http:" URLs are reused from the cache only when on.
  bool enableCache = false;
  // The download-cache folder, without a trailing separator.
  CString cacheFolder;

  // For an "http:" URL of more than 5 characters, cachePath becomes the URL's cache file (the
  // cache folder, "/" and Md5Hex of the URL); when the cache is on and that file exists, the URL
  // is replaced by it and the answer is true. Otherwise false and the URL stays. The name comes
  // from the URL alone: a resource personalised by the cookie or the identity headers is reused
  // for whoever loads the same URL with this cache folder.
  bool GetCachedPath(CString& url, CString& cachePath) override;
  // Prunes the cache folder, run once per control. Each file's age is whole days since it was
  // made (GetFileCreationTime), its size whole units of 1000 bytes; oldest first, and among
  // files of one age the one listed last first. More than 200 files: the oldest go until 99
  // remain. Otherwise, above 5000 units in all: the oldest go until fewer than 3000 remain.
  // Files that cannot be deleted are passed over; folders stay.
  void CleanCache();
  // The one fetch recipe: the download cache when asked for, the proxy in use, the identity.
  int Fetch(const char* url, CString& localPath, CString* cacheFile,
            RequestInfo* requestInfo) override;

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
  CString CMSAttachmentLibraryURL;
  CString LinkLibraryURL;
  CString DirectoryURL;
  CString CMSDirectoryURL;
  CString SubdocumentURL;
  CString HeartbeatURL;
  CString SpellCheckerURL;
  CString SpellCheckerLang = "en";
  CString SpellCheckerLangFilter;
  BOOL EnablePasteMarkup = FALSE;
  // Bit word; the editing window keeps a pointer to it and reads it at every use.
  DWORD Options = 0;

  // True when Dir is "rtl" in any case.
  bool IsRightToLeft() const override;
  DWORD GetOptions() const override { return Options; }
  const CString& GetNamespaces() const override { return Namespaces; }
  bool IsTimestampEnabled() const override { return EnableTimestamp != FALSE; }
  const CString& GetLang() const override { return Lang; }
  const CString& GetBase() const override { return Base; }
  const CString& GetClassImageFloatLeft() const override { return ClassImageFloatLeft; }
  const CString& GetClassImageFloatRight() const override { return ClassImageFloatRight; }
  const CString& GetImageLibraryURL() const override { return ImageLibraryURL; }
  const CString& GetCMSImageLibraryURL() const override { return CMSImageLibraryURL; }
  const CString& GetAttachmentLibraryURL() const override { return AttachmentLibraryURL; }
  const CString& GetLinkLibraryURL() const override { return LinkLibraryURL; }
  const CString& GetDirectoryURL() const override { return DirectoryURL; }
  const CString& GetSpellCheckerURL() const override { return SpellCheckerURL; }
  const CString& GetSpellCheckerLang() const override { return SpellCheckerLang; }
  const CString& GetSpellCheckerLangFilter() const override { return SpellCheckerLangFilter; }
  bool IsPasteMarkupEnabled() const override { return EnablePasteMarkup != FALSE; }
  const CString& GetSubdocumentURL() const override { return SubdocumentURL; }
  // The origins of the service addresses above (libraries, directory, their CMS forms, spell
  // checker, subdocuments, heartbeat) and of Base.
  bool IsServiceHost(const char* url) const override;

  // The user-interface texts.
  Localization localization{nullptr, "", this};
  const Localization* GetLocalization() const override { return &localization; }

  // The placeholder definitions and icons custom elements show.
  std::vector<PlaceholderDef> placeholders;
  std::vector<IconEntry> icons;
  const std::vector<PlaceholderDef>& GetPlaceholders() const override { return placeholders; }
  const std::vector<IconEntry>& GetIcons() const override { return icons; }

  // The Debug property as persisted text: "yes" or "true" in any case turn the process-wide
  // switch (ProcessValues::debug) on, any other non-empty text turns it off, an empty text
  // leaves it as it is.
  static void SetDebugText(const CString& text);

  // Custom element lists: the text as given and a copy with every blank removed and a "," before
  // the first and after the last name (empty when the text is), searched for "," + name + ",".
  void SetCustomInlineElements(const CString& text);
  void SetCustomBlockElements(const CString& text);
  void SetCustomEmptyElements(const CString& text);
  const CString& GetCustomInlineElements() const { return customInline_; }
  const CString& GetCustomBlockElements() const { return customBlock_; }
  const CString& GetCustomEmptyElements() const { return customEmpty_; }
  const CString& GetNormalizedCustomInlineElements() const override { return customInlineList_; }
  const CString& GetNormalizedCustomBlockElements() const override { return customBlockList_; }
  const CString& GetNormalizedCustomEmptyElements() const override { return customEmptyList_; }

  // Proxy settings. The password is held here only: it is handed to fetchers by reference and
  // never copied into markup, generated pages or any other text the component writes.
  BOOL EnableProxy = TRUE;
  CString Proxy;
  int ProxyPort = 80;
  CString ProxyUser;
  BOOL EnableProxyAuthentication = TRUE;
  void SetProxyPassword(const CString& password) { proxyPassword_ = password; }
  const CString& GetProxyPassword() const override { return proxyPassword_; }
  const CString& GetProxyUser() const override { return ProxyUser; }
  // Recomputes the proxy in use: the trimmed Proxy text while EnableProxy is on.
  void ReadSystemProxySettings();
  // The proxy host in use, empty when none; the port is 80 while no proxy is in use.
  const CString& GetEffectiveProxy() const override { return effectiveProxy_; }
  int GetEffectiveProxyPort() const override { return effectiveProxy_.IsEmpty() ? 80 : ProxyPort; }
  bool IsProxyInUse() const override { return !effectiveProxy_.IsEmpty(); }
  bool IsProxyEnabled() const override { return EnableProxy != FALSE; }
  bool IsProxyAuthenticationEnabled() const override { return EnableProxyAuthentication != FALSE; }

  // The identity sent with the control's requests and with the editing window's.
  RequestInfo requestInfo;
  RequestInfo* GetRequestInfo() override { return &requestInfo; }

  // --- Operations the editing window and the elements call ------------------------------------
  // The toolbar and the events arrive with the control window; until then there is no button to
  // check or enable, no host to ask, and no event fires.
  int CheckToolbarButton(int kind, UINT command, BOOL checked, BOOL byKind) override;
  int EnableToolbarButton(int kind, UINT command, BOOL enabled, BOOL byKind) override;
  int FireDialogProperties(int mode, Element* element) override;
  void FirePaste(BOOL& markup, CString& data) override;
  int FireSOAPCall(const char* url, const char* request, CString& response) override;
  int LoadSubdocument(SubdocumentState& state, const CString& language, const Element& element,
                      CString& markup, bool showErrors) override;

  // Hosted in an HTML page or by the plug-in: SOAPCall, Paste and DialogProperties never fire.
  BOOL hostedInPage = FALSE;
  // The host's handler of SOAPCall (the URL, the request, the answer it fills); none: the event
  // has no listener and every call goes to the network.
  std::function<void(const CString& url, const CString& request, CString& response)> onSOAPCall;

  int IsToolbarButtonChecked(int kind, UINT command, BOOL byKind) override { return 0; }
  void NotifyModified() override {}
  void FireContentChange() override {}
  void UpdateFocusState(BOOL focused) override {}
  void TakeFocus(HWND lost) override {}

  // Set by the plug-in host before the control window is made; the plug-in hosts the control
  // in a page too (hostedInPage).
  bool hostedByPlugin = false;
  bool IsHostedByPlugin() const override { return hostedByPlugin; }
  int HeartbeatInterval = 0;  // seconds
  const CString& GetHeartbeatURL() const override { return HeartbeatURL; }
  int GetHeartbeatInterval() const override { return HeartbeatInterval; }

  // The source view's window, set when the control window makes it.
  HWND sourceViewWindow = nullptr;
  HWND GetSourceViewWindow() const override { return sourceViewWindow; }

 private:
  CString customInline_, customBlock_, customEmpty_;
  CString customInlineList_, customBlockList_, customEmptyList_;
  CString proxyPassword_;
  CString effectiveProxy_;
};
