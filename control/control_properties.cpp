// The accessors of the plain and the appearance properties: what each setter stores and what
// it changes on a live editor.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/resource_text.h"
#include "foundation/services/process_values.h"
#include "foundation/text_helpers.h"
#include "foundation/url_helpers.h"
#include "layout/css/css_color.h"
#include "platform/dialogs/message_box.h"
#include "platform/text_encoding.h"

namespace {

// A null pointer gives an empty text, so the setters that pass their argument through here need no
// check of their own and treat null and blanks alike.
CString Trimmed(const char* text) {
  CString value = text ? text : "";
  value.Trim();
  return value;
}

// A colour text's value; kColorNone when the text names none leaves the colour as it was.
void ParseColour(const CString& text, COLORREF& value) {
  // Text and value can part here: a text that names no colour stays in the property while the last
  // readable colour remains in use.
  const int parsed = ParseCssColor(text.str(), 1);
  if (parsed >= 0) value = static_cast<COLORREF>(parsed);
}

}  // namespace

// Asked for every element restyled: the value is read in place.
bool CTarvoXEditorCtrl::IsRightToLeft() const {
  // Blanks and case don't count, so " RTL " is right-to-left; every other text, the empty one
  // included, is not.
  return AsciiEqualsNoCase(TrimBlanks(Dir.str()), "rtl");
}

// Only yes and true, in any case, turn the flag on; a blank text leaves it alone and any other
// word turns it off. The flag lives in ProcessValues and not in the control, so a change here
// shows in GetDebug of other controls in the process as well.
void CTarvoXEditorCtrl::SetDebugText(const CString& text) {
  CString value = text;
  value.Trim();
  if (value.IsEmpty()) return;
  ProcessValues::debug = value.CompareNoCase("yes") == 0 || value.CompareNoCase("true") == 0;
}

BOOL CTarvoXEditorCtrl::GetDebug() { return ProcessValues::debug ? TRUE : FALSE; }

void CTarvoXEditorCtrl::SetDebug(BOOL on) {
  ProcessValues::debug = on != FALSE;
  SetModifiedFlag();
}

CString CTarvoXEditorCtrl::GetVersion() {
  CString version;
  GetModuleVersionString(version);
  return version;
}

void CTarvoXEditorCtrl::SetIndentOutput(BOOL friendly) {
  IndentOutput = friendly ? "Friendly" : "Compact";
  SetModifiedFlag();
}

// Whatever is neither yes nor true counts as off, the empty text included. SetEscapeUnicode writes
// only yes or no, so both of its values read back as they were set.
BOOL CTarvoXEditorCtrl::GetEscapeUnicode() {
  return EscapeUnicode.CompareNoCase("yes") == 0 || EscapeUnicode.CompareNoCase("true") == 0;
}

void CTarvoXEditorCtrl::SetEscapeUnicode(BOOL escape) {
  EscapeUnicode = escape ? "yes" : "no";
  SetModifiedFlag();
}

// --- service addresses ---------------------------------------------------------------------
// The editing window keeps copies of these (and caches the listings of the libraries, which it
// empties when their address changes).

void CTarvoXEditorCtrl::SetImageLibraryURL(const char* text) {
  // The trailing separator goes first, so that the window and the control hold one address.
  ImageLibraryURL = Trimmed(text);
  // The length is checked first because an empty address has no last character to read.
  if (ImageLibraryURL.GetLength() > 0) {
    const char last = ImageLibraryURL[ImageLibraryURL.GetLength() - 1];
    // One separator at most is removed: "/images/" becomes "/images", "/images//" becomes
    // "/images/", and "/" alone becomes empty.
    if (last == '/' || last == '\\') ImageLibraryURL.Delete(ImageLibraryURL.GetLength() - 1);
  }
  // GiveEditorSettings takes no argument and works from the properties, so it has to follow the
  // assignment and the shortening; called earlier it would hand over the former address.
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetAttachmentLibraryURL(const char* text) {
  AttachmentLibraryURL = Trimmed(text);
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetLinkLibraryURL(const char* text) {
  LinkLibraryURL = Trimmed(text);
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetDirectoryURL(const char* text) {
  // Stored as given, without the trimming that the library addresses get.
  DirectoryURL = text ? text : "";
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetSpellCheckerURL(const char* text) {
  SpellCheckerURL = text ? text : "";
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetSpellCheckerLang(const char* text) {
  SpellCheckerLang = text ? text : "";
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetSpellCheckerLangFilter(const char* text) {
  SpellCheckerLangFilter = text ? text : "";
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetSubdocumentURL(const char* text) {
  SubdocumentURL = text ? text : "";
  // Definitions the document already holds are dropped, so none from the former address stays in
  // use. Without an editing window there is nothing to drop and only the text is stored.
  if (CXHTML* editor = GetEditor()) editor->document.FreeSubdocumentDefinitions();
  SetModifiedFlag();
}

// --- lists ------------------------------------------------------------------------------------

void CTarvoXEditorCtrl::SetCustomInlineElements(const char* text) {
  // The text as given and its normalized list are kept side by side; whoever changes one must
  // rebuild the other, as the three setters of custom elements do.
  customInline_ = text ? text : "";
  customInlineList_ = NormalizeElementList(customInline_);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetCustomBlockElements(const char* text) {
  customBlock_ = text ? text : "";
  customBlockList_ = NormalizeElementList(customBlock_);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetCustomEmptyElements(const char* text) {
  customEmpty_ = text ? text : "";
  customEmptyList_ = NormalizeElementList(customEmpty_);
  SetModifiedFlag();
}

// Splits the text at blanks into slots that start at 1; slot 0 stays empty. "nofollow noopener"
// gives max(2, 100) + 1 = 101 entries with the words in slots 1 and 2 and the rest empty, while
// 150 words give 151 entries.
void CTarvoXEditorCtrl::RebuildValueList(const CString& text, std::vector<CString>& list) {
  constexpr size_t kLeastSlots = 100;
  list.clear();
  std::vector<CString> values;
  std::string_view rest = text.str();
  while (!rest.empty()) {
    const size_t start = rest.find_first_not_of(" \t\r\n");
    // Only blanks are left. Going on would remove a prefix of npos characters, which is past the
    // end.
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    // The last word has no blank after it, so the search gives npos; the minimum turns that into
    // the rest's length and keeps remove_prefix in range.
    const size_t end = std::min(rest.find_first_of(" \t\r\n"), rest.size());
    values.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  // With no words the list has no slots at all, not even the empty slot 0, so a reader must check
  // for an empty list before indexing.
  if (values.empty()) return;
  list.assign(std::max(values.size(), kLeastSlots) + 1, CString());
  std::copy(values.begin(), values.end(), list.begin() + 1);
}

void CTarvoXEditorCtrl::SetRel(const char* text) {
  Rel = text ? text : "";
  RebuildValueList(Rel, relValues_);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetRev(const char* text) {
  Rev = text ? text : "";
  RebuildValueList(Rev, revValues_);
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetScriptNewWindow(const char* text) {
  // Null and empty both bring back the default script; a text of blanks is kept as it is.
  ScriptNewWindow = text && *text ? text : kDefaultScriptNewWindow;
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetIcons(const char* text) {
  Icons = text ? text : "";
  // The variables are replaced in the stored text itself, so the property reads back expanded.
  ExpandPathVariables(Icons);
  SetModifiedFlag();
  // LoadIcons reads Icons, so it comes after the expansion. In design mode, or without a live
  // editor, the text is only stored.
  if (!designMode && IsLiveEditor()) LoadIcons();
}

void CTarvoXEditorCtrl::SetPlaceholders(const char* text) {
  Placeholders = text ? text : "";
  ExpandPathVariables(Placeholders);
  SetModifiedFlag();
  if (!designMode && IsLiveEditor()) LoadPlaceholders();
}

// --- the document's base and direction, which a live document is loaded again for ----------

void CTarvoXEditorCtrl::SetBase(const char* text) {
  Base = Trimmed(text);
  // A relative address replaces what follows the last slash of its base: "a.png" against "/docs/"
  // is "/docs/a.png", but against "/docs" it would be "/a.png". An empty base stays empty.
  if (!Base.IsEmpty()) EnsureTrailingSlash(Base);
  // The window needs the new base before the document is loaded again below.
  GiveEditorSettings();
  if (IsLiveEditor()) {
    // Relative addresses resolve against the new base.
    CString markup;
    // The markup is taken from the live document and not from Value, so edits made since the last
    // update survive the reload.
    editor_->GetDocumentMarkup(markup, 1);
    editor_->LoadDocument(markup);
    editor_->RefreshToolbar();
    editor_->document.Refresh();
  }
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetDir(const char* text) {
  // Kept for the comparison below, which ignores case: going from "rtl" to "RTL" stores the new
  // text but loads nothing again.
  const CString old = Dir;
  Dir = Trimmed(text);
  if (Dir.CompareNoCase(old) != 0 && IsLiveEditor() && viewMode != kSource) {
    // Brings the user's edits into Value first; loading Value without this step would put back an
    // older text.
    UpdateValueFromDocument();
    editor_->LoadDocument(Value);
    editor_->document.Refresh();
  }
  SetModifiedFlag();
}

// --- appearance ---------------------------------------------------------------------------

void CTarvoXEditorCtrl::ParseColourValues() {
  // Does for both colours what SetBackgroundColor and SetBorderColor do for their own, from the
  // texts as they stand.
  ParseColour(BackgroundColor, backgroundColorValue);
  ParseColour(BorderColor, borderColorValue);
}

void CTarvoXEditorCtrl::SetBackgroundColor(const char* text) {
  BackgroundColor = Trimmed(text);
  // An empty text resets the colour to white, unlike an unreadable one, which keeps the former
  // colour.
  if (BackgroundColor.IsEmpty()) BackgroundColor = "white";
  ParseColour(BackgroundColor, backgroundColorValue);
  if (!designMode && IsLiveEditor()) {
    // Colours the rebar and the active bands; RebuildToolbar then draws the buttons again on image
    // lists made with the new background.
    SetToolbarBackground();
    RebuildToolbar();
    Invalidate();
  }
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetBorderColor(const char* text) {
  BorderColor = Trimmed(text);
  if (BorderColor.IsEmpty()) BorderColor = "black";
  ParseColour(BorderColor, borderColorValue);
  if (!designMode && IsLiveEditor()) {
    Invalidate();
    SetModifiedFlag();
  }
}

void CTarvoXEditorCtrl::SetToolbar(const char* text) {
  Toolbar = text ? text : "";
  SetModifiedFlag();
  if (!designMode && IsLiveEditor()) RebuildToolbar();
}

void CTarvoXEditorCtrl::SetShowToolbar(BOOL show) {
  ShowToolbar = show;
  SetModifiedFlag();
  if (designMode || !IsLiveEditor()) return;
  InsertBands();
  LayoutToolbar(FALSE);
  // The views move last, since where they start depends on the toolbar area that the two calls
  // before it leave.
  MoveViewsBelowToolbar();
}

void CTarvoXEditorCtrl::SetShowStyles(BOOL show) {
  ShowStyles = show;
  SetModifiedFlag();
  if (designMode || !IsLiveEditor()) return;
  InsertBands();
  LayoutToolbar(FALSE);
  MoveViewsBelowToolbar();
}

void CTarvoXEditorCtrl::SetEnablePasteMarkup(BOOL enable) {
  EnablePasteMarkup = enable;
  GiveEditorSettings();
  SetModifiedFlag();
}

void CTarvoXEditorCtrl::SetOptions(DWORD options) {
  Options = options;
  // The options below act on the source view's window, so until it exists they are only stored.
  if (IsLiveEditor() && sourceViewWindow) {
    if (Options & kOptionWordWrap) {
      wordWrap = TRUE;
      SendEditor(SCI_SETWRAPMODE, SC_WRAP_WORD);
    }
    // The option is a negative one: the bit set hides the line numbers, the bit clear shows them.
    SetLineNumberMargin((Options & kOptionNoLineNumbers) ? FALSE : TRUE);
  }
  SetModifiedFlag();
}

CString CTarvoXEditorCtrl::GetMode() {
  // In design mode the stored property is the answer; otherwise it is the view really shown, which
  // can differ from Mode.
  if (designMode) return Mode;
  // The names stand in the order of the view values, because viewMode indexes them directly. A new
  // view needs its name at the matching place here and a branch in SetMode.
  static constexpr const char* kNames[] = {"wysiwyg", "source", "preview", "screen-reader"};
  return kNames[viewMode];
}

void CTarvoXEditorCtrl::SetMode(const char* text) {
  Mode = Trimmed(text);
  // Lower case lets "Preview" match the names below. A name that matches none is stored but leaves
  // the view as it is.
  Mode.MakeLower();
  if (IsLiveEditor()) {
    if (Mode == "wysiwyg") SwitchView(kWysiwyg);
    else if (Mode == "source") SwitchView(kSource);
    else if (Mode == "preview") SwitchView(kPreview);
    else if (Mode == "screen-reader") SwitchView(kScreenReader);
  }
  SetModifiedFlag();
}

// --- the update reminder -----------------------------------------------------------------

bool CTarvoXEditorCtrl::IsNewerVersion(const char* candidate, const char* current) {
  // Reads up to four dotted numbers; parts not given count as 0 and parts after the fourth are
  // ignored, so "6.1" becomes 6, 1, 0, 0. A part without leading digits is 0 too.
  auto parts = [](const char* text) {
    std::vector<unsigned long> numbers(4, 0);
    std::string_view rest = text ? text : "";
    for (unsigned long& number : numbers) {
      const size_t dot = rest.find('.');
      const std::string part(rest.substr(0, dot));
      number = std::strtoul(part.c_str(), nullptr, 10);
      if (dot == std::string_view::npos) break;
      rest.remove_prefix(dot + 1);
    }
    return numbers;
  };
  // Vectors compare number by number from the left, not as text: "6.10" is newer than "6.9.5"
  // because 10 is greater than 9 in the second place, and equal versions are not newer.
  return parts(candidate) > parts(current);
}

void CTarvoXEditorCtrl::CheckLatestVersion() {
  const CString version = GetVersion();
  // An empty LatestVersion means there is nothing to remind of.
  if (LatestVersion.IsEmpty() || LatestVersion == version) return;
  if (!IsNewerVersion(LatestVersion, version)) return;
  MessageBox(m_hWnd, localization.GetString("message-box/new-version", "Please update editor."),
             localization.GetString("message-box/title-information", "Reminder"),
             MB_OK | MB_ICONWARNING);
}

void CTarvoXEditorCtrl::SetLatestVersion(const char* text) {
  LatestVersion = Trimmed(text);
  if (designMode) return;
  CheckLatestVersion();
  SetModifiedFlag();
}
