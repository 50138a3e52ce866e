#pragma once
#include <vector>

#include "platform/cstring.h"
#include "platform/windows_types.h"

class Element;
class Localization;
struct IconEntry;
struct PlaceholderDef;
struct RequestInfo;
struct SubdocumentState;

// Bits of the Options word read below the control.
constexpr DWORD kOptionNoImageDialog = 0x40;  // an uploaded image goes in without its dialog
constexpr DWORD kOptionSoap12 = 0x400;  // SOAP 1.2 in place of SOAP 1.1

// What code below the control asks of it: the settings it reads, the operations it calls and the
// one fetch recipe. The control implements it; the editing window, the localisation table and
// the pictures hold a pointer to it, null when they live without a control (tests, tools).
class ControlServices {
 public:
  virtual ~ControlServices() = default;

  // --- settings read -----------------------------------------------------------------------

  // True when the Dir property is "rtl" in any case.
  virtual bool IsRightToLeft() const = 0;
  // The Options bit word, read at every use.
  virtual DWORD GetOptions() const = 0;
  // Text properties as the host gave them.
  virtual const CString& GetNamespaces() const = 0;
  virtual bool IsTimestampEnabled() const = 0;
  virtual const CString& GetLang() const = 0;
  virtual const CString& GetBase() const = 0;
  virtual const CString& GetClassImageFloatLeft() const = 0;
  virtual const CString& GetClassImageFloatRight() const = 0;
  virtual const CString& GetImageLibraryURL() const = 0;
  virtual const CString& GetCMSImageLibraryURL() const = 0;
  virtual const CString& GetAttachmentLibraryURL() const = 0;
  virtual const CString& GetLinkLibraryURL() const = 0;
  virtual const CString& GetDirectoryURL() const = 0;
  virtual const CString& GetSpellCheckerURL() const = 0;
  virtual const CString& GetSpellCheckerLang() const = 0;
  virtual const CString& GetSpellCheckerLangFilter() const = 0;
  virtual bool IsPasteMarkupEnabled() const = 0;
  // The web service that keeps the document's subdocuments; empty for none.
  virtual const CString& GetSubdocumentURL() const = 0;
  // Whether the control's identity (RequestInfo, the cookie among it) may go to url: its origin
  // is that of one of the configured service addresses or of Base. An address a service's answer
  // names elsewhere is fetched without it.
  virtual bool IsServiceHost(const char* url) const = 0;
  // The localisation table of the control's texts; null when it has none.
  virtual const Localization* GetLocalization() const = 0;
  // The placeholder definitions and the icon list, in their order (placeholder_definitions.h).
  virtual const std::vector<PlaceholderDef>& GetPlaceholders() const = 0;
  virtual const std::vector<IconEntry>& GetIcons() const = 0;
  // The custom element lists with every blank removed and a "," before the first and after the
  // last name (empty when the property is), so that a name is found as "," + name + ",".
  virtual const CString& GetNormalizedCustomInlineElements() const = 0;
  virtual const CString& GetNormalizedCustomBlockElements() const = 0;
  virtual const CString& GetNormalizedCustomEmptyElements() const = 0;
  // A list's normalised form: blanks removed, "," before the first and after the last name.
  static CString NormalizeElementList(const CString& text);
  // Whether name stands between two commas in a normalised list; an empty name is never listed.
  static bool IsListedElement(const CString& normalizedList, const CString& name);
  // The proxy in use: its host (empty when none), its port (80 while none is in use), its user
  // and its password. The password is held by the control only and handed out by reference.
  virtual bool IsProxyInUse() const = 0;
  virtual const CString& GetEffectiveProxy() const = 0;
  virtual int GetEffectiveProxyPort() const = 0;
  virtual const CString& GetProxyUser() const = 0;
  virtual const CString& GetProxyPassword() const = 0;
  // EnableProxy and EnableProxyAuthentication: a request of a control with both on goes through
  // the XMLHTTP transport, otherwise through the own client.
  virtual bool IsProxyEnabled() const = 0;
  virtual bool IsProxyAuthenticationEnabled() const = 0;
  // The control's identity block, sent with every request that names no other.
  virtual RequestInfo* GetRequestInfo() = 0;

  // --- operations called ---------------------------------------------------------------------

  // The toolbar button of the command (with byKind, the first button of that kind; kinds below
  // 6 are refused) is checked or enabled; the toolbar's answer, 0 when there is no such button.
  virtual int CheckToolbarButton(int kind, UINT command, BOOL checked, BOOL byKind) = 0;
  virtual int EnableToolbarButton(int kind, UINT command, BOOL enabled, BOOL byKind) = 0;
  // Fires DialogProperties for the element (mode 1 in the document, 2 not yet inserted): 0, or
  // 1 when the host cancelled the operation, 2 when it cancelled the dialog.
  virtual int FireDialogProperties(int mode, Element* element) = 0;
  // Fires Paste; the values stay as they are when the host is not asked.
  virtual void FirePaste(BOOL& markup, CString& data) = 0;
  // Offers a web-service call to the host through SOAPCall: only for a URL beginning "x-" or
  // "X-", never while the control is hosted in an HTML page or the plug-in. 1 with the host's
  // answer in response; 0 when not offered or the host left the answer empty.
  virtual int FireSOAPCall(const char* url, const char* request, CString& response) = 0;
  // The subdocument client, for the document's state of its service: the markup of the
  // element's subdocument, asked for in the language. 0 when the element is no subdocument
  // (no SubdocumentURL, no definition for its tag, an empty id), 1 when a call failed (its box
  // shown with showErrors), 2 with the service's markup as it came.
  virtual int LoadSubdocument(SubdocumentState& state, const CString& language,
                              const Element& element, CString& markup, bool showErrors) = 0;

  // The toolbar button's checked state, found as above; 0 when there is no such button.
  virtual int IsToolbarButtonChecked(int kind, UINT command, BOOL byKind) = 0;
  // The toolbar button's enabled state, found as above; 0 when there is no such button.
  virtual int IsToolbarButtonEnabled(int kind, UINT command, BOOL byKind) { return 0; }

  // --- the style list (a combo whose entries carry an image: 0 the mark, -1 none) -----------
  // Without a style list nothing happens: 0, -1 for the selection, false for a mark.

  // Selects the combo entry (-1 none).
  virtual int SetStyleSelection(int index) { return 0; }
  virtual int GetStyleSelection() { return -1; }
  // Selects the first entry that shows the mark, or none.
  virtual void SelectFirstMarkedStyle() {}
  // Every entry showing image 0 or 2 shows none.
  virtual void ClearStyleMarks() {}
  // The entry's image (ignored outside the list).
  virtual void SetStyleMark(int index, int image) {}
  virtual bool IsStyleMarked(int index) { return false; }
  // The toolbar's style buttons checked for the selection or the caret: the control's own part
  // of the editing window's style refresh.
  virtual void DisplayStyleButton() {}
  // Fires TagListChange.
  virtual void FireTagListChange() {}

  // --- the expanded editor ------------------------------------------------------------------
  // Runs the expanded editor (a second control in a modal dialog, configured like this one,
  // editing this control's Value) with the title and the two captions: true after OK with the
  // inner document's markup in result, false after Cancel (and without an expanded editor).
  virtual bool RunExpandedEditor(const CString& title, const CString& okCaption,
                                 const CString& cancelCaption, CString& result) {
    return false;
  }
  // The control's link to an open expanded editor is cleared: its Value works on this control
  // again.
  virtual void ClearExpandedEditor() {}

  // --- the editing window's events ----------------------------------------------------------

  // The host's property sinks are told that Value and Data changed.
  virtual void NotifyModified() = 0;
  // Fires ContentChange; the expanded editor's inner control fires nothing.
  virtual void FireContentChange() = 0;
  // The editing window gained (1) or lost (0) the keyboard focus: FocusSet or FocusLost when
  // the control's own state changes.
  virtual void UpdateFocusState(BOOL focused) = 0;
  // The control becomes the active one; lost is the window that had the focus.
  virtual void TakeFocus(HWND lost) = 0;
  // Whether the browser plug-in hosts the control.
  virtual bool IsHostedByPlugin() const = 0;
  // The heartbeat: a GET of the URL every interval seconds (never more often than every 60);
  // none with an empty URL or an interval of 0.
  virtual const CString& GetHeartbeatURL() const = 0;
  virtual int GetHeartbeatInterval() const = 0;

  // --- windows -------------------------------------------------------------------------------

  // The markup source view (a Scintilla window, made hidden with the control window); null while
  // there is none. The tool tip gives it the focus back.
  virtual HWND GetSourceViewWindow() const = 0;

  // --- fetching ------------------------------------------------------------------------------

  // For an "http:" URL of more than 5 characters, cachePath becomes the URL's download-cache
  // file; when the cache is on and that file exists, the URL is replaced by it and the answer is
  // true. Otherwise false and the URL stays.
  virtual bool GetCachedPath(CString& url, CString& cachePath) = 0;
  // Fetches the URL into a local file with the control's proxy and identity (requestInfo, or the
  // control's own when null); localPath receives where the result is. With cacheFile the
  // download cache is used: a cached copy is the result, else the download is stored under the
  // cache's name for the URL; cacheFile receives that name (empty when the URL is not cached),
  // so that a caller finding the file unusable can delete it. A failed download leaves no cache
  // file. Result: 1 for success or a local path, 0 on failure, -1 when the user cancelled.
  virtual int Fetch(const char* url, CString& localPath, CString* cacheFile,
                    RequestInfo* requestInfo) = 0;
};
