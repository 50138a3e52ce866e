// The markup source view: a Scintilla window driven through its direct function. Its fonts and
// colours, the lexer's properties, the line-number and fold margins, the commands of its context
// menu, keyboard copy and select-all, and folding by a click on the fold margin.
#include <string_view>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/menu_captions.h"
#include "editing/window/xhtml.h"
#include "foundation/clipboard_text.h"
#include "foundation/internal_error.h"
#include "foundation/services/process_values.h"
#include "platform/controls/scintilla.h"
#include "platform/user/menu.h"

namespace {

constexpr int kFoldMargin = 2;
constexpr int kLineNumberMargin = 1;

// The lexer's properties, in the order they are set ("html.tags.case.sensitive" stands twice).
constexpr std::pair<const char*, const char*> kLexerProperties[] = {
    {"fold", "1"}, {"fold.html", "1"}, {"html.tags.case.sensitive", "1"}, {"fold.comment", "1"},
    {"fold.comment.python", ""}, {"fold.compact", "1"}, {"fold.at.else", ""},
    {"fold.html.preprocessor", ""}, {"fold.preprocessor", "1"}, {"fold.quotes.python", ""},
    {"styling.within.preprocessor", ""}, {"tab.timmy.whinge.level", "1"}, {"asp.default.language", ""},
    {"html.tags.case.sensitive", "1"}, {"ps.level", "3"}, {"ps.tokenize", "0"},
    {"lexer.tex.interface.default", "0"}, {"lexer.tex.comment.process", "0"}, {"lexer.tex.auto.if", "1"},
    {"lexer.tex.use.keywords", "1"}, {"lexer.metapost.interface.default", "1"},
    {"lexer.metapost.comment.process", "0"}};

// The fold margin's boxed plus/minus tree: marker and symbol.
constexpr std::pair<int, int> kFoldMarkers[] = {
    {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS},       {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},
    {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE},           {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
    {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED}, {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
    {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER}};

// One space-separated word list: the literals join into a single string, so each piece but the
// last must end in a space or two words would merge.
constexpr const char* kKeywords =
    "html head title base link meta script style body h1 h2 h3 h4 h5 h6 address blockquote del ins div "
    "fieldset form hr noscript p pre table dl ol ul dt dd li a abbr acronym cite code dfn em kbd samp "
    "strong var b big i small sub sup tt bdo br button img input label map object q ruby select span "
    "textarea caption col colgroup thead tbody tfoot td th tr legend optgroup option area param rb rbc "
    "rp rt rtc xml:lang abbr accept-charset accept accesskey action align alt archive axis border "
    "cellpadding cellspacing char charoff charset checked cite class classid codebase codetype cols "
    "colspan content coords data datafld dataformatas datapagesize datasrc datetime declare defer dir "
    "disabled enctype event for frame headers height href hreflang http-equiv id ismap label longdesc "
    "maxlength media method multiple name nohref object onblur onchange onclick ondblclick onfocus "
    "onkeydown onkeypress onkeyup onload onmousedown onmousemove onmouseover onmouseout onmouseup "
    "onreset onselect onsubmit onunload profile readonly rel rev rows rowspan rules scheme scope "
    "selected shape size span src standby summary tabindex title type usemap valign value valuetype "
    "width xml:space";

// The markup lexer's styles with their normal colours; dimmed ones turn grey, the others (the
// comment, CDATA and script) keep theirs.
struct StyleColour {
  int style;
  // COLORREF keeps red in the low byte, so 0xFF0000 is blue and 0x0000FF is red.
  COLORREF normal;
  bool dims;
};
constexpr COLORREF kDimmed = 0xB1B1B1;
constexpr StyleColour kStyleColours[] = {
    {11, 0xFF0000, true}, {12, 0xFF0000, true}, {13, 0xFF0000, true}, {1, 0xFF0000, true},
    {3, 0xFF0000, true},  {2, 0x0000FF, true},  {4, 0x0000FF, true},  {5, 0x000000, true},
    {9, 0x009900, false}, {17, 0x808080, false}, {14, 0x808080, false}, {18, 0x616161, true},
    {8, 0x616161, true},  {6, 0x808000, true},  {7, 0x808000, true},  {10, 0x0000FF, true}};

// Menu 290's one pop-up, in order (0 a separator), with the localisation keys of the captions.
struct SourceMenuEntry {
  UINT id;
  const char* caption;
  const char* key;
};
constexpr SourceMenuEntry kSourceMenu[] = {
    {CTarvoXEditorCtrl::kSourceValidate, "Validate", "source-pop-up/validate"},
    {0, nullptr, nullptr},
    {CTarvoXEditorCtrl::kSourceWhitespace, "Whitespace", "source-pop-up/whitespace"},
    {CTarvoXEditorCtrl::kSourceWordWrap, "Word Wrap", "source-pop-up/word-wrap"},
    {CTarvoXEditorCtrl::kSourceDimTags, "Dim Tags", "source-pop-up/dim-tags"},
    {0, nullptr, nullptr},
    {CTarvoXEditorCtrl::kSourceUndo, "Undo", "source-pop-up/undo"},
    {0, nullptr, nullptr},
    {CTarvoXEditorCtrl::kSourceCut, "Cut", "source-pop-up/cut"},
    {CTarvoXEditorCtrl::kSourceCopy, "Copy", "source-pop-up/copy"},
    {CTarvoXEditorCtrl::kSourcePaste, "Paste", "source-pop-up/paste"},
    {0, nullptr, nullptr},
    {CTarvoXEditorCtrl::kSourceSelectAll, "Select All", "source-pop-up/select-all"}};

void LoadSourceMenu(CMenu& bar) {
  CMenu popup;
  popup.CreatePopupMenu();
  for (const SourceMenuEntry& entry : kSourceMenu) {
    if (entry.id) popup.AppendMenu(MF_STRING, entry.id, entry.caption);
    else popup.AppendMenu(MF_SEPARATOR);
  }
  bar.CreatePopupMenu();
  bar.AppendMenu(MF_POPUP, 0, "Source", &popup);
}

void IgnoreFailure(const char*) {}

// Compares the whole code without regard to case: "RU" gives 204, while "en-US" matches no entry
// and gets the default 1, as an empty language does.
int CharsetOfLanguage(const CString& lang) {
  struct Entry {
    const char* lang;
    int charset;
  };
  static constexpr Entry kTable[] = {{"en", 1},   {"de", 1},   {"fr", 1},   {"it", 1},   {"es", 1},
                                     {"nl", 1},   {"id", 1},   {"jw", 1},   {"ru", 204}, {"uk", 204},
                                     {"el", 204}, {"he", 177}, {"cn", 134}, {"ja", 134}, {"ar", 178},
                                     {"tk", 162}, {"tw", 136}};
  for (const Entry& e : kTable)
    if (lang.CompareNoCase(e.lang) == 0) return e.charset;
  return 1;
}

}  // namespace

LRESULT CTarvoXEditorCtrl::SendEditor(UINT message, WPARAM wp, LPARAM lp) {
  // Until CreateSourceView has fetched both values every message is dropped and answers 0, so the
  // methods here can run without a source window; GetSourceText then returns an empty text.
  if (!sourceFunction || !sourcePointer) return 0;
  return sourceFunction(sourcePointer, message, wp, lp);
}

void CTarvoXEditorCtrl::CreateSourceView(const CREATESTRUCT& cs, const RECT& child) {
  // The window class has to be registered before CreateWindowEx names it, and the lexers linked
  // before SCI_SETLEXER selects one.
  Scintilla_RegisterClasses(nullptr);
  Scintilla_LinkLexers();
  // Two pixels below the toolbar, or one from the top without it: a height of 28 gives 30, a
  // height of 0 gives 1.
  const int top = toolbarHeight > 0 ? toolbarHeight + 2 : 1;
  sourceViewWindow = CreateWindowEx(WS_EX_CLIENTEDGE, SCINTILLA_CLASS, "TarvoXEditor",
                                    WS_CHILD | WS_VISIBLE, toolbarLeft, top,
                                    child.right - toolbarLeft, child.bottom - top, m_hWnd,
                                    kSourceViewId, cs.lpCreateParams);
  if (!sourceViewWindow) return;
  ::ShowWindow(sourceViewWindow, SW_HIDE);
  sourceFunction =
      reinterpret_cast<SciFnDirect>(::SendMessage(sourceViewWindow, SCI_GETDIRECTFUNCTION, 0, 0));
  sourcePointer = ::SendMessage(sourceViewWindow, SCI_GETDIRECTPOINTER, 0, 0);
  SendEditor(SCI_SETLEXER, SCLEX_XML);
  SetLineNumberMargin((Options & kOptionNoLineNumbers) ? FALSE : TRUE);
  SendEditor(SCI_SETMARGINTYPEN, kLineNumberMargin, SC_MARGIN_NUMBER);
  // Scintilla's own context menu is switched off, leaving the right click to OnContextMenu.
  SendEditor(SCI_USEPOPUP, 0);
  SetSourceFonts(ProcessValues::languageCharset);
  SetSourceText(Value);
  if (Options & kOptionWordWrap) wordWrap = TRUE;
  SendEditor(SCI_SETWRAPMODE, wordWrap ? SC_WRAP_WORD : SC_WRAP_NONE);
}

CString CTarvoXEditorCtrl::GetSourceText() {
  const LRESULT length = SendEditor(SCI_GETLENGTH);
  if (length <= 0) return CString();
  // SCI_GETLENGTH counts bytes without the terminating zero that SCI_GETTEXT writes, so 5 bytes of
  // text need a buffer of 6, cut back to 5 afterwards.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendEditor(SCI_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return CString(std::move(text));
}

void CTarvoXEditorCtrl::SetSourceText(const CString& text) {
  SendEditor(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void CTarvoXEditorCtrl::SetLineNumberMargin(BOOL show) {
  SendEditor(SCI_SETMARGINWIDTHN, kLineNumberMargin, show ? 30 : 0);
}

void CTarvoXEditorCtrl::ApplyLanguageSettings() {
  // The set is kept process-wide, so a source view created later starts with it in
  // CreateSourceView.
  ProcessValues::languageCharset = CharsetOfLanguage(Lang);
  SetSourceFonts(ProcessValues::languageCharset);
  // The editing window reads its missing-image text from the localisation table itself.
  if (editor_) GiveEditorSettings();
}

// Sets up the whole look of the view, not just the fonts, and runs again when the language
// settings are applied. The order matters: the default style first, then its copy to the others,
// then what differs from it.
LRESULT CTarvoXEditorCtrl::SetSourceFonts(int charset) {
  // 1. The face of the character set. The text is UTF-8 whatever the language, so a set names
  // only the face: each language keeps its own set (none falls back to GB2312's).
  const char* face = charset == 1 ? "Courier New" : charset == 134 ? "SimSun" : "Arial";
  SendEditor(SCI_SETCODEPAGE, SC_CP_UTF8);
  // 2.
  for (int style : {STYLE_DEFAULT, 1}) SendEditor(SCI_STYLESETCHARACTERSET, style, charset);
  for (int style : {STYLE_DEFAULT, 1}) SendEditor(SCI_STYLESETFONT, style, reinterpret_cast<LPARAM>(face));
  SendEditor(SCI_STYLESETSIZE, STYLE_DEFAULT, 10);
  // Copies the default style over the other ones, so colours or sizes set earlier for a single
  // style would be lost; SetNormalColours therefore has to come after it.
  SendEditor(SCI_STYLECLEARALL);
  SendEditor(SCI_STYLESETSIZE, 1, 10);
  // 3.
  SendEditor(SCI_SETWHITESPACEFORE, 1, 0x8000);
  // Five bits hold style numbers 0 to 31; four would stop at 15, short of the 18 in kStyleColours.
  SendEditor(SCI_SETSTYLEBITS, 5);
  SetNormalColours();
  SendEditor(SCI_SETSELBACK, 1, 0);
  SendEditor(SCI_SETSELFORE, 1, 0xFFFFFF);
  // 4.
  for (const auto& [key, value] : kLexerProperties)
    SendEditor(SCI_SETPROPERTY, reinterpret_cast<WPARAM>(key), reinterpret_cast<LPARAM>(value));
  // 5. The fold margin.
  SendEditor(SCI_SETMARGINWIDTHN, kFoldMargin, 14);
  SendEditor(SCI_SETMARGINTYPEN, kFoldMargin, SC_MARGIN_SYMBOL);
  SendEditor(SCI_SETMARGINMASKN, kFoldMargin, static_cast<LPARAM>(SC_MASK_FOLDERS));
  SendEditor(SCI_SETSTYLEBITS, 5);
  // Without this a click here sends no margin notification, and folding by mouse would not work.
  SendEditor(SCI_SETMARGINSENSITIVEN, kFoldMargin, 1);
  SendEditor(SCI_SETFOLDFLAGS, 16);
  // 6.
  for (const auto& [marker, symbol] : kFoldMarkers) {
    SendEditor(SCI_MARKERDEFINE, marker, symbol);
    SendEditor(SCI_MARKERSETFORE, marker, 0xFFFFFF);
    SendEditor(SCI_MARKERSETBACK, marker, 0x808080);
  }
  // 7.
  SendEditor(SCI_SETSCROLLWIDTH, 6000);
  return SendEditor(SCI_SETKEYWORDS, 0, reinterpret_cast<LPARAM>(kKeywords));
}

void CTarvoXEditorCtrl::SetNormalColours() {
  for (const StyleColour& c : kStyleColours) SendEditor(SCI_STYLESETFORE, c.style, c.normal);
}

void CTarvoXEditorCtrl::SetDimmedColours() {
  for (const StyleColour& c : kStyleColours)
    if (c.dims) SendEditor(SCI_STYLESETFORE, c.style, kDimmed);
}

// --- commands ---------------------------------------------------------------------------------

bool CTarvoXEditorCtrl::OnSourceCommand(UINT id) {
  // Answers true for an id it handled. The three toggles keep their state in members, because the
  // context menu reads them for its check marks.
  switch (id) {
    case kSourceValidate: ValidateSource(GetSourceText(), TRUE); return true;
    case kSourceWhitespace:
      whitespaceShown = !whitespaceShown;
      SendEditor(SCI_SETVIEWWS, whitespaceShown ? 1 : 0);
      return true;
    case kSourceWordWrap:
      wordWrap = !wordWrap;
      SendEditor(SCI_SETWRAPMODE, wordWrap ? SC_WRAP_WORD : SC_WRAP_NONE);
      return true;
    case kSourceDimTags:
      dimTags = !dimTags;
      if (dimTags) SetDimmedColours();
      else SetNormalColours();
      return true;
    case kSourceUndo: SendEditor(SCI_UNDO); return true;
    case kSourceCut:
    case kSourceCutKey: SendEditor(SCI_CUT); return true;
    case kSourceCopy:
    case kSourceCopyKey: SendEditor(SCI_COPY); return true;
    case kSourcePaste:
    case kSourcePasteKey: SendEditor(SCI_PASTE); return true;
    case kSourceSelectAll: SendEditor(SCI_SELECTALL); return true;
    default: return false;
  }
}

// Takes the selection out of the full text by byte offsets, which works because Scintilla
// positions are byte positions and GetSourceText returns the same bytes: a selection from 4 to 9
// copies 5 bytes. An empty selection returns early and leaves the clipboard as it was.
void CTarvoXEditorCtrl::SourceCopy() {
  const LRESULT start = SendEditor(SCI_GETSELECTIONSTART);
  const LRESULT end = SendEditor(SCI_GETSELECTIONEND);
  if (end <= start || end < 0) return;
  const CString text = GetSourceText();
  const std::string_view all = text.str();
  if (static_cast<size_t>(start) >= all.size()) return;
  const std::string part(all.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  CopyTextToClipboard(m_hWnd, part.c_str());
}

void CTarvoXEditorCtrl::SourceSelectAll() { SendEditor(SCI_SETSEL, 0, -1); }

void CTarvoXEditorCtrl::OnContextMenu(CWnd* window, CPoint point) { OnSourceContextMenu(point); }

void CTarvoXEditorCtrl::OnSourceContextMenu(CPoint point) {
  Guarded("CTarvoXEditorCtrl::OnSourceContextMenu", [&] {
    // 1.
    const BOOL canUndo = SendEditor(SCI_CANUNDO) != 0;
    const BOOL hasSelection = SendEditor(SCI_GETSELECTIONSTART) != SendEditor(SCI_GETSELECTIONEND);
    // 2. Only over the source view.
    RECT area{};
    if (!sourceViewWindow || !::IsWindowVisible(sourceViewWindow) || !::GetWindowRect(sourceViewWindow, &area))
      return;
    // The rectangle and the point are both in screen coordinates; the right and bottom edges lie
    // outside the window.
    if (point.x < area.left || point.x >= area.right || point.y < area.top || point.y >= area.bottom) return;
    CMenu bar;
    LoadSourceMenu(bar);
    CMenu* popup = bar.GetSubMenu(0);
    if (!popup || popup->GetMenuItemCount() == 0) return;
    for (const SourceMenuEntry& entry : kSourceMenu)
      if (entry.id)
        RenameMenuItemByCaption(&bar, entry.caption, nullptr, localization.GetString(entry.key, ""));
    auto check = [&](UINT id, BOOL on) { popup->CheckMenuItem(id, on ? MF_CHECKED : MF_UNCHECKED); };
    auto enable = [&](UINT id, BOOL on) { popup->EnableMenuItem(id, on ? MF_ENABLED : MF_GRAYED); };
    check(kSourceWhitespace, whitespaceShown);
    check(kSourceWordWrap, wordWrap);
    check(kSourceDimTags, dimTags);
    enable(kSourceUndo, canUndo);
    enable(kSourceCut, hasSelection);
    enable(kSourceCopy, hasSelection);
    enable(kSourcePaste, SendEditor(SCI_CANPASTE) != 0);
    // The control owns the menu, so the chosen id reaches it as a command. The call returns only
    // when the menu has closed, which keeps bar alive for as long as it is shown.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }, IgnoreFailure);
}

// --- folding ------------------------------------------------------------------------------

void CTarvoXEditorCtrl::OnSourceMarginClick(LPARAM position, int modifiers) {
  // A plain click toggles one fold; Shift opens it with everything inside, Ctrl opens or closes it
  // with everything inside, and both together act on the whole document.
  const int line = static_cast<int>(SendEditor(SCI_LINEFROMPOSITION, static_cast<WPARAM>(position)));
  const bool shift = (modifiers & SCMOD_SHIFT) != 0, ctrl = (modifiers & SCMOD_CTRL) != 0;
  auto level = [this](int l) { return static_cast<int>(SendEditor(SCI_GETFOLDLEVEL, static_cast<WPARAM>(l))); };
  auto expanded = [this](int l) { return SendEditor(SCI_GETFOLDEXPANDED, static_cast<WPARAM>(l)) != 0; };
  auto setExpanded = [this](int l, bool on) { SendEditor(SCI_SETFOLDEXPANDED, static_cast<WPARAM>(l), on ? 1 : 0); };
  if (shift && ctrl) {
    // Every top-level fold, opened or closed as the first fold is not.
    SendEditor(SCI_COLOURISE, 0, -1);
    // The lexer gives lines their fold levels as it styles them, so the whole text is styled above
    // before the levels are read; lines not styled yet might not show as headers.
    const int lines = static_cast<int>(SendEditor(SCI_GETLINECOUNT));
    bool expanding = true;
    for (int l = 0; l < lines; ++l) {
      if (level(l) & SC_FOLDLEVELHEADERFLAG) {
        expanding = !expanded(l);
        break;
      }
    }
    for (int l = 0; l < lines; ++l) {
      const int lineLevel = level(l);
      // Only headers at the base level count; nested ones are reached through ExpandFold or hidden
      // with their parent.
      if (!(lineLevel & SC_FOLDLEVELHEADERFLAG) || (lineLevel & SC_FOLDLEVELNUMBERMASK) != SC_FOLDLEVELBASE)
        continue;
      if (expanding) {
        setExpanded(l, true);
        int next = l;
        ExpandFold(next, true, false, 0, lineLevel);
        l = next - 1;
      } else {
        setExpanded(l, false);
        const int last = static_cast<int>(SendEditor(SCI_GETLASTCHILD, static_cast<WPARAM>(l), -1));
        // Nested folds keep their own expanded state, only their lines are hidden. A header
        // without children has last equal to l, and no range to hide.
        if (last > l) SendEditor(SCI_HIDELINES, static_cast<WPARAM>(l + 1), last);
      }
    }
    return;
  }
  const int lineLevel = level(line);
  if (!(lineLevel & SC_FOLDLEVELHEADERFLAG)) return;
  int from = line;
  if (shift) {
    setExpanded(line, true);
    // Each nesting level uses up one of the 100, so the first 100 levels inside the fold are
    // shown.
    ExpandFold(from, true, true, 100, lineLevel);
  } else if (ctrl) {
    const bool was = expanded(line);
    setExpanded(line, !was);
    // The state is read before it is flipped. Closing passes 0 visible levels, which hides every
    // line of the block and marks its inner folds as closed too.
    ExpandFold(from, !was, true, was ? 0 : 100, lineLevel);
  } else {
    SendEditor(SCI_TOGGLEFOLD, static_cast<WPARAM>(line));
  }
}

void CTarvoXEditorCtrl::ExpandFold(int& line, bool expand, bool force, int visibleLevels, int level) {
  // One round a block: a header inside a block opens the round of its own block, which ends
  // past its last child; the rounds stand in a list rather than on the call stack, however deep
  // the folds nest. A round's level, when not -1, is what every line of it counts as.
  struct Round {
    int last;
    // How many levels from here down are still shown; 0 or less hides the block when force is set.
    int visibleLevels;
    int level;
  };
  std::vector<Round> rounds;
  auto open = [&](int visible, int lvl) {
    // The level flags are stripped because SCI_GETLASTCHILD compares bare level numbers; -1 makes
    // it use the line's own level.
    const LPARAM asked = lvl == -1 ? -1 : (lvl & SC_FOLDLEVELNUMBERMASK);
    const int last = static_cast<int>(SendEditor(SCI_GETLASTCHILD, static_cast<WPARAM>(line), asked));
    ++line;
    // line has already moved past the header, so a block without children opens no round.
    if (last >= line) rounds.push_back({last, visible, lvl});
  };
  open(visibleLevels, level);
  while (!rounds.empty()) {
    const Round round = rounds.back();
    if (line > round.last) {
      rounds.pop_back();
      continue;
    }
    const WPARAM at = static_cast<WPARAM>(line);
    if (force) SendEditor(round.visibleLevels > 0 ? SCI_SHOWLINES : SCI_HIDELINES, at, line);
    else if (expand) SendEditor(SCI_SHOWLINES, at, line);
    const int lineLevel = round.level != -1 ? round.level : static_cast<int>(SendEditor(SCI_GETFOLDLEVEL, at));
    // Every pass that closes no round moves line forward, here or in open, so the walk ends.
    if (!(lineLevel & SC_FOLDLEVELHEADERFLAG)) {
      ++line;
      continue;
    }
    // An inner fold is marked open only if its own lines will show: at 1 the header is visible but
    // its block, opened with 0, is hidden.
    if (force) SendEditor(SCI_SETFOLDEXPANDED, at, round.visibleLevels > 1 ? 1 : 0);
    else if (expand && !SendEditor(SCI_GETFOLDEXPANDED, at)) SendEditor(SCI_SETFOLDEXPANDED, at, 1);
    // The inner round gets -1, so its lines are judged by their own levels, unlike those of a
    // round that was given one.
    open(round.visibleLevels - 1, -1);
  }
}
