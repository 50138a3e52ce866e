// The property exchange: every persisted name in its order, as text, with what loading makes
// of it; the reset; the path variables.
#include <cstdlib>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/services/process_values.h"
#include "foundation/url_helpers.h"

namespace {

// Anything else counts as no, the empty text included, so callers that want empty to mean
// "unchanged" must test for it first. Blanks are not trimmed here either.
bool IsYesOrTrue(const CString& text) {
  return text.CompareNoCase("yes") == 0 || text.CompareNoCase("true") == 0;
}

CString Decimal(unsigned long value) {
  CString text;
  text.Format("%lu", value);
  return text;
}

// Reading stops at the first character that is not a digit, and a text without a leading number
// gives 0: "8080" gives 8080, "" gives 0.
unsigned long ReadDecimal(const CString& text) { return std::strtoul(text, nullptr, 10); }

// One exchange, with the control's loading rules for flags, numbers and trimmed texts.
class Exchange {
 public:
  // loading is passed in rather than read from px, because a forced load applies the loading rules
  // whatever px reports.
  Exchange(CPropExchange* px, bool loading) : px_(px), loading_(loading) {}
  bool loading() const { return loading_; }

  // A text with a fixed default.
  void Text(const char* name, CString& value, const char* defaultText = "") {
    PX_String(px_, name, value, CString(defaultText));
  }
  // Returns a copy of the resulting value, so that a caller can exchange and test for empty in one
  // expression. On saving nothing is trimmed.
  CString Trimmed(const char* name, CString& value, const char* defaultText = "") {
    Text(name, value, defaultText);
    if (loading_) value.Trim();
    return value;
  }
  // A flag saved as yes (or Yes) or no, its current value the default. Loading: "yes" or
  // "true" turn it on; any other non-empty text turns it off, an empty one leaves it.
  void Flag(const char* name, BOOL& flag, bool capitalised) {
    // The current state serves as text and as default, so a name the host does not give leaves the
    // flag alone: FALSE becomes "No", comes back as "No" and is read as FALSE.
    CString text = Saved(flag, capitalised);
    PX_String(px_, name, text, text);
    if (!loading_) return;
    text.Trim();
    if (!text.IsEmpty()) flag = IsYesOrTrue(text);
  }
  // A flag whose rule reads the loaded text itself.
  CString FlagText(const char* name, BOOL flag, const char* defaultText = nullptr) {
    // The text comes back untrimmed and flag is not changed; the caller applies its own rule. A
    // null defaultText means that the current state is the default.
    CString text = Saved(flag, false);
    PX_String(px_, name, text, CString(defaultText ? defaultText : text.GetString()));
    return text;
  }
  // With a null defaultText a missing name yields the current number again; with "" it yields an
  // empty text, and load must decide what that means. load does not run on saving.
  void Number(const char* name, unsigned long current, const char* defaultText,
              const std::function<void(const CString&)>& load) {
    CString text = Decimal(current);
    PX_String(px_, name, text, CString(defaultText ? defaultText : text.GetString()));
    if (loading_) load(text);
  }

 private:
  static CString Saved(BOOL flag, bool capitalised) {
    return flag ? (capitalised ? "Yes" : "yes") : (capitalised ? "No" : "no");
  }
  CPropExchange* px_;
  bool loading_;
};

}  // namespace

void CTarvoXEditorCtrl::ExpandPathVariables(CString& text) const {
  // Replaces the first occurrence only, and the search is case-sensitive. In "%AppPath%/a.css" at
  // is 0, the 9 characters of the variable go and the folder takes their place, leaving "/a.css"
  // after it.
  auto first = [&text](const char* variable, const CString& value) {
    const int at = text.Find(variable);
    if (at < 0) return;
    text.Delete(at, static_cast<int>(std::char_traits<char>::length(variable)));
    text.Insert(at, value);
  };
  first("%SystemDrive%", systemDrive_);
  first("%AppPath%", programFilesFolder_);
  first("%InstallPath%", systemDrive_);
}

void CTarvoXEditorCtrl::OnResetState() { COleControl::OnResetState(); }

// Saving, loading and resetting share this one pass, so whatever may happen only on loading is
// guarded by loading. The version goes first and the names follow in a fixed order. Several steps
// read what earlier ones settled: designMode, the expanded paths, Lang.
void CTarvoXEditorCtrl::DoPropExchange(CPropExchange* px) {
  ExchangeVersion(px, kPersistVersion);
  ExchangeStockProps(px);
  if (!AmbientUserMode()) designMode = TRUE;
  Exchange x(px, px->IsLoading() || forcedLoad);
  const bool loading = x.loading();
  // What is saved is the document as it stands, not the text it was loaded from.
  if (!loading && IsLiveEditor()) UpdateValueFromDocument();

  x.Text("Rel", Rel);
  if (loading) RebuildValueList(Rel, relValues_);
  x.Text("Rev", Rev);
  if (loading) RebuildValueList(Rev, revValues_);
  x.Text("SubdocumentURL", SubdocumentURL);
  x.Text("CMSDirectoryURL", CMSDirectoryURL);
  // Flag needs a BOOL to refer to, so enableCache goes through a local and is copied back.
  BOOL cache = enableCache;
  x.Flag("EnableCache", cache, true);
  enableCache = cache != FALSE;
  x.Flag("EnableProxy", EnableProxy, true);
  // Forgets the proxy worked out earlier, so that it does not outlive the setting that allowed it.
  if (loading && !EnableProxy) effectiveProxy_.Empty();
  x.Number("HeartbeatInterval", static_cast<unsigned long>(HeartbeatInterval), nullptr,
           [this](CString text) {
             text.Trim();
             // An empty text keeps the interval, whereas "0" is taken as a value.
             if (!text.IsEmpty()) HeartbeatInterval = static_cast<int>(ReadDecimal(text));
           });
  x.Trimmed("HeartbeatURL", HeartbeatURL);
  x.Text("ExpandWidth", ExpandWidth);
  x.Text("ExpandHeight", ExpandHeight);
  x.Text("ExpandToolbar", ExpandToolbar);
  x.Flag("ExpandShowToolbar", ExpandShowToolbar, true);
  x.Flag("ExpandShowStyles", ExpandShowStyles, true);
  x.Flag("AutoHideToolbar", AutoHideToolbar, true);
  // Trimmed must stay on the left of the &&: it does the exchange, which has to run on saving as
  // well.
  if (x.Trimmed("Dir", Dir).IsEmpty() && loading) Dir = "ltr";
  x.Text("CustomInlineElements", customInline_);
  x.Text("CustomBlockElements", customBlock_);
  x.Text("CustomEmptyElements", customEmpty_);
  if (loading) {
    // The lists are derived from the texts; the texts themselves stay as given, since they are
    // what is saved and exported.
    customInlineList_ = NormalizeElementList(customInline_);
    customBlockList_ = NormalizeElementList(customBlock_);
    customEmptyList_ = NormalizeElementList(customEmpty_);
  }
  x.Trimmed("Proxy", Proxy);
  x.Number("ProxyPort", static_cast<unsigned long>(ProxyPort), "", [this](const CString& text) {
    ProxyPort = static_cast<int>(ReadDecimal(text));
    // A missing or unreadable port arrives as 0 and becomes 80; "8080" stays 8080.
    if (ProxyPort == 0) ProxyPort = 80;
  });
  x.Trimmed("ProxyUser", ProxyUser);
  // The password is taken from a host that gives it and never written back: no persisted form
  // holds it in the clear.
  if (loading && !dynamic_cast<CResetPropExchange*>(px)) {
    CString password = proxyPassword_;
    // The present password is the default, so a host that gives none leaves it in place.
    if (PX_String(px, "ProxyPassword", password, proxyPassword_)) proxyPassword_ = password.Trim();
  } else if (loading) {
    // A reset has to clear it explicitly, because the branch above would keep the old one.
    proxyPassword_.Empty();
  }

  // Two names for one content. Saving writes the same text under both; loading prefers "Value" and
  // falls back to "Data" when that is empty. Locals keep the second exchange from overwriting the
  // first.
  CString value = Value, data = Value;
  x.Text("Value", value);
  x.Text("Data", data);
  if (loading) {
    Value = !value.IsEmpty() ? value : data;
    if (!designMode) ReadSystemProxySettings();
  }
  x.Text("CSS", CSS);
  if (loading) ExpandPathVariables(CSS);
  // Persisted as yes or no, while the member holds "Friendly" or "Compact"; the way back is at the
  // end, once loading is known to be complete.
  CString indent = IndentOutput.CompareNoCase("Friendly") == 0 ? "yes" : "no";
  x.Text("IndentOutput", indent);
  x.Text("ImageLibraryURL", ImageLibraryURL);
  x.Text("AttachmentLibraryURL", AttachmentLibraryURL);
  x.Text("Styles", Styles);
  if (loading) ExpandPathVariables(Styles);
  x.Text("LinkLibraryURL", LinkLibraryURL);
  x.Text("Buttons", Buttons);
  if (loading) ExpandPathVariables(Buttons);
  CString debug = x.FlagText("Debug", ProcessValues::debug, "no");
  x.Text("BackgroundColor", BackgroundColor, "white");
  x.Text("BorderColor", BorderColor, "black");
  x.Text("Base", Base);
  x.Text("EscapeUnicode", EscapeUnicode, "no");
  x.Text("SpellCheckerURL", SpellCheckerURL);
  x.Text("SpellCheckerLangFilter", SpellCheckerLangFilter);
  if (x.Trimmed("SpellCheckerLang", SpellCheckerLang, "en").IsEmpty()) SpellCheckerLang = "en";
  x.Text("DirectoryURL", DirectoryURL);
  x.Text("Mode", Mode);
  if (Mode.IsEmpty()) Mode = "wysiwyg";
  x.Text("Toolbar", Toolbar, kDefaultToolbar);
  // A looser rule than IsYesOrTrue: the flag is on unless "no" or "false" occurs somewhere in the
  // text, in any case. "1" and an empty text turn it on, "NO" turns it off.
  auto showRule = [](const CString& text) {
    CString lower = text;
    lower.MakeLower();
    return lower.Find("no") < 0 && lower.Find("false") < 0;
  };
  CString showToolbar = x.FlagText("ShowToolbar", ShowToolbar, "yes");
  CString showStyles = x.FlagText("ShowStyles", ShowStyles, "yes");
  if (loading) {
    ShowToolbar = showRule(showToolbar);
    ShowStyles = showRule(showStyles);
  }
  CString paste = x.FlagText("EnablePasteMarkup", EnablePasteMarkup);
  // Unlike Flag, an empty text turns this one off; it is a missing name that keeps the current
  // state, through the default.
  if (loading) EnablePasteMarkup = IsYesOrTrue(paste.Trim());
  CString authentication = x.FlagText("EnableProxyAuthentication", EnableProxyAuthentication, "");
  // The default is empty rather than the current state, so a missing name is skipped here and the
  // flag stays as it was.
  if (loading && !authentication.IsEmpty()) EnableProxyAuthentication = IsYesOrTrue(authentication);
  x.Text("ClassImageFloatLeft", ClassImageFloatLeft);
  x.Text("ClassImageFloatRight", ClassImageFloatRight);
  x.Text("EditorCSS", EditorCSS);
  x.Text("CMSImageLibraryURL", CMSImageLibraryURL);
  x.Text("CMSAttachmentLibraryURL", CMSAttachmentLibraryURL);
  x.Text("Lang", Lang, "en");
  x.Number("Options", Options, "", [this](const CString& text) {
    Options = static_cast<DWORD>(ReadDecimal(text));
  });
  x.Text("Icons", Icons);
  x.Text("Placeholders", Placeholders);
  if (loading) {
    ExpandPathVariables(Icons);
    ExpandPathVariables(Placeholders);
  }
  x.Text("ScriptNewWindow", ScriptNewWindow);
  if (ScriptNewWindow.IsEmpty()) ScriptNewWindow = kDefaultScriptNewWindow;
  x.Text("Namespaces", Namespaces);
  x.Text("Localization", LocalizationText);
  x.Text("ScreenReaderXSLT", ScreenReaderXSLT);
  x.Text("PreviewXSLT", PreviewXSLT);
  if (loading) {
    ExpandPathVariables(LocalizationText);
    ExpandPathVariables(ScreenReaderXSLT);
    ExpandPathVariables(PreviewXSLT);
  }
  // After name 60: the language and the localisation.
  Lang.Trim();
  // Settled before the calls below, so that the editor and the localisation do not start from a
  // blank language.
  if (Lang.IsEmpty()) Lang = "en";
  LocalizationText.Trim();
  if (!designMode) {
    GiveEditorSettings();
    ReloadLocalization();
  }
  x.Trimmed("LatestVersion", LatestVersion, LatestVersion);
  if (!designMode) CheckLatestVersion();
  CString timestamp = x.FlagText("EnableTimestamp", EnableTimestamp);
  if (loading) {
    // Three outcomes: yes or true turns it on, no or false turns it off, and any other text leaves
    // it as it is.
    timestamp.Trim();
    if (IsYesOrTrue(timestamp)) EnableTimestamp = TRUE;
    if (timestamp.CompareNoCase("no") == 0 || timestamp.CompareNoCase("false") == 0)
      EnableTimestamp = FALSE;
  }
  static constexpr const char* kFirstIdentities[] = {"DocumentID", "UserID", "SessionID",
                                                     "TransactionID", "ClientID", "InstanceID",
                                                     "TagID"};
  static constexpr const char* kLastIdentities[] = {"ZoneID", "ProjectID", "AreaID", "GroupID",
                                                    "ParentID", "ContainerID", "ObjectID"};
  auto identity = [&](const char* name, Identity which) {
    // The current identity is its own default, so a name the host leaves out keeps its value.
    CString text = GetIdentity(which);
    x.Text(name, text, text);
    if (loading) {
      text.Trim();
      SetIdentity(which, text);
    }
  };
  // The names are matched to the enumeration by position: i = 2 is "SessionID" and kDocumentID +
  // 2. The enumerators must stay consecutive and in the order of the array; the same holds for the
  // second group from kZoneID.
  for (int i = 0; i < 7; ++i) identity(kFirstIdentities[i], static_cast<Identity>(kDocumentID + i));
  requestInfo.Lang = FitIdentityField(Lang, RequestInfo::kLangCapacity);
  x.Trimmed("Cookie", Cookie);
  if (loading) requestInfo.Cookie = FitIdentityField(Cookie, RequestInfo::kCookieCapacity);
  for (int i = 0; i < 7; ++i) {
    if (i == 6) requestInfo.TagList.Empty();
    identity(kLastIdentities[i], static_cast<Identity>(kZoneID + i));
  }

  // The sheets, then the final forms of the texts loading left.
  if (!designMode) {
    // An empty text loads nothing, so the sheet already held stays in use. The path variables were
    // expanded above, before the name is used here.
    if (!ScreenReaderXSLT.IsEmpty())
      LoadXslt(ScreenReaderXSLT, screenReaderXslt, "IDR_SCREENREADER",
               "Failed to find XSLT document %s", true);
    if (!PreviewXSLT.IsEmpty())
      LoadXslt(PreviewXSLT, previewXslt, "IDR_PREVIEWXSLT", "Failed to find XSLT document %s",
               false);
  }
  if (EscapeUnicode.Trim().IsEmpty()) EscapeUnicode = "no";
  Base.Trim();
  // An empty Base stays empty and is not given a slash.
  if (!Base.IsEmpty()) EnsureTrailingSlash(Base);
  if (BackgroundColor.Trim().IsEmpty()) BackgroundColor = "white";
  if (BorderColor.Trim().IsEmpty()) BorderColor = "black";
  if (loading) {
    // Comes after the defaults above, so that blank colour texts are already "white" and "black"
    // when they are parsed.
    ParseColourValues();
    IndentOutput = IsYesOrTrue(indent.Trim()) ? "Friendly" : "Compact";
    // The flag belongs to the process, not to this control, so a control that loads "no" does not
    // switch it off for the others.
    if (IsYesOrTrue(debug.Trim())) ProcessValues::debug = true;
  }
  // The style list loads with its own issue.
  if (!ImageLibraryURL.IsEmpty()) {
    const char last = ImageLibraryURL[ImageLibraryURL.GetLength() - 1];
    // One trailing separator goes: "lib/" becomes "lib", and "lib//" becomes "lib/".
    if (last == '/' || last == '\\') ImageLibraryURL.Delete(ImageLibraryURL.GetLength() - 1);
  }
  // Given a second time, because Base, EscapeUnicode, the colours and IndentOutput got their final
  // forms only after the first call.
  if (loading && !designMode) GiveEditorSettings();
}
