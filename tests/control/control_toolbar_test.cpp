// The toolbar of a live control: built from the built-in and the host's definitions, laid out
// above the views, its buttons dispatched and kept in step, and the style list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "layout/tree/element.h"
#include "platform/browser/external_links.h"
#include "platform/controls/rebar.h"
#include "platform/controls/tool_tips.h"
#include "platform/system/registry.h"
#include "platform/text_encoding.h"
#include "tests/support/live_control.h"
#include "tests/support/scratch_folder.h"

namespace {

class ControlToolbarTest : public LiveControlTest {
 protected:
  // Bands have their own toolbars, so a button's state must be asked of the one that holds it. For
  // an unknown key the failure is recorded without stopping the test, and the last band's toolbar
  // is returned because a reference needs some object; activeBands must therefore not be empty.
  CToolBar& ToolbarOf(const char* key) {
    for (const auto& band : control->activeBands)
      for (const ToolbarButtonDef& b : band->buttons)
        if (b.key == key) return *band->toolbar;
    ADD_FAILURE() << key;
    return *control->activeBands.back()->toolbar;
  }
  bool Checked(const char* key) { return ToolbarOf(key).IsButtonChecked(Button(key)->commandId); }
  bool Enabled(const char* key) { return ToolbarOf(key).IsButtonEnabled(Button(key)->commandId); }
  // The tip the toolbar hears for a command id.
  std::string Tip(UINT command) {
    // Sends the control the notification a toolbar sends when it needs a tip, and reads the text
    // the handler left in the structure. A null pointer becomes "(none)", which keeps it apart
    // from an empty tip.
    NMTTDISPINFOW info;
    info.hdr.idFrom = command;
    info.hdr.code = TTN_NEEDTEXTW;
    control->SendMessage(WM_NOTIFY, command, reinterpret_cast<LPARAM>(&info));
    return info.lpszText ? Utf16ToUtf8(info.lpszText) : "(none)";
  }
  CComboBoxEx& Combo() { return *control->GetStyleCombo(); }
  std::string ComboRow(int index) {
    // The buffer starts zeroed, so a row that fills in no text reads as empty. The result joins
    // text, image and indent, as in "B -1 2" for a row without an image, indented by 2.
    char text[128] = {};
    COMBOBOXEXITEM item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    Combo().GetItem(&item);
    return std::string(text) + " " + std::to_string(item.iImage) + " " + std::to_string(item.iIndent);
  }
};

// Definitions chosen for their edge cases: a toggle and a plain button, an icon name with nothing
// behind it, a style whose attribute value is "guid", a tag name in capitals, a web address with a
// space and one that is a script.
constexpr const char* kHostButtons =
    "<buttons>"
    "<button><id>save</id><name>Save it</name><icon>save</icon><toggle>yes</toggle></button>"
    "<button><id>print</id><name>Print</name><icon>no-such-icon</icon></button>"
    "<style><id>under</id><name>U</name><icon>underline</icon><elt>span</elt>"
    "<attr><name>class</name><value>underline</value></attr></style>"
    "<style><id>any</id><name>Any</name><elt>span</elt><attr><name>id</name><value>guid</value></attr></style>"
    "<style><id>para</id><name>P</name><elt>p</elt></style>"
    "<style><id>upper</id><name>S</name><elt>SPAN</elt></style>"
    "<snippet><id>copyright</id><name>C</name><value>&#169;</value></snippet>"
    "<window><id>site</id><name>Site</name><url>https://example.org/a b</url></window>"
    "<window><id>script</id><name>Script</name><url>javascript:alert(1)</url></window>"
    "<cmd><id>source</id><name>Source</name><icon>xml</icon></cmd>"
    "<cmd><id>draw-layout-table</id><name>Draw</name></cmd>"
    "</buttons>";

}  // namespace

TEST_F(ControlToolbarTest, TheBuiltInToolbarItsIdsTipsAndTheCurrentViewChecked) {
  Create({{"Value", "<p>x</p>"}});
  // In this listing a comma marks a separator and a bar the start of another band. The number
  // after a key is the button's kind: the built-in commands here have their own, while a key
  // without a definition shows 0.
  EXPECT_EQ(Buttons(),
            " ordered-list:6 unordered-list:7 , layout-table:12 data-table:13 image:14 line:15"
            " hyperlink:17 attachment:18 directory:28 spellchecker:27 undo:22 , wysiwyg:25"
            " source:23 preview:24 screen-reader:26 help:5");
  // Ids count every item of the list, separators included.
  EXPECT_EQ(Button("ordered-list")->commandId, 36000u);
  // ordered-list takes 36000, unordered-list 36001 and the separator 36002, which leaves 36003 for
  // layout-table.
  EXPECT_EQ(Button("layout-table")->commandId, 36003u);
  EXPECT_EQ(Tip(Button("image")->commandId), "Image");
  EXPECT_EQ(Tip(Button("screen-reader")->commandId), "Screen reader preview");
  // A command id that belongs to no button is answered with an empty text, not with a null
  // pointer.
  EXPECT_EQ(Tip(99), "");
  EXPECT_TRUE(Checked("wysiwyg"));
  EXPECT_FALSE(Checked("source"));
  // One image a button in each list; the style list first of the active bands.
  const auto& band = *control->activeBands[1];
  // Sixteen is the number of buttons in the list above; its two separators take no image.
  EXPECT_EQ(band.normalImages.GetImageCount(), 16);
  EXPECT_EQ(band.disabledImages.GetImageCount(), 16);
  EXPECT_EQ(control->activeBands[0]->kind, ToolbarBand::kStyleList);
}

TEST_F(ControlToolbarTest, TheLanguageChoosesTheTipsAndARebuildFollowsIt) {
  // Blanks around keys are dropped and "numbering" is another name for ordered-list. Keys are
  // compared with case, so "Image" finds no definition, yet it keeps its place as a button of kind
  // 0.
  Create({{"Lang", "de"}, {"Toolbar", "image, numbering ,Image"}});
  EXPECT_EQ(Buttons(), " image:14 ordered-list:6 Image:0");
  EXPECT_EQ(Tip(Button("image")->commandId), "Bild");
  EXPECT_TRUE(Button("ordered-list")->toggle);
  EXPECT_EQ(Tip(Button("Image")->commandId),
            control->localization.GetString("text/undefined-button", "Cannot find definition").str());
  control->SetLang("pt");
  // No Portuguese name turns up for this button, and the tip is then empty instead of falling back
  // to another language.
  EXPECT_EQ(Tip(Button("image")->commandId), "");
  // The undefined button is given an image too, which makes three.
  EXPECT_EQ(control->activeBands[1]->normalImages.GetImageCount(), 3);
}

TEST_F(ControlToolbarTest, HostDefinitionsBandsRowsAndMoreBandsThanThePool) {
  // Repeated commas collapse into one separator. A bar between names starts a band on the same row
  // and a semicolon one on a new row, while the bar at the very end stays part of the key "c|".
  Create({{"Buttons", kHostButtons},
          {"Toolbar", "save,print,,,zzz|under,x;source,b|c|"},
          {"ShowStyles", "no"}});
  EXPECT_EQ(Buttons(), " save:2 print:2 , zzz:0 | under:3 x:0 | source:23 b:0 | c|:0");
  EXPECT_TRUE(Button("save")->toggle);
  EXPECT_FALSE(Button("print")->toggle);
  EXPECT_EQ(Tip(Button("print")->commandId), "Print");
  EXPECT_EQ(Tip(Button("c|")->commandId), "Cannot find definition");
  // The style list keeps its place at index 0 even with ShowStyles off, so the four toolbar bands
  // are at 1 to 4 and the semicolon's band is at 3.
  ASSERT_EQ(control->activeBands.size(), 5u);
  EXPECT_FALSE(control->activeBands[2]->newRow);
  EXPECT_TRUE(control->activeBands[3]->newRow);
  EXPECT_FALSE(control->activeBands[4]->newRow);
  // Twelve bands where the pool holds ten.
  control->SetToolbar("a,|,b,|,c,|,d,|,e,|,f,|,g,|,h,|,i,|,j,|,k,|,l");
  // Twelve toolbar bands and the style list. None is dropped when the pool runs out.
  EXPECT_EQ(control->activeBands.size(), 13u);
  EXPECT_EQ(Buttons(), " a:0 | b:0 | c:0 | d:0 | e:0 | f:0 | g:0 | h:0 | i:0 | j:0 | k:0 | l:0");
  // An id holding quotes is found in code.
  control->SetButtons("<buttons><cmd><id>a\"b</id><name>Quoted</name></cmd></buttons>");
  control->SetToolbar("a\"b");
  EXPECT_EQ(Tip(Button("a\"b")->commandId), "Quoted");
}

TEST_F(ControlToolbarTest, ButtonsDoWhatTheirKindSays) {
  std::vector<std::vector<std::string>> started;
  // Stands in for the real opener, so no browser starts and the arguments can be compared. It
  // refers to the local vector and must be taken out again before the test returns; the checks in
  // between are EXPECTs, which do not leave the function early.
  SetLinkLauncherForTests([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  Create({{"Value", "<p>x</p>"},
          {"Buttons", kHostButtons},
          {"Toolbar", "save,print,copyright,site,script,source"}});
  Click("save");
  Click("save");
  Click("print");
  Click("print");
  // The toggle button reports its new state, on and then off. The plain button has no state to
  // keep and reports "off" both times.
  EXPECT_EQ(heard, (std::vector<HeardEvent>{{"ButtonClick", {"save", "on"}},
                                            {"ButtonClick", {"save", "off"}},
                                            {"ButtonClick", {"print", "off"}},
                                            {"ButtonClick", {"print", "off"}}}));
  EXPECT_FALSE(Checked("save"));
  // Links: web addresses only, each one argument of the opener.
  Click("site");
  Click("script");
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/a b"}}));
  SetLinkLauncherForTests(nullptr);
  // A snippet goes in at the caret.
  Click("copyright");
  // The character reference in the snippet has become the character itself, two bytes in UTF-8.
  EXPECT_NE(Text("Value").find("\xC2\xA9"), std::string::npos) << Text("Value");
  // A built-in button posts its command to the editing window, which asks for the view.
  heard.clear();
  Click("source");
  // The command is posted, not sent, so the view has not changed until the waiting messages are
  // handled.
  PumpWaitingMessages();
  EXPECT_EQ(control->viewMode, CTarvoXEditorCtrl::kSource);
  // The switch tells the host of the mode (TagListChange follows the caret's path apart).
  std::erase_if(heard, [](const HeardEvent& e) { return e.name == "TagListChange"; });
  EXPECT_EQ(heard, (std::vector<HeardEvent>{{"ModeChange", {"wysiwyg", "source"}}}));
  EXPECT_TRUE(Checked("source"));
}

TEST_F(ControlToolbarTest, StatesByIdAndByKindTheViewButtonsAndTheWholeToolbar) {
  // draw-layout-table is listed twice on purpose, to show which of two equal buttons a search by
  // kind reaches.
  Create({{"Buttons", kHostButtons},
          {"Toolbar", "under,draw-layout-table,draw-layout-table,cut,copy,paste,wysiwyg,source,preview"}});
  // With TRUE as the last argument the button is sought by its kind, the first argument; with
  // FALSE, by its command id, the second. Zero means that no button was changed: a style button
  // cannot be reached by kind, although "under" is on the toolbar.
  EXPECT_EQ(control->CheckToolbarButton(kKindStyle, 0, TRUE, TRUE), 0);
  EXPECT_NE(control->CheckToolbarButton(10, 0, TRUE, TRUE), 0);
  const auto& band = *control->activeBands[1];
  // Of the two buttons of kind 10 the first is checked and the second is left alone.
  EXPECT_TRUE(band.toolbar->IsButtonChecked(band.buttons[1].commandId));
  EXPECT_FALSE(band.toolbar->IsButtonChecked(band.buttons[2].commandId));
  EXPECT_NE(control->IsToolbarButtonChecked(10, 0, TRUE), 0);
  EXPECT_EQ(control->IsToolbarButtonChecked(0, 12345, FALSE), 0);
  RECT r;
  // No button of kind 11 is on the toolbar. The rectangle was not initialised, so the zeros must
  // have been written by the call.
  control->GetToolbarButtonRect(11, &r);
  EXPECT_TRUE(r.left == 0 && r.right == 0 && r.top == 0 && r.bottom == 0);
  control->GetToolbarButtonRect(10, &r);
  EXPECT_EQ(r.right - r.left, 23);

  // Writing the field does not switch the views. It lets the test see that SetModeButtons, given
  // -1, takes the mode from viewMode.
  control->viewMode = CTarvoXEditorCtrl::kPreview;
  control->SetModeButtons(-1);
  EXPECT_TRUE(Checked("preview"));
  EXPECT_FALSE(Checked("wysiwyg"));
  EXPECT_FALSE(Checked("source"));

  // Off and on again: the remembered states come back; the view buttons are never touched.
  control->EnableToolbarButton(0, Button("cut")->commandId, TRUE, FALSE);
  control->EnableToolbarButton(0, Button("copy")->commandId, FALSE, FALSE);
  control->EnableToolbarButtons(FALSE);
  EXPECT_FALSE(Enabled("cut"));
  // While the toolbar is off the check mark is gone as well; it returns with the remembered state
  // below.
  EXPECT_FALSE(Checked("draw-layout-table"));
  EXPECT_TRUE(Enabled("preview"));
  EXPECT_TRUE(Checked("preview"));
  EXPECT_FALSE(control->GetStyleCombo()->IsWindowEnabled());
  control->EnableToolbarButtons(TRUE);
  EXPECT_TRUE(Enabled("cut"));
  EXPECT_FALSE(Enabled("copy"));
  EXPECT_TRUE(Checked("draw-layout-table"));
  EXPECT_TRUE(control->GetStyleCombo()->IsWindowEnabled());

  control->viewMode = CTarvoXEditorCtrl::kSource;
  // In the source view the clipboard buttons are enabled, including copy, which was disabled until
  // now, while the table drawing button goes off.
  control->RefreshToolbarState();
  EXPECT_TRUE(Enabled("cut"));
  EXPECT_TRUE(Enabled("copy"));
  EXPECT_TRUE(Enabled("paste"));
  EXPECT_FALSE(Enabled("draw-layout-table"));
  // The field was changed without a switch of views, so it is put back to the view the control
  // opened with.
  control->viewMode = CTarvoXEditorCtrl::kWysiwyg;
}

TEST_F(ControlToolbarTest, StyleButtonsFollowTheElementsAroundTheCaret) {
  Create({{"Value", "<p><span class=\"underline\"><span id=\"q\">x</span></span></p>"},
          {"Buttons", kHostButtons},
          {"Toolbar", "under,any,para,upper"}});
  DOCUMENT& document = control->GetEditor()->document;
  Element* inner = document.GetElementByPath("/body[1]/p[1]/span[1]/span[1]");
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->firstChild, nullptr);
  document.selectionActive = FALSE;
  // Puts the caret in the text "x" by hand, with no selection. From there the elements around it
  // are the inner span, which matches "any", the outer span with the class for "under", and the
  // paragraph for "para".
  document.cursorElement = inner->firstChild;
  control->DisplayStyleButton();
  EXPECT_TRUE(Checked("under"));
  EXPECT_TRUE(Checked("any"));  // "guid" stands for any value
  EXPECT_TRUE(Checked("para"));
  EXPECT_FALSE(Checked("upper"));  // tag names are compared exactly
}

TEST_F(ControlToolbarTest, TheStyleListItsRowsMarksAndSelection) {
  Create({{"Styles",
           "<styles><style><id>a</id><label>A</label><elt>b</elt></style>"
           "<group><label>G</label><style><id>b</id><label>B</label><elt>i</elt></style>"
           "<style><id>c</id><label>C</label><elt>em</elt></style></group>"
           "<style><id>d</id><label>D</label><elt>u</elt></style></styles>"}});
  // The rows are None, A, the group heading, B, C and D. The heading takes a row of its own, so
  // row numbers run ahead of the style items after it.
  ASSERT_EQ(Combo().GetCount(), 6);
  EXPECT_EQ(ComboRow(0), "None -1 0");
  EXPECT_EQ(ComboRow(1), "A -1 0");
  EXPECT_EQ(ComboRow(2), "[G] 1 0");
  EXPECT_EQ(ComboRow(3), "B -1 2");
  EXPECT_EQ(ComboRow(5), "D -1 0");
  EXPECT_EQ(control->CurrentStyles(), "");
  control->SelectFirstMarkedStyle();
  // With no row marked there is nothing to select, and the selection is -1.
  EXPECT_EQ(control->GetStyleSelection(), -1);
  // A mark is the row's image, and image 0 makes the style count as current. Row 1 gets image 2
  // and is left out of the list; rows 6 and -1 do not exist and are ignored. The ids come out in
  // row order, and the first marked row, 3, is the one selected.
  control->SetStyleMark(3, 0);
  control->SetStyleMark(5, 0);
  control->SetStyleMark(1, 2);
  control->SetStyleMark(6, 0);
  control->SetStyleMark(-1, 0);
  EXPECT_EQ(control->CurrentStyles(), "b,d");
  control->SelectFirstMarkedStyle();
  EXPECT_EQ(control->GetStyleSelection(), 3);
  control->ClearStyleMarks();
  EXPECT_EQ(ComboRow(1), "A -1 0");
  // Clearing the marks leaves the heading its own image, 1.
  EXPECT_EQ(ComboRow(2), "[G] 1 0");
  EXPECT_EQ(control->CurrentStyles(), "");
  // ApplyStyleID chooses the item's row as the combo shows it and applies it: an em item at a
  // caret outside any em has nothing to take away, so the combo's selection resets.
  control->SetStyleSelection(2);
  control->ApplyStyleID("C");
  EXPECT_EQ(control->GetStyleSelection(), -1);
  // No row shows this text, so nothing is applied and the selection stays where it was.
  control->SetStyleSelection(4);
  control->ApplyStyleID("nothing");
  EXPECT_EQ(control->GetStyleSelection(), 4);
}

TEST_F(ControlToolbarTest, TheToolbarSitsAboveTheViewsAndGoesWithItsSettings) {
  Create({{"Value", "<p>x</p>"}});
  // The height: the lowest band's bottom and 4.
  HWND rebar = GetDlgItem(control->m_hWnd, AFX_IDW_REBAR);
  ASSERT_NE(rebar, nullptr);
  LONG bottom = 0;
  const auto bands = static_cast<UINT>(SendMessage(rebar, RB_GETBANDCOUNT, 0, 0));
  EXPECT_EQ(bands, 2u);  // the style list and the one toolbar band of the default list
  for (UINT i = 0; i < bands; ++i) {
    RECT r{};
    SendMessage(rebar, RB_GETRECT, i, reinterpret_cast<LPARAM>(&r));
    // Bands can lie on several rows, so the lowest edge of them all is what counts, whichever band
    // it belongs to.
    bottom = std::max(bottom, r.bottom);
  }
  const int height = control->toolbarHeight;
  EXPECT_EQ(height, bottom + 4);
  CRect view;
  control->GetEditor()->GetWindowRect(&view);
  control->ScreenToClient(&view);
  EXPECT_EQ(view.top, height + 2);

  control->SetShowToolbar(FALSE);
  int shown = 0;
  // Hidden bands stay in activeBands and have a negative rebarIndex, so counting the others gives
  // the bands on show: just the style list here.
  for (const auto& b : control->activeBands) shown += b->rebarIndex >= 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(control->GetStyleCombo()->IsWindowVisible());
  control->SetShowStyles(FALSE);
  // With neither the toolbar nor the style list the height is 0, and the view moves up to 1, not
  // to the 2 that the gap below a visible toolbar would give.
  EXPECT_EQ(control->toolbarHeight, 0);
  control->GetEditor()->GetWindowRect(&view);
  control->ScreenToClient(&view);
  EXPECT_EQ(view.top, 1);
  EXPECT_FALSE(control->GetStyleCombo()->IsWindowVisible());
  control->SetShowToolbar(TRUE);
  // The style list is still hidden, yet the full height is back: it adds no height beyond that of
  // the toolbar band.
  EXPECT_EQ(control->toolbarHeight, height);
}

TEST_F(ControlToolbarTest, BadDefinitionsLeaveOnlyTheStyleListOrAButtonWithoutDefinition) {
  Create({{"Buttons", "<buttons><cmd>not closed"}, {"Toolbar", "image"}});
  EXPECT_EQ(Buttons(), "");
  // The definitions are not well formed, so the toolbar band is missing altogether and not merely
  // without buttons. The style list does not depend on them.
  ASSERT_EQ(control->activeBands.size(), 1u);
  EXPECT_EQ(control->activeBands[0]->kind, ToolbarBand::kStyleList);
  // An address that cannot be fetched loads nothing (not the built-in definition).
  control->SetButtons("http://127.0.0.1:1/buttons.xml");
  EXPECT_EQ(Buttons(), "");
  EXPECT_TRUE(control->buttonDefinitions.empty());
  // A document nested deeper than the language filter follows is not used.
  std::string deep = "<buttons><cmd><id>image</id>";
  for (int i = 0; i < 3000; ++i) deep += "<x>";
  for (int i = 0; i < 3000; ++i) deep += "</x>";
  control->SetButtons((deep + "</cmd></buttons>").c_str());
  EXPECT_EQ(Buttons(), "");
  // A large one, with an icon the icon list does not have.
  std::string large = "<buttons><cmd><id>image</id><name>Deep</name><icon>none</icon></cmd>";
  std::string toolbar;
  for (int i = 0; i < 3000; ++i) {
    large += "<button><id>b" + std::to_string(i) + "</id><name>B</name></button>";
    // A bar follows every hundredth button, at i = 99, 199 and so on up to 2999. The last one has
    // nothing after it and opens no further band.
    toolbar += (i ? ",b" : "b") + std::to_string(i) + (i % 100 == 99 ? ",|" : "");
  }
  large += "</buttons>";
  control->SetButtons(large.c_str());
  control->SetToolbar(("image," + toolbar).c_str());
  EXPECT_EQ(control->buttonDefinitions.size(), 3001u);
  // 3000 buttons in hundreds make 30 bands, and the style list is one more.
  EXPECT_EQ(control->activeBands.size(), 31u);
  EXPECT_EQ(Tip(Button("image")->commandId), "Deep");
  EXPECT_EQ(Tip(Button("b2999")->commandId), "B");
  // The first toolbar band holds "image" and b0 to b99, 101 buttons. The one whose icon is unknown
  // still has an image, so the count matches the buttons.
  EXPECT_EQ(control->activeBands[1]->normalImages.GetImageCount(), 101);
}
