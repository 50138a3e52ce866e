// The markup source view of a live control: its fonts by language, colours, menu and commands,
// keyboard copy, and folding by clicks on the fold margin.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "platform/controls/scintilla.h"
#include "platform/dialogs/modal_hook.h"
#include "tests/support/live_control.h"

namespace {

// Drives a real control the way its host window would: commands, context menus and margin clicks
// arrive as window messages, and the results are read back through Scintilla messages.
class SourceViewTest : public LiveControlTest {
 protected:
  // The hook goes before the control does, so a dialog shown while the window closes can't reach a
  // lambda whose captured variables are gone.
  void TearDown() override {
    SetModalHook(nullptr);
    LiveControlTest::TearDown();
  }
  // The control made, in its source view.
  void CreateInSource(std::vector<std::pair<const char*, const char*>> params = {}) {
    Create(params);
    control->SwitchView(CTarvoXEditorCtrl::kSource);
    // A failed ASSERT here only leaves this helper; the calling test runs on.
    ASSERT_EQ(control->viewMode, CTarvoXEditorCtrl::kSource);
  }
  LRESULT Sci(UINT message, WPARAM wp = 0, LPARAM lp = 0) { return control->SendEditor(message, wp, lp); }
  void Command(UINT id) { SendMessage(control->m_hWnd, WM_COMMAND, id, 0); }
  std::string Font(int style) {
    char face[64] = "";
    Sci(SCI_STYLEGETFONT, static_cast<WPARAM>(style), reinterpret_cast<LPARAM>(face));
    return face;
  }
  std::vector<COLORREF> Colours() {
    std::vector<COLORREF> colours;
    // Reads styles 0 to 18 in order, so the index in the result is the style number.
    for (int style = 0; style <= 18; ++style) colours.push_back(static_cast<COLORREF>(Sci(SCI_STYLEGETFORE, style)));
    return colours;
  }
  // The right click's menu as the modal hook sees it; empty when none showed.
  std::string MenuAt(POINT screen, int answer = 0) {
    // Sends the right click with screen coordinates and returns the menu's text. The answer plays
    // the user's choice: 0 picks nothing, any other value is the id of the chosen item. The hook
    // refers to this function's local variables, so it has to be removed before the return.
    std::string seen;
    SetModalHook([&](const ModalRequest& r) {
      if (r.kind == "menu") seen = r.text;
      return answer;
    });
    // The coordinates travel as two 16-bit halves of one value. The casts to WORD keep a negative
    // x from spilling into the half that holds y.
    SendMessage(control->sourceViewWindow, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control->sourceViewWindow),
                MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    SetModalHook(nullptr);
    return seen;
  }
  POINT InsideSource() {
    RECT r{};
    GetWindowRect(control->sourceViewWindow, &r);
    return POINT{r.left + 40, r.top + 20};
  }
  // Builds the notification that Scintilla sends for a click on a margin and hands it to the
  // parent window. The handler gets the line as a text position, here the line's start; lines
  // count from 0 and margin 2 is the fold margin.
  void ClickFoldMargin(int line, int modifiers) {
    SCNotification n;
    n.nmhdr = NMHDR{control->sourceViewWindow, CTarvoXEditorCtrl::kSourceViewId, SCN_MARGINCLICK};
    n.position = Sci(SCI_POSITIONFROMLINE, static_cast<WPARAM>(line));
    n.modifiers = modifiers;
    n.margin = 2;
    SendMessage(control->m_hWnd, WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
  }
  // One character for each line, '1' for visible and '0' for hidden by a fold, so "100" means that
  // a header shows while the two lines under it are folded away.
  std::string VisibleLines() {
    std::string shown;
    const int lines = static_cast<int>(Sci(SCI_GETLINECOUNT));
    for (int l = 0; l < lines; ++l) shown += Sci(SCI_GETLINEVISIBLE, static_cast<WPARAM>(l)) ? '1' : '0';
    return shown;
  }
};

}  // namespace

// Before a window is made there is no Scintilla to ask. The calls must still return, with zero or
// an empty text, because a host can reach them that early.
TEST(SourceViewWithoutWindow, EveryMessageAnswersZero) {
  ComPtr<CTarvoXEditorCtrl> control = ComPtr<CTarvoXEditorCtrl>::Attach(new CTarvoXEditorCtrl);
  EXPECT_EQ(control->SendEditor(SCI_GETLENGTH), 0);
  EXPECT_EQ(control->SetSourceFonts(1), 0);
  EXPECT_TRUE(control->GetSourceText().IsEmpty());
}

// One control goes through the languages in turn, so each change has to replace what the last one
// set. The unknown "xx" comes after "tw" and must go back to Courier New with character set 1, the
// same as "en".
TEST_F(SourceViewTest, TheLanguageChoosesTheFaceAndEveryScriptKeepsItsGlyphs) {
  CreateInSource();
  struct Case {
    const char* lang;
    const char* face;
    int charset;
  };
  // Each language keeps its own character set: none falls back to GB2312's (134).
  for (const Case& c : {Case{"en", "Courier New", 1}, Case{"cn", "SimSun", 134}, Case{"tk", "Arial", 162},
                        Case{"ar", "Arial", 178}, Case{"ru", "Arial", 204}, Case{"he", "Arial", 177},
                        Case{"tw", "Arial", 136}, Case{"xx", "Courier New", 1}}) {
    control->SetProperty("Lang", Variant(c.lang));
    EXPECT_EQ(ProcessValues::languageCharset, c.charset) << c.lang;
    EXPECT_EQ(Font(STYLE_DEFAULT), c.face) << c.lang;
    // Style 1 is looked at besides the default, because a face set on the default style alone
    // would not reach styles that are already defined.
    EXPECT_EQ(Font(1), c.face) << c.lang;
    EXPECT_EQ(Sci(SCI_GETCODEPAGE), static_cast<LRESULT>(SC_CP_UTF8)) << c.lang;
  }
  // Cyrillic, Hebrew, Greek and Chinese letters in one text have to come back byte for byte,
  // whatever the font's character set, since the buffer holds UTF-8.
  const char* scripts = "<p>\xD0\x9F\xD1\x80\xD0\xB8 \xD7\xA9\xD7\x9C \xCE\xB1\xCE\xB2 \xE4\xB8\xAD</p>";
  control->SetSourceText(scripts);
  EXPECT_EQ(control->GetSourceText(), scripts);
  EXPECT_EQ(Sci(SCI_STYLEGETSIZE, STYLE_DEFAULT), 10);
  EXPECT_EQ(Sci(SCI_GETMARGINWIDTHN, 2), 14);
  // The fold mask has its top bit set. The cast brings the answer to 32 unsigned bits, so that
  // sign extension can't make equal masks differ.
  EXPECT_EQ(static_cast<DWORD>(Sci(SCI_GETMARGINMASKN, 2)), SC_MASK_FOLDERS);
  EXPECT_EQ(Sci(SCI_GETMARGINSENSITIVEN, 2), 1);
  EXPECT_EQ(Sci(SCI_GETSCROLLWIDTH), 6000);
  char fold[8] = "";
  Sci(SCI_GETPROPERTY, reinterpret_cast<WPARAM>("fold.html"), reinterpret_cast<LPARAM>(fold));
  EXPECT_STREQ(fold, "1");
}

// A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is blue. Dimming
// turns thirteen of the styles grey and leaves 9, 14 and 17 alone. Styles 0, 15 and 16 are covered
// only by the last check, which compares the whole list with the one taken at the start.
TEST_F(SourceViewTest, DimTagsGreysTheMarkupAndTwiceRestoresItExactly) {
  CreateInSource();
  const std::vector<COLORREF> normal = Colours();
  EXPECT_EQ(normal[1], 0xFF0000u);
  EXPECT_EQ(normal[9], 0x009900u);
  EXPECT_EQ(normal[17], 0x808080u);
  Command(CTarvoXEditorCtrl::kSourceDimTags);
  const std::vector<COLORREF> dimmed = Colours();
  for (int style : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 18}) EXPECT_EQ(dimmed[style], 0xB1B1B1u) << style;
  for (int style : {9, 14, 17}) EXPECT_EQ(dimmed[style], normal[style]) << style;
  Command(CTarvoXEditorCtrl::kSourceDimTags);
  EXPECT_EQ(Colours(), normal);
}

TEST_F(SourceViewTest, CopyWithoutASelectionLeavesTheClipboardAndWithOneTakesItsBytes) {
  CreateInSource();
  control->SetSourceText("<p>caf\xC3\xA9 au lait</p>");
  QGuiApplication::clipboard()->setText("before");
  // Start and end are the same, so nothing is selected; a copy that went ahead would replace
  // "before" with an empty text.
  Sci(SCI_SETSEL, 3, 3);
  control->SourceCopy();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
  // Positions count bytes. The tag takes 0 to 2, "caf" 3 to 5 and the two bytes of the accented
  // letter 6 and 7, so the end is 8. An end of 7 would cut that letter in half.
  Sci(SCI_SETSEL, 3, 8);  // "café", whose é is two bytes
  control->SourceCopy();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "caf\xC3\xA9");
  control->SourceSelectAll();
  EXPECT_EQ(Sci(SCI_GETSELECTIONSTART), 0);
  EXPECT_EQ(Sci(SCI_GETSELECTIONEND), Sci(SCI_GETLENGTH));
}

TEST_F(SourceViewTest, TheMenuShowsOnlyOverTheSourceViewWithLocalisedCaptionsAndStates) {
  CreateInSource({{"Lang", "de"}});
  control->SetSourceText("<p>a</p>");
  // Putting the text in can leave a step to undo. The buffer is emptied so that Undo is sure to be
  // disabled in the expected menu.
  Sci(SCI_EMPTYUNDOBUFFER);
  Sci(SCI_SETSEL, 0, 0);
  // Outside the source view (on the toolbar's row above it): no menu.
  RECT r{};
  GetWindowRect(control->sourceViewWindow, &r);
  EXPECT_EQ(MenuAt(POINT{r.left + 5, r.top - 1}), "");
  // Windows sends -1, -1 when the menu is asked for from the keyboard. That point isn't over the
  // source view either, so no menu appears.
  EXPECT_EQ(MenuAt(POINT{-1, -1}), "");

  const std::string menu = MenuAt(InsideSource());
  const auto caption = [&](const char* key) { return control->localization.GetString(key, "").str(); };
  // Each item is written as its command id, its caption and its state, with "-" for a separator.
  // Whether Paste is enabled depends on the clipboard, so the expected text asks Scintilla for it.
  const std::string expected =
      "32846 " + caption("source-pop-up/validate") + "\n-\n32847 " + caption("source-pop-up/whitespace") +
      "\n32848 " + caption("source-pop-up/word-wrap") + "\n32849 " + caption("source-pop-up/dim-tags") +
      "\n-\n32851 " + caption("source-pop-up/undo") + " [disabled]\n-\n32850 " + caption("source-pop-up/cut") +
      " [disabled]\n32852 " + caption("source-pop-up/copy") + " [disabled]\n32853 " +
      caption("source-pop-up/paste") + (Sci(SCI_CANPASTE) ? "" : " [disabled]") + "\n-\n32854 " +
      caption("source-pop-up/select-all") + "\n";
  EXPECT_EQ(menu, expected);
  // Both sides of the comparison above read the same table, so they would agree in English as
  // well. This line proves that the German one was loaded.
  EXPECT_NE(caption("source-pop-up/select-all"), "Select All");  // the German caption

  // A choice comes back as the command: whitespace on, then shown checked; a selection enables
  // Cut and Copy.
  MenuAt(InsideSource(), CTarvoXEditorCtrl::kSourceWhitespace);
  EXPECT_EQ(Sci(SCI_GETVIEWWS), 1);
  Sci(SCI_SETSEL, 0, 3);
  const std::string again = MenuAt(InsideSource());
  EXPECT_NE(again.find("32847 " + caption("source-pop-up/whitespace") + " [checked]\n"), std::string::npos) << again;
  EXPECT_NE(again.find("32852 " + caption("source-pop-up/copy") + "\n"), std::string::npos) << again;
  // A disabled item cannot be chosen.
  Sci(SCI_EMPTYUNDOBUFFER);
  // The hook answers with Undo although the item is disabled, and the text must stay unchanged.
  MenuAt(InsideSource(), CTarvoXEditorCtrl::kSourceUndo);
  EXPECT_EQ(control->GetSourceText(), "<p>a</p>");
}

// The first round switches both settings on, the second switches them off again with the same
// commands.
TEST_F(SourceViewTest, WordWrapAndWhitespaceToggle) {
  CreateInSource();
  for (int round = 0; round < 2; ++round) {
    Command(CTarvoXEditorCtrl::kSourceWordWrap);
    EXPECT_EQ(Sci(SCI_GETWRAPMODE), round == 0 ? SC_WRAP_WORD : SC_WRAP_NONE);
    Command(CTarvoXEditorCtrl::kSourceWhitespace);
    EXPECT_EQ(Sci(SCI_GETVIEWWS), round == 0 ? 1 : 0);
  }
}

TEST_F(SourceViewTest, FoldMarginClicksOpenAndCloseFolds) {
  CreateInSource();
  control->SetSourceText("<div>\n<p>\na\n</p>\n</div>\n<div>\nb\n</div>\n");
  // Fold levels come from the lexer, so the whole text is styled at once; -1 stands for its end.
  // Without this the levels might not be there yet when the clicks arrive.
  Sci(SCI_COLOURISE, 0, -1);
  ASSERT_NE(Sci(SCI_GETFOLDLEVEL, 0) & SC_FOLDLEVELHEADERFLAG, 0);
  ASSERT_EQ(VisibleLines(), "111111111");

  // Shift+Ctrl with the first fold open closes every top-level fold; again opens them all.
  ClickFoldMargin(0, SCMOD_SHIFT | SCMOD_CTRL);
  EXPECT_EQ(VisibleLines(), "100001001");
  ClickFoldMargin(3, SCMOD_SHIFT | SCMOD_CTRL);
  EXPECT_EQ(VisibleLines(), "111111111");

  // A plain click toggles one fold.
  ClickFoldMargin(5, 0);
  EXPECT_EQ(VisibleLines(), "111111001");
  ClickFoldMargin(5, 0);
  EXPECT_EQ(VisibleLines(), "111111111");

  // Ctrl closes the whole subtree, Shift opens everything below the header.
  ClickFoldMargin(0, SCMOD_CTRL);
  EXPECT_EQ(VisibleLines(), "100001111");
  // The nested header is hidden now, so its own state has to be asked for. Ctrl closed it as well,
  // and the Shift click that follows must open both levels.
  EXPECT_EQ(Sci(SCI_GETFOLDEXPANDED, 1), 0);
  ClickFoldMargin(0, SCMOD_SHIFT);
  EXPECT_EQ(VisibleLines(), "111111111");

  // A click beside a line that is no header changes nothing.
  ClickFoldMargin(2, 0);
  EXPECT_EQ(VisibleLines(), "111111111");
}
