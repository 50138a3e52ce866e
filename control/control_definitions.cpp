// The properties that name definitions (style sheets, the style list, the buttons, the
// localisation, the two XSLT sheets): each is inline text, an address to fetch, or empty for the
// built-in definition.
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/file_helpers.h"
#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "platform/bstr.h"
#include "platform/system/file_system.h"

namespace {

// A fetch that stalls holds the user-interface thread no longer than this.
constexpr int kPropertyFetchIdleSeconds = 15;

// A resource that does not load gives an empty text, with no other sign of the failure.
CString BuiltIn(const char* name) {
  StrBuf text;
  if (!LoadResourceToString(name, text, 23)) return CString();
  return CString(text.GetBuffer());
}

// Trimming comes before the expansion, so blanks brought in by a variable's value are kept.
CString Expanded(const CTarvoXEditorCtrl& control, const char* text, bool trim) {
  CString value = text ? text : "";
  if (trim) value.Trim();
  control.ExpandPathVariables(value);
  return value;
}

}  // namespace

// Looks among the kept texts first, then fetches the address to a local file and decodes that. On
// false, text is empty and the caller picks its own fallback. True can still come with an empty
// text, which is why GetButtons tests for one.
bool CTarvoXEditorCtrl::FetchPropertyText(const CString& url, CString& text, bool useCache) {
  text.Empty();
  if (url.IsEmpty()) return false;
  // A page's script may set these properties and read them back: only network addresses then.
  if ((hostedInPage || hostedByPlugin) && !IsHttpUrl(url.str())) return false;
  // This runs before useCache is looked at, so a kept text answers both kinds of call, and a
  // change at the address is not seen while its entry stays.
  for (const FetchedText& kept : fetched_) {
    if (kept.url == url) {
      text = kept.text;
      return true;
    }
  }
  CString localPath, cacheFile;
  if (FetchWith(url, localPath, useCache ? &cacheFile : nullptr, nullptr,
                kPropertyFetchIdleSeconds) != 1)
    return false;
  BSTR content = nullptr;
  const bool read = ReadTextFileToBstr(localPath, content) != 0;
  // A cache file that cannot be read is removed, so that a later fetch does not meet it again.
  if (!read && !cacheFile.IsEmpty()) DeleteFile(cacheFile.str());
  if (!read) return false;
  text = Bstr::FromBSTR(content).ToUtf8();
  SysFreeString(content);
  // Kept only for network addresses (a local file is read again, as it may change), the few
  // addresses of the last reads.
  constexpr size_t kKeptTexts = 8;
  if (IsHttpUrl(url.str())) {
    // Entries stand in the order they were fetched, and a hit does not move one back, so the ninth
    // address pushes out the one fetched first.
    if (fetched_.size() == kKeptTexts) fetched_.erase(fetched_.begin());
    fetched_.push_back({url, text});
  }
  return true;
}

// --- style sheets ---------------------------------------------------------------------------

CString CTarvoXEditorCtrl::GetCSS() {
  // A brace marks the text as rules rather than an address. If the fetch fails the property itself
  // is returned, whereas GetStyles then gives an empty text.
  if (designMode || CSS.Find('{') >= 0) return CSS;
  CString content;
  return FetchPropertyText(CSS, content, false) ? content : CSS;
}

void CTarvoXEditorCtrl::SetCSS(const char* text) {
  CSS = Expanded(*this, text, true);
  if (IsLiveEditor()) ApplyStyleSheets(true, false);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetEditorCSS(const char* text) {
  // Stored exactly as given: unlike SetCSS, there is no trimming and no expansion of path
  // variables.
  EditorCSS = text ? text : "";
  if (IsLiveEditor()) ApplyStyleSheets(false, true);
  SetModifiedFlag();
}

// --- the style list and the buttons -------------------------------------------------------

CString CTarvoXEditorCtrl::GetStyles() {
  if (designMode || Styles.Find("<styles>") >= 0) return Styles;
  CString content;
  if (FetchPropertyText(Styles, content, false)) return content;
  // The built-in list stands in only for an empty property; an address that cannot be fetched
  // gives an empty text.
  return Styles.IsEmpty() ? BuiltIn("IDR_STYLES") : CString();
}

void CTarvoXEditorCtrl::SetStyles(const char* text) {
  Styles = Expanded(*this, text, true);
  SetModifiedFlag();
  if (!designMode) LoadStylesOrDefault();
}

CString CTarvoXEditorCtrl::GetButtons() {
  if (designMode) return Buttons;
  CString content;
  if (FetchPropertyText(Buttons, content, false) && !content.IsEmpty()) return content;
  return Buttons.IsEmpty() ? BuiltIn("IDR_BUTTONS") : CString();
}

void CTarvoXEditorCtrl::SetButtons(const char* text) {
  Buttons = Expanded(*this, text, false);
  SetModifiedFlag();
  if (designMode || !IsLiveEditor()) return;
  LoadButtonDefinitions();
  RebuildToolbar();
}

// --- localisation and language --------------------------------------------------------------

CString CTarvoXEditorCtrl::GetLocalizationProperty() {
  // Inline text is recognised by its root tag. Any other text that is not empty is treated as an
  // address, and a failed fetch gives an empty text.
  if (designMode || LocalizationText.Find("<localization>") >= 0) return LocalizationText;
  if (LocalizationText.IsEmpty())
    return BuiltIn(LanguageResourceName(Lang.IsEmpty() ? "en" : Lang.GetString()));
  CString content;
  return FetchPropertyText(LocalizationText, content, false) ? content : CString();
}

// A localisation text set by the host wins over the language's own, so changing Lang alone does
// not replace it. The language settings are applied after either load.
void CTarvoXEditorCtrl::ReloadLocalization() {
  if (!LocalizationText.IsEmpty())
    localization.Load(LocalizationText, Lang, false);
  else
    localization.LoadLanguage(Lang);
  ApplyLanguageSettings();
}

void CTarvoXEditorCtrl::SetLocalizationProperty(const char* text) {
  LocalizationText = Expanded(*this, text, true);
  if (designMode) return;
  ReloadLocalization();
  SetModifiedFlag();
}

// Null or empty text keeps the current language. A text of blanks passes the first test, is
// trimmed to nothing and so selects "en".
void CTarvoXEditorCtrl::SetLang(const char* text) {
  if (text && *text) {
    Lang = text;
    Lang.Trim();
    if (Lang.IsEmpty()) Lang = "en";
    requestInfo.Lang = FitIdentityField(Lang, RequestInfo::kLangCapacity);
    if (GetEditor()) {
      GiveEditorSettings();
      // The localisation is reloaded before the toolbar and the style list, so both are built with
      // the new language in place.
      ReloadLocalization();
      if (!designMode && IsLiveEditor()) RebuildToolbar();
      if (!designMode) LoadStylesOrDefault();
    }
  }
  SetModifiedFlag();
}

// --- the XSLT sheets ----------------------------------------------------------------------

void CTarvoXEditorCtrl::LoadXslt(const CString& text, CString& held, const char* builtIn,
                                 const char* failureFormat, bool screenReader) {
  // Cleared first, so that an earlier failure does not outlast a new sheet.
  if (screenReader) screenReaderXsltFailed = FALSE;
  if (text.IsEmpty()) {
    held = BuiltIn(builtIn);
    return;
  }
  // The closing tag marks inline text, and its prefix has to be xsl: a sheet written with another
  // prefix would be taken for an address.
  if (text.Find("</xsl:stylesheet>") >= 0) {
    held = text;
    return;
  }
  if (FetchPropertyText(text, held, enableCache)) return;
  // After a failed fetch, held carries this message instead of a sheet, so failureFormat needs
  // exactly one %s. Only the screen reader's sheet has a flag that tells the two apart.
  held.Format(failureFormat, text.GetString());
  if (screenReader) screenReaderXsltFailed = TRUE;
}

// Replaces the sheets in use but leaves the properties ScreenReaderXSLT and PreviewXSLT as they
// are.
void CTarvoXEditorCtrl::LoadBuiltInXslt() {
  screenReaderXslt = BuiltIn("IDR_SCREENREADER");
  previewXslt = BuiltIn("IDR_PREVIEWXSLT");
}

CString CTarvoXEditorCtrl::GetScreenReaderXSLTProperty() {
  // Two members differ only in case: ScreenReaderXSLT is the property after expansion,
  // screenReaderXslt the sheet loaded from it. PreviewXSLT and previewXslt are paired in the same
  // way.
  return designMode ? ScreenReaderXSLT : screenReaderXslt;
}

void CTarvoXEditorCtrl::SetScreenReaderXSLTProperty(const char* text) {
  ScreenReaderXSLT = Expanded(*this, text, true);
  if (designMode) return;
  LoadXslt(ScreenReaderXSLT, screenReaderXslt, "IDR_SCREENREADER", "Can not load XSLT document %s",
           true);
  SetModifiedFlag();
}

CString CTarvoXEditorCtrl::GetPreviewXSLTProperty() {
  return designMode ? PreviewXSLT : previewXslt;
}

void CTarvoXEditorCtrl::SetPreviewXSLTProperty(const char* text) {
  PreviewXSLT = Expanded(*this, text, true);
  if (designMode) return;
  LoadXslt(PreviewXSLT, previewXslt, "IDR_PREVIEWXSLT", "Can not load XSLT document %s", false);
  SetModifiedFlag();
}
