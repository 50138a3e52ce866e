#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "control/toolbar_band.h"
#include "foundation/localization.h"
#include "foundation/services/control_services.h"
#include "foundation/services/placeholder_definitions.h"
#include "foundation/services/style_item.h"
#include "net/http/request_info.h"
#include "platform/collections.h"
#include "platform/com/ole_control.h"
#include "platform/controls/scintilla.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"

class CAccessibleObject;
class CReBar;
class CWebBrowser2;
class IDocHostUIHandler;
class CXHTML;

// One installed font family, as the editing window offers them. fontconfig lists a family once,
// so every family has the one character set 1 (DEFAULT_CHARSET).
struct FontFamilyEntry {
  CString name;  // at most 49 bytes, cut at a character boundary
  BYTE charset = 1;
};

// The control object: the root of every editor instance, made by a host through the component's
// entry points (control/exports.h), by the plug-in host or by the expanded editor. It holds every
// property as text (flags and numbers as integers), owns the editing window, the source and
// browser views and the toolbar's rebar, embeds the localisation table and the identity block,
// and fires the events. Code below the control reaches it as ControlServices.
//
// Sources by concern: control_lifecycle.cpp (construction, window creation, tear-down),
// working_folders.cpp and client_identity.cpp (what the constructor prepares),
// control_properties*.cpp (the accessors), control_dispatch.cpp (the dispatch map),
// control_prop_exchange.cpp and control_export.cpp (persistence), value_exchange.cpp (Value in
// and out of the document), source_view.cpp (the markup source view), view_modes.cpp and
// view_pages.cpp (the four views and the preview and screen-reader pages), control_fetch.cpp
// and control_cache.cpp (the one fetch recipe and the download cache), control_methods.cpp and
// control_events.cpp (the methods, the events and the focus), control_toolbar*.cpp (the
// toolbar's bands, layout and dispatch), control_style_list.cpp (the style list, icons and
// placeholders), control_keys.cpp (key routing, accessibility).
class CTarvoXEditorCtrl : public COleControl, public ControlServices {
 public:
  CTarvoXEditorCtrl();
  ~CTarvoXEditorCtrl() override;

  static constexpr const char* kProgID = "Quillnote.XHTMLEditor";
  static constexpr const char* kProductName = "Quillnote";
  // The persisted version 1.7.
  static constexpr DWORD kPersistVersion = 0x00010007;
  static constexpr const char* kDefaultToolbar =
      "ordered-list,unordered-list,,layout-table,data-table,image,line,hyperlink,attachment,"
      "directory,spellchecker,undo,,wysiwyg,source,preview,screen-reader,help";
  static constexpr const char* kDefaultScriptNewWindow = "window.open(this.href);return false;";
  // Window ids of the control's children.
  static constexpr UINT kSourceViewId = 6001;
  static constexpr UINT kBrowserViewId = 6002;
  // The view commands posted to the control window.
  static constexpr UINT kViewSource = 12001, kViewPreview = 12002, kViewWysiwyg = 12003,
                        kViewScreenReader = 12004;
  enum ViewMode { kWysiwyg = 0, kSource = 1, kPreview = 2, kScreenReader = 3 };

  // --- Properties, with the defaults of a new control ----------------------------------------
  // Set through the accessors below (the dispatch map's and the exchange's); the fields are
  // public for the engine, which reads them, and for tests.

  CString Value;
  CString CSS;
  CString EditorCSS;
  CString Styles;
  CString Buttons;
  CString Toolbar = kDefaultToolbar;
  CString Icons;
  CString Placeholders;
  CString LocalizationText;  // the Localization property
  CString PreviewXSLT;       // the property texts; the held sheets are below
  CString ScreenReaderXSLT;
  CString Namespaces;
  CString Mode = "wysiwyg";
  CString Lang = "en";
  CString Dir = "ltr";
  CString Base;
  CString BackgroundColor = "white";
  CString BorderColor = "black";
  CString IndentOutput = "Compact";  // "Friendly" or "Compact"
  CString EscapeUnicode = "no";
  CString ClassImageFloatLeft;
  CString ClassImageFloatRight;
  CString ScriptNewWindow = kDefaultScriptNewWindow;
  CString LatestVersion;
  CString Rel;
  CString Rev;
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
  CString Cookie;
  CString ExpandToolbar;
  CString ExpandWidth;
  CString ExpandHeight;
  BOOL ShowToolbar = TRUE;
  BOOL ShowStyles = TRUE;
  BOOL ExpandShowToolbar = TRUE;
  BOOL ExpandShowStyles = TRUE;
  BOOL AutoHideToolbar = FALSE;  // persisted only
  BOOL EnablePasteMarkup = FALSE;
  BOOL EnableTimestamp = TRUE;
  // The EnableCache property: downloads of "http:" URLs are reused from the cache only when on.
  bool enableCache = false;
  // Bit word; the editing window keeps a pointer to it and reads it at every use.
  DWORD Options = 0;
  int HeartbeatInterval = 60;  // seconds
  // Proxy settings. The password is held here only: it is handed to fetchers by reference and
  // never copied into markup, generated pages, persisted properties or any text it gives out.
  BOOL EnableProxy = TRUE;
  CString Proxy;
  int ProxyPort = 80;
  CString ProxyUser;
  BOOL EnableProxyAuthentication = TRUE;

  // The Options bits the control reads itself.
  static constexpr DWORD kOptionRepairSilently = 0x2;
  static constexpr DWORD kOptionWordWrap = 0x8;
  static constexpr DWORD kOptionNoLineNumbers = 0x10;
  static constexpr DWORD kOptionKeepHardSpaces = 0x100;
  static constexpr DWORD kOptionNoSourceFix = 0x2000;

  // --- Automation accessors (control_properties*.cpp; the dispatch map names them) -----------
  // Setters take UTF-8 text, getters give text back; "live" means the editing window has its
  // window, "design" that the container is being designed.

  CString GetValue();
  void SetValue(const char* text);
  CString GetData() { return GetValue(); }
  void SetData(const char* text);
  CString GetCSS();
  void SetCSS(const char* text);
  void SetEditorCSS(const char* text);
  CString GetStyles();
  void SetStyles(const char* text);
  CString GetButtons();
  void SetButtons(const char* text);
  CString GetLocalizationProperty();
  void SetLocalizationProperty(const char* text);
  void SetLang(const char* text);
  CString GetScreenReaderXSLTProperty();
  void SetScreenReaderXSLTProperty(const char* text);
  CString GetPreviewXSLTProperty();
  void SetPreviewXSLTProperty(const char* text);
  void SetImageLibraryURL(const char* text);
  void SetAttachmentLibraryURL(const char* text);
  void SetLinkLibraryURL(const char* text);
  void SetDirectoryURL(const char* text);
  void SetSpellCheckerURL(const char* text);
  void SetSpellCheckerLang(const char* text);
  void SetSpellCheckerLangFilter(const char* text);
  void SetSubdocumentURL(const char* text);
  void SetBase(const char* text);
  void SetDir(const char* text);
  void SetBackgroundColor(const char* text);
  void SetBorderColor(const char* text);
  BOOL GetIndentOutput() { return IndentOutput == "Friendly"; }
  void SetIndentOutput(BOOL friendly);
  BOOL GetEscapeUnicode();
  void SetEscapeUnicode(BOOL escape);
  BOOL GetDebug();
  void SetDebug(BOOL on);
  CString GetVersion();
  DWORD GetOptionsProperty() { return Options; }
  void SetOptions(DWORD options);
  CString GetMode();
  void SetMode(const char* text);
  void SetToolbar(const char* text);
  void SetShowToolbar(BOOL show);
  void SetShowStyles(BOOL show);
  void SetEnablePasteMarkup(BOOL enable);
  void SetEnableProxy(BOOL enable);
  void SetCookie(const char* text);
  void SetLatestVersion(const char* text);
  void SetIcons(const char* text);
  void SetPlaceholders(const char* text);
  void SetScriptNewWindow(const char* text);
  void SetCustomInlineElements(const char* text);
  void SetCustomBlockElements(const char* text);
  void SetCustomEmptyElements(const char* text);
  void SetRel(const char* text);
  void SetRev(const char* text);
  // The password cannot be read back: a page's script could otherwise take it.
  CString GetProxyPasswordProperty() { return CString(); }
  void SetProxyPassword(const char* password);
  void SetProxyPassword(const CString& password) { SetProxyPassword(password.GetString()); }
  // The identity values: the first 200 bytes (whole characters) go into RequestInfo, with every
  // control character dropped, since each one travels as a header.
  enum Identity {
    kDocumentID, kUserID, kSessionID, kTransactionID, kClientID, kInstanceID, kTagID, kZoneID,
    kProjectID, kAreaID, kGroupID, kParentID, kContainerID, kObjectID, kIdentityCount
  };
  void SetIdentity(Identity which, const char* text);
  const CString& GetIdentity(Identity which) const;
  // Marks the control modified after a property change.
  void MarkModified() { SetModifiedFlag(); }

  // Writes the document back into Value and copies it out (the expanded editor reads its inner
  // control with it).
  void GetValueText(CString& out);
  // Recomputes the proxy in use (see IsProxyInUse).
  void ReadSystemProxySettings();
  // The update reminder: a box when the text names a version newer than the component's.
  void CheckLatestVersion();
  // Whether the version text a.b.c.d is newer than the other, compared part by part (missing
  // parts count 0, further parts are not read).
  static bool IsNewerVersion(const char* candidate, const char* current);
  // The Debug property as persisted text: "yes" or "true" in any case turn the process-wide
  // switch on, any other non-empty text turns it off, an empty text leaves it as it is.
  static void SetDebugText(const CString& text);

  // --- Persistence (control_prop_exchange.cpp, control_export.cpp) ---------------------------
  void DoPropExchange(CPropExchange* exchange) override;
  void OnResetState() override;
  // The first "%SystemDrive%", "%AppPath%" and "%InstallPath%" in the text are replaced.
  void ExpandPathVariables(CString& text) const;
  // The control's settings as upper-cased names and texts, for the expanded editor's inner
  // control (through a CPluginPropExchange). Neither Value nor the proxy password is listed.
  void ExportProperties(CStringList& names, CStringList& values);
  // Set by the plug-in host and the expanded editor around their exchange: it counts as loading.
  BOOL forcedLoad = FALSE;

  // --- Value exchange (value_exchange.cpp) ----------------------------------------------------
  // Brings Value up to date from the document (and first from the source view when it shows).
  int UpdateValueFromDocument();
  // Stores the text as Value and loads it into a live document, repairing it or falling back to
  // the source view so that nothing the host gave is lost.
  void LoadValueIntoDocument(const CString& text);
  // 1 when the user chose to stay in the source view, 0 when it may be left.
  int ApplySourceToDocument();
  // Whether the text is well formed as the content of one element; with show the result is
  // told in a box. The source view then selects the error's line.
  BOOL ValidateSource(const CString& text, BOOL show);

  // --- The control window (control_lifecycle.cpp, control_views.cpp) -------------------------
  // When the editing window object exists: its window is destroyed and the object deleted, the
  // toolbar emptied.
  void DestroyEditor();
  // Empties the toolbar's bands and button definitions (the toolbar's own issue fills them).
  void EmptyToolbar();
  // The host page's cookie, used only while the Cookie property is empty.
  void SetHostCookie(const char* cookie);
  // The installed font families, handed to the editing window.
  void EnumFontNames();
  void FreeFontNames() { fontFamilies.clear(); }
  // Switches to the view (0..3) when another is shown; the source view may refuse to be left.
  void SwitchView(ViewMode mode);
  // WM_COMMAND: the view commands and the source view's commands.
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

  // --- The source view (source_view.cpp) ------------------------------------------------------
  // Every message to the source view goes through its direct function; 0 before it exists.
  LRESULT SendEditor(UINT message, WPARAM wp = 0, LPARAM lp = 0);
  // The source view's text (UTF-8).
  CString GetSourceText();
  void SetSourceText(const CString& text);
  // The line-number margin: 30 pixels wide, or none.
  void SetLineNumberMargin(BOOL show);
  // The language's character set (process-wide) and the source view's fonts for it.
  void ApplyLanguageSettings();
  // The fonts, styles, lexer properties, fold margin and markers; the last answer.
  LRESULT SetSourceFonts(int charset);
  void SetNormalColours();
  void SetDimmedColours();
  // The commands of the source view's menu, and copy, paste and cut without it.
  static constexpr UINT kSourceCopyKey = 32832, kSourcePasteKey = 32833, kSourceCutKey = 32834;
  static constexpr UINT kSourceValidate = 32846, kSourceWhitespace = 32847, kSourceWordWrap = 32848,
                        kSourceDimTags = 32849, kSourceCut = 32850, kSourceUndo = 32851,
                        kSourceCopy = 32852, kSourcePaste = 32853, kSourceSelectAll = 32854;
  // True when the command was one of them.
  bool OnSourceCommand(UINT id);
  // Ctrl+C: the selected bytes as plain text on the clipboard; nothing without a selection.
  void SourceCopy();
  void SourceSelectAll();
  // The menu at the screen point, only when it lies on the shown source view.
  void OnSourceContextMenu(CPoint point);
  // A click on the fold margin at the text position, with the SCMOD_ modifiers.
  void OnSourceMarginClick(LPARAM position, int modifiers);
  // Shows or hides the lines of the fold whose header is line; line ends past the fold.
  void ExpandFold(int& line, bool expand, bool force, int visibleLevels, int level);
  BOOL whitespaceShown = FALSE;
  BOOL dimTags = FALSE;

  // --- The views (view_modes.cpp, view_pages.cpp) --------------------------------------------
  // Commands 12003, 12001, 12002 and 12004. The WYSIWYG switch answers 1 when the source view
  // refused to be left.
  int ShowWysiwygView();
  void ShowSourceView();
  void ShowPreviewView();
  void ShowScreenReaderView();
  // The name of a view: "wysiwyg", "source", "preview", "screen-reader"; empty for any other.
  static const char* ModeName(int mode);
  // The browser's first page: one blank.
  void ShowBrowserPage();
  // The browser's document gets the control's UI handler, once.
  void InstallBrowserUIHandler();
  // The page of the preview or the screen reader written to its file in the temp folder and
  // shown in the browser view; the page's path.
  CString ShowPreviewPage();
  CString ShowScreenReaderPage();
  // The text the page files of the views show: the document transformed, the document itself
  // when there is no sheet or the result is empty, or a message when the sheet failed.
  CString BuildPreviewPage();
  CString BuildScreenReaderPage();
  CWebBrowser2* GetBrowser() const { return browser_.get(); }
  // How long a view's transform may run, in milliseconds.
  int transformTimeLimit = 20000;

  CXHTML* GetEditor() const { return editor_.get(); }
  // The editing window object exists and has its window.
  bool IsLiveEditor() const;
  ViewMode viewMode = kWysiwyg;
  // Set when the container's ambient UserMode is false: no editor is made.
  BOOL designMode = FALSE;
  // Hosted in an HTML page or by the plug-in: SOAPCall, Paste and DialogProperties never fire.
  BOOL hostedInPage = FALSE;
  // Set by the plug-in host before the control window is made; the plug-in hosts the control
  // in a page too (hostedInPage).
  bool hostedByPlugin = false;
  // Set at the end of OnCreate, cleared by the destructor.
  BOOL created = FALSE;
  // The expanded editor's inner control while it is open (its Part links the two); Value and
  // Data follow the chain.
  CTarvoXEditorCtrl* expandedEditor = nullptr;
  std::vector<FontFamilyEntry> fontFamilies;
  // The source view: its window, direct function and pointer, and the word-wrap flag.
  HWND sourceViewWindow = nullptr;
  SciFnDirect sourceFunction = nullptr;
  LPARAM sourcePointer = 0;
  BOOL wordWrap = FALSE;
  // The toolbar area: its left offset and height (0 until laid out).
  int toolbarLeft = 1;
  int toolbarHeight = 0;
  // The held preview and screen-reader sheets (built in, inline or loaded), and whether the
  // screen-reader sheet failed to load.
  CString previewXslt;
  CString screenReaderXslt;
  BOOL screenReaderXsltFailed = FALSE;
  // The parsed colours (0x00BBGGRR).
  COLORREF backgroundColorValue = 0xFFFFFF;
  COLORREF borderColorValue = 0;
  // The Rel and Rev values for the hyperlink dialog: slot 0 empty, then the values, at least
  // 101 slots; empty for an empty text.
  const std::vector<CString>& GetRelValues() const { return relValues_; }
  const std::vector<CString>& GetRevValues() const { return revValues_; }
  // The folders the path variables stand for.
  const CString& GetSystemDrive() const { return systemDrive_; }
  const CString& GetProgramFilesFolder() const { return programFilesFolder_; }

  // --- Events ---------------------------------------------------------------------------------
  // The host's handler of SOAPCall (the URL, the request, the answer it fills); none: the event
  // has no listener and every call goes to the network.
  std::function<void(const CString& url, const CString& request, CString& response)> onSOAPCall;

  // --- ControlServices ------------------------------------------------------------------------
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
  // The origins of the service addresses (libraries, directory, their CMS forms, spell checker,
  // subdocuments, heartbeat) and of Base.
  bool IsServiceHost(const char* url) const override;
  const Localization* GetLocalization() const override { return &localization; }

  // The placeholder definitions and icons custom elements show.
  std::vector<PlaceholderDef> placeholders;
  std::vector<IconEntry> icons;
  const std::vector<PlaceholderDef>& GetPlaceholders() const override { return placeholders; }
  const std::vector<IconEntry>& GetIcons() const override { return icons; }

  const CString& GetCustomInlineElements() const { return customInline_; }
  const CString& GetCustomBlockElements() const { return customBlock_; }
  const CString& GetCustomEmptyElements() const { return customEmpty_; }
  const CString& GetNormalizedCustomInlineElements() const override { return customInlineList_; }
  const CString& GetNormalizedCustomBlockElements() const override { return customBlockList_; }
  const CString& GetNormalizedCustomEmptyElements() const override { return customEmptyList_; }
  const CString& GetProxyPassword() const override { return proxyPassword_; }
  const CString& GetProxyUser() const override { return ProxyUser; }
  // The proxy host in use, empty when none; the port is 80 while no proxy is in use, and for a
  // ProxyPort that names no port (outside 1 to 65535).
  const CString& GetEffectiveProxy() const override { return effectiveProxy_; }
  int GetEffectiveProxyPort() const override {
    return effectiveProxy_.IsEmpty() || ProxyPort < 1 || ProxyPort > 65535 ? 80 : ProxyPort;
  }
  bool IsProxyInUse() const override { return !effectiveProxy_.IsEmpty(); }
  bool IsProxyEnabled() const override { return EnableProxy != FALSE; }
  bool IsProxyAuthenticationEnabled() const override { return EnableProxyAuthentication != FALSE; }
  // Whether a request to the URL passes the proxy: false for the hosts no_proxy names, when the
  // proxy came from the environment.
  bool UsesProxyFor(const char* url) const;
  RequestInfo* GetRequestInfo() override { return &requestInfo; }
  // The toolbar's buttons by command id, or with byKind the first button of the kind (kinds
  // below 6 are refused): the toolbar's answer, 0 when no button was found.
  int CheckToolbarButton(int kind, UINT command, BOOL checked, BOOL byKind) override;
  int EnableToolbarButton(int kind, UINT command, BOOL enabled, BOOL byKind) override;
  int IsToolbarButtonChecked(int kind, UINT command, BOOL byKind) override;
  int IsToolbarButtonEnabled(int kind, UINT command, BOOL byKind) override;
  int FireDialogProperties(int mode, Element* element) override;
  void FirePaste(BOOL& markup, CString& data) override;
  int FireSOAPCall(const char* url, const char* request, CString& response) override;
  int LoadSubdocument(SubdocumentState& state, const CString& language, const Element& element,
                      CString& markup, bool showErrors) override;
  // Asks the host's property sinks whether Value may change; when none refuses, tells them that
  // Value and then Data changed.
  void NotifyModified() override;
  void FireContentChange() override;
  // Recomputes whether the keyboard focus is inside the control window (the window or one of
  // its descendants) and fires FocusSet or FocusLost when that changed.
  void UpdateFocusState(BOOL focused) override;
  void TakeFocus(HWND lost) override;
  // The style list (control_style_list.cpp): the combo's selection and its items' marks.
  int SetStyleSelection(int index) override;
  int GetStyleSelection() override;
  void SelectFirstMarkedStyle() override;
  void ClearStyleMarks() override;
  void SetStyleMark(int index, int image) override;
  bool IsStyleMarked(int index) override;
  void FireTagListChange() override;
  bool IsHostedByPlugin() const override { return hostedByPlugin; }
  const CString& GetHeartbeatURL() const override { return HeartbeatURL; }
  int GetHeartbeatInterval() const override { return HeartbeatInterval; }
  HWND GetSourceViewWindow() const override { return sourceViewWindow; }

  // --- Methods (control_methods.cpp) ---------------------------------------------------------
  // Each acts only on a live editor in the WYSIWYG view (SetAttribute and RemoveAttribute in any
  // view; Fix everywhere).
  void CallToolbarButton(const char* id);
  void ApplyStyleID(const char* id);
  void ApplyStyleXML(const char* style);
  void InsertXML(const char* markup);
  void InsertText(const char* text);
  CString CurrentStyles();
  CString Fix(const char* markup);
  void SetAttribute(const char* path, const char* name, const char* value);
  void RemoveAttribute(const char* path, const char* name);
  void AboutBox();
  CString GetSelectedXML();
  CString GetSelectedText();
  CString GetTagListForm(int form);

  // --- Events (control_events.cpp) -----------------------------------------------------------
  enum EventId : DISPID {
    kButtonClick = 1, kTagListChange, kContentChange, kSOAPCall, kPaste, kFocusSet, kFocusLost,
    kDialogProperties, kModeChange
  };
  const EventTable& GetEventMap() const override;
  // The control whose host hears this control's events: the owner of an expanded editor's
  // inner control, else this one.
  CTarvoXEditorCtrl* owningControl = nullptr;
  CTarvoXEditorCtrl& EventTarget() { return owningControl ? *owningControl : *this; }
  void FireButtonClick(const CString& key, const char* state);
  void FireModeChange(const char* from, const char* to);
  // The attribute exchange text of DialogProperties: names and values escaped.
  static CString BuildAttributeExchange(const Element& element);
  // Whether the focus is inside the control at the last check.
  BOOL focusInside = FALSE;

  // --- The toolbar (control_toolbar.cpp, control_toolbar_layout.cpp, control_toolbar_dispatch.cpp)
  // The bands shown (the style list first) and the spare ones; the definitions of Buttons as
  // records (what CallToolbarButton performs); the style list as the combo shows it.
  std::vector<std::unique_ptr<ToolbarBand>> activeBands;
  std::vector<std::unique_ptr<ToolbarBand>> bandPool;
  std::vector<ToolbarButtonDef> buttonDefinitions;
  StyleList styleItems;
  CString undefinedButtonText;
  // The first command id of a build.
  static constexpr UINT kFirstButtonCommand = 36000;
  // Makes the rebar with the style list and ten toolbar bands; false when the rebar fails.
  bool CreateToolbarArea();
  void RebuildToolbar();
  void LoadButtonDefinitions();
  void BuildToolbar();
  void InsertBands();
  void ResizeBands();
  // Lays the rebar out across the control; with announce only when its height changed.
  LRESULT LayoutToolbar(BOOL announce);
  void MoveViewsBelowToolbar();
  void SetToolbarBackground();
  void FillStyleList();
  void ReleaseBands();
  // 1 when a toolbar button took the command (wParam of WM_COMMAND).
  int OnToolbarCommand(WPARAM wp);
  // Performs the button by its kind; 1 when acted on.
  int DispatchToolbarButton(ToolbarButtonDef& button);
  // Unchecks the view buttons, then checks kind 23 to 26 (-1: the current view's).
  void SetModeButtons(int kind);
  void EnableToolbarButtons(BOOL enable);
  void RefreshToolbarState();
  // Checks the style buttons that match the selection's or the caret's elements.
  void DisplayStyleButton() override;
  // The screen rectangle of the first button of the kind; empty when there is none.
  void GetToolbarButtonRect(int kind, RECT* rect);
  // The program of the default browser's open command (registry), unless browser is set.
  static void GetDefaultBrowserCommand(CString& browser);
  // The style list of Styles (or the built-in list), the icons and the placeholders.
  void LoadStyles();
  void LoadStylesOrDefault();
  void LoadIcons();
  void LoadPlaceholders();
  // The bytes of the first icon of the name (exact); null when there is none.
  const std::string* FindIconData(const CString& name) const;
  // The style-list combo, null without one.
  CAutoWidthComboBox* GetStyleCombo() const;

  // --- The control window (control_keys.cpp, control_accessibility.cpp) ---------------------
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

  // --- Fetching (control_fetch.cpp, control_cache.cpp) ---------------------------------------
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
  // A property's URL as text (CSS, Styles, Buttons, Localization, the XSLT sheets): the file's
  // content as UTF-8; false when it cannot be fetched or read. While the control is hosted in a
  // page, local paths and file: URLs are refused (a page's script must not read local files).
  // A fetched text is kept for the address until the address changes or fails.
  bool FetchPropertyText(const CString& url, CString& text, bool useCache);

  // The user-interface texts.
  Localization localization{nullptr, "", this};
  // The identity sent with the control's requests and with the editing window's.
  RequestInfo requestInfo;

  const DispatchTable& GetDispatchMap() const override;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnContextMenu(CWnd* window, CPoint point) override;
  void OnSetFocus(CWnd* oldWindow) override;
  void OnKillFocus(CWnd* newWindow) override;
  BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
  void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;

 private:
  void PrepareWorkingFolders();
  void WriteClientIdentification();
  void LoadBuiltInXslt();
  void CreateSourceView(const CREATESTRUCT& cs, const RECT& childRect);
  // Step 19 of the window creation: Value cleaned up, or repaired, or kept for the source view.
  void NormaliseValueForCreation(CString& asGiven, bool& repaired);
  // Tidy's repair of markup that does not parse, with the hard spaces kept by option, then the
  // clean-up with the flags. False when the result still does not parse.
  bool RepairMarkup(CString& text, int cleanupFlags);
  // The source view shows the text as given; the other buttons wait until it is left.
  void FallBackToSourceView(const CString& asGiven);
  // The shown view's window in front, the others hidden.
  void ShowOnly(ViewMode mode);
  // The preview's or the screen reader's switch.
  void ShowPageView(ViewMode mode);
  // A page of the views written to its file and shown: the name's suffix after the time.
  CString ShowPage(const CString& text, const char* timeFormat, bool withoutCache);
  // The text of an XSLT property as the held sheet (inline, built in, or fetched); failure
  // gives the text with the address.
  void LoadXslt(const CString& text, CString& held, const char* builtIn, const char* failureFormat,
                bool screenReader);
  void ReloadLocalization();
  // The editing window's copies of the settings it keeps (its creation and the setters of those
  // settings give them).
  void GiveEditorSettings();
  void EmptyStaleTempFiles();
  // BackgroundColor and BorderColor into their colour values.
  void ParseColourValues();
  // A live editor's rule lists loaded again from CSS (master) and EditorCSS (editor), then the
  // document laid out and repainted.
  void ApplyStyleSheets(bool master, bool editor);
  int FetchWith(const char* url, CString& localPath, CString* cacheFile, RequestInfo* requestInfo,
                int idleSeconds);
  void RebuildValueList(const CString& text, std::vector<CString>& list);
  void ChangedBoundProperty(DISPID id);

  // The border colour, the background inset by 1 and the display name at (3, 3).
  void DrawDesignBox(CDC& dc, const CRect& box);
  // The toolbar band of the kind from the pool (a new one when the pool has none left).
  std::unique_ptr<ToolbarBand> TakeBand(int kind);
  std::unique_ptr<ToolbarBand> MakeBand(int kind);
  void AddButtonImages(ToolbarBand& band, ToolbarButtonDef& button, CDC* dc);
  // The text of a definition property: inline when it holds the root's start tag, the built-in
  // resource when empty, else fetched; false when a fetch fails (nothing is to load then).
  bool ReadDefinitionText(const CString& property, const char* rootTag, const char* builtIn,
                          CString& text);
  // Buttons loaded and filtered by the language; false when there is no document.
  bool LoadButtonsDocument(XmlDocument& document);
  // The style item applied at the caret or to the selection (marked: taken away); true when
  // the document changed.
  bool ApplyStyleToDocument(const StyleItem& item, bool marked);
  // Whether the selection (or the caret) lies inside such an element with that class.
  bool IsCurrentUnderStyle(const CString& name, const CString& className);
  // The toolbar's record of the key, null when the toolbar has none.
  ToolbarButtonDef* FindToolbarRecord(const CString& key);
  // Check, enable and the two queries: the button, with the band's toolbar, or null.
  ToolbarButtonDef* FindButton(int kind, UINT command, BOOL byKind, CToolBar** toolbar);
  // The row index of each style item as the combo shows it (a group's header takes a row).
  std::vector<int> StyleRows() const;
  ComPtr<CAccessibleObject> accessible_;
  std::unique_ptr<CXHTML> editor_;
  // The document as written when the source view was entered, which Discard goes back to.
  CString sourceEntryMarkup_;
  std::unique_ptr<CWebBrowser2> browser_;
  // The browser's UI handler, made with the first page whose document takes it.
  IDocHostUIHandler* browserUIHandler_ = nullptr;
  // The 32-bit value in the page files' names that tells this control's pages from others'.
  DWORD pageId_ = 0;
  std::unique_ptr<CReBar> rebar_;
  CString customInline_, customBlock_, customEmpty_;
  CString customInlineList_, customBlockList_, customEmptyList_;
  CString proxyPassword_;
  CString effectiveProxy_;
  CString noProxy_;  // the environment's no_proxy, when the proxy came from it
  std::vector<CString> relValues_, revValues_;
  CString systemDrive_;
  CString programFilesFolder_;
  // The last text fetched for a property's address.
  struct FetchedText {
    CString url;
    CString text;
  };
  std::vector<FetchedText> fetched_;
};

// The address of the first Ethernet adapter as "%02X-%02X-%02X-%02X-%02X-%02X" into a buffer
// of at least 18 bytes; 1 when one was written, 0 when there is none.
int GetMachineAddress(char* buffer);
// The text cut to capacity bytes at a character boundary, every control character dropped: what
// a field of RequestInfo may hold, since each field travels as a header.
CString FitIdentityField(const char* text, int capacity);
