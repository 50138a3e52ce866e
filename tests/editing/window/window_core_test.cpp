// The editing window's core: its state as made and created, the command table, scrolling by the
// bars, the paging keys and the wheel, the cursor, the exception box and odd sizes.
#include <gtest/gtest.h>

#include <string>

#include "foundation/services/process_values.h"
#include "layout/tree/element.h"
#include "platform/user/cursors.h"
#include "platform/user/keyboard.h"
#include "tests/support/editing_window.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal_hook.h"

namespace {

// A document some screens tall and one wide: 40 paragraphs and a wide table.
std::string TallDocument(int paragraphs = 40) {
  std::string body;
  // The index makes every paragraph's text distinct. The default of 40 is tall enough for a window
  // 300 high to scroll; the resize test asks for just 5.
  for (int i = 0; i < paragraphs; ++i) body += "<p>line " + std::to_string(i) + "</p>";
  return body;
}

std::string WideDocument() {
  // The table is three times as wide as the 400-pixel windows used here, so there is a horizontal
  // range to scroll. The paragraphs after it make the same document tall as well.
  return "<table style='width:1200px'><tr><td>wide</td></tr></table>" + TallDocument();
}

}  // namespace

// No window is created here, so these values must already hold once the object is constructed.
TEST(EditingWindowCore, StartsAsTheControlFillsItIn) {
  CXHTML view;
  EXPECT_EQ(view.timerId, 1u);
  EXPECT_TRUE(view.contentChangeArmed);
  EXPECT_EQ(view.pastePoint.x, -1);
  EXPECT_EQ(view.pastePoint.y, 0);
  // The document keeps a pointer back to the view that holds it, so this compares addresses with
  // this very object.
  EXPECT_EQ(view.document.owner, &view);
  EXPECT_EQ(CursorId(view.arrowCursor), IDC_ARROW);
  using T = CXHTML::OptionTable;
  // The two tables number the same words differently: "yes" is entry 2 here because the blank
  // comes first, but entry 1 in yesNoOptions. An index from one table must not be used with the
  // other.
  EXPECT_EQ(view.yesNoBlankOptions, (T{"", "no", "yes"}));
  EXPECT_EQ(view.yesNoOptions, (T{"no", "yes"}));
  EXPECT_EQ(view.areaShapeOptions, (T{"[None]", "rect", "circle", "poly", "default"}));
  EXPECT_EQ(view.scopeOptions, (T{"[None]", "Row", "Col", "Row Group", "Col Group"}));
  // This has to stop the test on failure, since front() and back() on an empty table are
  // undefined.
  ASSERT_EQ(view.linkTypeOptions.size(), 19u);
  EXPECT_EQ(view.linkTypeOptions.front(), "[None]");
  EXPECT_EQ(view.linkTypeOptions.back(), "p3pv1");
  // A localised label of any length replaces an entry.
  view.yesNoOptions[1] = std::string(400, 'x').c_str();
  EXPECT_EQ(view.yesNoOptions[1].GetLength(), 400);
}

TEST(EditingWindowCore, IsMadeAsTheControlsChildWithExactlyItsStyles) {
  EditingWindow w;
  EXPECT_EQ(w.view.GetDlgCtrlID(), 2008);
  EXPECT_EQ(w.view.GetParent(), &w.frame);
  // Clip-siblings asked for is dropped: exactly child, visible and the two bars.
  CREATESTRUCT cs;
  // WS_BORDER is asked for along with WS_CLIPSIBLINGS and is dropped too, so the exact comparison
  // below covers both extra bits.
  cs.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | WS_BORDER;
  w.view.PreCreateWindow(cs);
  EXPECT_EQ(cs.style, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
  // One masked comparison with zero proves that both bits are clear.
  EXPECT_EQ(w.view.GetStyle() & (WS_CLIPSIBLINGS | WS_HSCROLL), 0u);  // the bar starts hidden
  int min = 0, max = 0;
  w.view.GetScrollRange(SB_VERT, &min, &max);
  // A range of -2 to -1 lies wholly below zero and marks a view with nothing to scroll; a
  // scrollable one starts at 0. Later tests rely on this distinction.
  EXPECT_EQ(min, -2);
  EXPECT_EQ(max, -1);
  // This answer makes a dialog pass on the keys it would otherwise use for navigation, such as
  // Tab, Enter and the arrows.
  EXPECT_EQ(w.Send(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTALLKEYS));
}

TEST(EditingWindowCore, EveryCommandIdReachesItsHandler) {
  struct Row {
    UINT id;
    const char* name;
  } rows[] = {
      {32768, "XHTML::OnProperties"}, {32773, "XHTML::OnInserttable"},
      {32775, "XHTML::OnInsertline"}, {32792, "XHTML::OnInsertImage"},
      {32793, "OnInserthref"}, {32795, "XHTML::OnEditHyperlink"},
      {32796, "XHTML::OnRemoveHyperlink"}, {32810, "XHTML::OnInsertcustomtag"},
      {32830, "XHTML::OnAttach"}, {32855, "XHTML::OnDirectory"},
      {32868, "XHTML::OnPopupReset"}, {32869, "XHTML::OnImageAlignRight"},
      {32870, "XHTML::OnImageAlignLeft"}, {32875, "XHTML::OnExpand"},
      {32876, "XHTML::OnSelectSubdocument"}, {65535, "XHTML::OnTagslist"},
      {32780, "XHTML::OnInsertRowBelow"}, {32781, "XHTML::OnInsertColumnRight"},
      {32782, "XHTML::OnRemoveRow"}, {32783, "XHTML::OnRemoveColumn"},
      {32797, "XHTML::OnInsertColumnLeft"}, {32798, "XHTML::OnInsertRowAbove"},
      {32799, "XHTML::OnMergeCell"}, {32800, "XHTML::OnSplitCell"},
      {32817, "XHTML::OnRemovetable"}, {32819, "XHTML::OnCellAlignLeft"},
      {32820, "XHTML::OnCellAlignCenter"}, {32821, "XHTML::OnCellAlignRight"},
      {32822, "XHTML::OnCellAlignTop"}, {32823, "XHTML::OnCellAlignMiddle"},
      {32824, "XHTML::OnCellAlignBottom"}, {32825, "XHTML::OnSelecttable"},
      {32826, "XHTML::OnSelectrow"}, {32827, "XHTML::OnSelectcol"},
      {32835, "XHTML::OnTableprp"}, {32836, "XHTML::OnTrprp"},
      {32837, "XHTML::OnTdprp"}, {32838, "XHTML::OnDataTable"},
      {32839, "XHTML::OnSetcolheaders"}, {32840, "XHTML::OnSetrowheaders"},
      {32872, "XHTML::OnDrawLayoutTable"}, {32873, "XHTML::OnDrawDataTable"},
      {32788, "XHTML::OnColor"}, {32789, "XHTML::OnBold"},
      {32790, "XHTML::OnItalic"}, {32801, "XHTML::OnListUl"},
      {32802, "XHTML::OnListOl"}, {32803, "XHTML::OnRemoveSublist"},
      {32804, "XHTML::OnCreateSublist"}, {32805, "XHTML::OnAlignCenter"},
      {32806, "XHTML::OnAlignRight"}, {32807, "XHTML::OnHeadParagraph"},
      {32815, "XHTML::OnClass"}, {32816, "XHTML::OnAlignLeft"},
      {32828, "XHTML::OnTab"}, {32829, "XHTML::OnShiftTab"},
      {32842, "XHTML::OnConvertitoem"}, {32843, "XHTML::OnConvertbtostrong"},
      {32811, "XHTML::OnCut"}, {32812, "XHTML::OnCopy"},
      {32813, "XHTML::OnPaste"}, {32814, "XHTML::OnUndo"},
      {32818, "XHTML::OnDelete"}, {32859, "XHTML::OnSelectAll"},
      {32844, "XHTML::OnSpellCheck"}, {12001, "XHTML::OnViewSource"},
      {12002, "XHTML::OnViewPreview"}, {12004, "XHTML::OnViewScreenReader"},
      {32865, "XHTML::OnViewWysiwyg"}, {32779, "EmptyHandler"},
      {32791, "EmptyHandler"}, {32831, "EmptyHandler"},
      {32866, "EmptyHandler"}, {32867, "EmptyHandler"},
  };
  // The loop below looks up only the ids listed here. The equal counts are what reveal a command
  // added to the table but not to this list.
  EXPECT_EQ(CXHTML::Commands().size(), std::size(rows));
  // Every dialog a command opens is cancelled.
  SetModalHook([](const ModalRequest&) { return IDCANCEL; });
  // The hook has to be in place before the first command is sent, or a command that opens a dialog
  // would wait for an answer. One window serves all the commands, so each handler meets the
  // document, selection and undo state its predecessors left.
  EditingWindow w(400, 300, "<p>text</p>");
  for (const Row& row : rows) {
    const CXHTML::Command* command = CXHTML::FindCommand(row.id);
    // The name is read through this pointer on the next line, so a missing id must end the test
    // here.
    ASSERT_NE(command, nullptr) << row.id;
    EXPECT_STREQ(command->name, row.name) << row.id;
    // The result is 1 for a command the window takes and 0 for one it leaves alone, as the check
    // of 12003 below shows.
    EXPECT_EQ(w.Send(WM_COMMAND, row.id), 1) << row.id;
  }
  // The control serves 12003; unknown ids are not the window's.
  EXPECT_EQ(w.Send(WM_COMMAND, 12003), 0);
  EXPECT_EQ(CXHTML::FindCommand(12003), nullptr);
  EXPECT_EQ(CXHTML::FindCommand(40000), nullptr);
  // The hook outlives the test unless it is taken out, and would go on cancelling dialogs in later
  // tests.
  SetModalHook(nullptr);
  // The commands that edit at the caret kept the text they found.
  EXPECT_NE(w.Body().find("text"), std::string::npos);
}

TEST(EditingWindowCore, TheViewButtonsAskTheControlForTheirView) {
  constexpr int kSource = 23, kPreview = 24, kWysiwyg = 25, kScreenReader = 26;
  // A row gives the command, the button state found when it arrives, the check calls expected in
  // order, and the command that must reach the frame. For example, 12001 with button 23 checked
  // asks for 12001, while 12001 with nothing checked falls back to 12003.
  struct Case {
    UINT command;
    int checkedAfterClick;  // the button the toolbar left checked; 0 none
    std::vector<std::pair<int, BOOL>> checks;
    UINT posted;
  } cases[] = {
      {12001, kSource, {{kWysiwyg, 0}, {kSource, 1}, {kPreview, 0}, {kScreenReader, 0}}, 12001},
      {12001, 0, {{kSource, 0}, {kWysiwyg, 1}}, 12003},
      {12002, kPreview, {{kWysiwyg, 0}, {kSource, 0}, {kPreview, 1}, {kScreenReader, 0}}, 12002},
      {12002, 0, {{kPreview, 0}, {kWysiwyg, 1}}, 12003},
      {12004, kScreenReader,
       {{kWysiwyg, 0}, {kSource, 0}, {kPreview, 0}, {kScreenReader, 1}}, 12004},
      {12004, 0, {{kScreenReader, 0}, {kWysiwyg, 1}}, 12003},
      {32865, kWysiwyg, {{kWysiwyg, 1}, {kSource, 0}, {kPreview, 0}, {kScreenReader, 0}}, 12003},
      // Clicking the WYSIWYG button while it is on switches to the source view.
      {32865, 0, {{kSource, 1}, {kWysiwyg, 0}}, 12001},
  };
  for (const Case& c : cases) {
    // A new window for each case keeps the recorded check calls of one case out of the next.
    EditingWindow w;
    w.control.checkedButtons = {c.checkedAfterClick};
    w.Send(WM_COMMAND, c.command);
    EXPECT_EQ(w.control.checks, c.checks) << c.command << " " << c.checkedAfterClick;
    // The request to the frame is posted, not sent, so it arrives during Pump. Clearing first
    // leaves just the messages delivered by the pump to be counted.
    w.frame.Clear();
    w.Pump();
    auto posted = w.frame.Of(WM_COMMAND);
    ASSERT_EQ(posted.size(), 1u) << c.command;
    EXPECT_EQ(posted[0].wp, c.posted) << c.command << " " << c.checkedAfterClick;
  }
}

TEST(EditingWindowCore, VerticalScrollingMovesByLinesOfSixtyAndPagesOfTheView) {
  EditingWindow w(400, 300, TallDocument().c_str());
  int min = 0, max = 0;
  w.view.GetScrollRange(SB_VERT, &min, &max);
  ASSERT_EQ(min, 0);
  // At least four positions are needed so that the steps to 1 and 2 and the thumb position 2 are
  // reached without clamping.
  ASSERT_GT(max, 3);
  // The division drops the part line: a client height of 290 gives a page of 4 lines.
  const LONG page = w.Client().bottom / 60;
  // The steps form a chain, each starting where the previous one ended: 0, 1, 2, 1, 1 + page, 0,
  // 0, max, max, 2, max. Moving or removing a row changes what the following rows should expect.
  struct Step {
    UINT code;
    UINT pos;
    int expected;
  } steps[] = {
      {SB_LINEDOWN, 0, 1}, {SB_LINEDOWN, 0, 2}, {SB_LINEUP, 0, 1},
      {SB_PAGEDOWN, 0, 1 + static_cast<int>(page)}, {SB_TOP, 0, 0},
      {SB_LINEUP, 0, 0},  // clamped at the top
      {SB_BOTTOM, 0, max}, {SB_LINEDOWN, 0, max}, {SB_THUMBTRACK, 2, 2},
      {SB_THUMBPOSITION, 9999, max},  // a thumb position past the end is clamped
  };
  for (const Step& s : steps) {
    w.Send(WM_VSCROLL, MAKEWPARAM(s.code, s.pos));
    EXPECT_EQ(w.ScrollPos(SB_VERT), s.expected) << s.code;
    // The offset is the position in 60-pixel lines, lowered at the document's end.
    EXPECT_LE(w.view.document.scrollPos.y, s.expected * 60) << s.code;
  }
  // Position 1 is away from the document's end, so the offset is exactly 1 * 60. It is also the
  // starting point for the two paging keys below.
  w.Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1));
  EXPECT_EQ(w.view.document.scrollPos.y, 60);
  // The paging keys scroll by pages.
  w.Key(Qt::Key_PageDown);
  EXPECT_EQ(w.ScrollPos(SB_VERT), 1 + static_cast<int>(page));
  w.Key(Qt::Key_PageUp);
  EXPECT_EQ(w.ScrollPos(SB_VERT), 1);
}

TEST(EditingWindowCore, ANotScrollableViewIgnoresVerticalScrolling) {
  EditingWindow w(400, 300, "<p>short</p>");
  int min = 0, max = 0;
  w.view.GetScrollRange(SB_VERT, &min, &max);
  // These assertions establish that the view really cannot scroll; otherwise the unchanged
  // position below would prove nothing.
  ASSERT_EQ(min, -2);
  ASSERT_EQ(max, -1);
  const int before = w.ScrollPos(SB_VERT);
  w.Send(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
  w.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  EXPECT_EQ(w.ScrollPos(SB_VERT), before);
  EXPECT_EQ(w.view.document.scrollPos.y, 0);
}

TEST(EditingWindowCore, HorizontalScrollingMovesByTwentyPixelsAndSbRightGoesToTheEnd) {
  EditingWindow w(400, 300, WideDocument().c_str());
  int min = 0, max = 0;
  w.view.GetScrollRange(SB_HORZ, &min, &max);
  ASSERT_EQ(min, 0);
  ASSERT_GT(max, 5);
  ASSERT_LT(max, 10000);
  w.Send(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0));
  EXPECT_EQ(w.ScrollPos(SB_HORZ), 1);
  // One horizontal position is 20 pixels, against 60 for a vertical one.
  EXPECT_EQ(w.view.document.scrollPos.x, 20);
  w.Send(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0));
  EXPECT_EQ(w.ScrollPos(SB_HORZ), max);
  w.Send(WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0));
  // A page is the client width in 20-pixel steps, about 400 / 20 = 20. The subtraction is valid
  // only while max is at least that large; the table gives roughly (1200 - 400) / 20 = 40.
  EXPECT_EQ(w.ScrollPos(SB_HORZ), max - static_cast<int>(w.Client().right / 20));
  w.Send(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0));
  EXPECT_EQ(w.ScrollPos(SB_HORZ), 0);
  EXPECT_EQ(w.view.document.scrollPos.x, 0);
}

TEST(EditingWindowCore, TheScrollBarsFollowTheDocument) {
  EditingWindow w(400, 300, "<p>short</p>");
  EXPECT_FALSE(w.view.document.hScrollShown);
  EXPECT_FALSE(w.view.document.vScrollShown);
  // Content a few pixels wider than the view gets no horizontal bar; more than 6 does.
  const LONG view = w.view.document.viewRect.right;
  // For a view 400 wide the two divs are 386 and 420 pixels. The 20 taken off allows for the width
  // the content takes beyond the div, so the number added last is the overhang being tried: first
  // 6, then 40.
  w.Load("<div style='width:" + std::to_string(view - 20 + 6) + "px'>a</div>");
  EXPECT_FALSE(w.view.document.hScrollShown);
  w.Load("<div style='width:" + std::to_string(view - 20 + 40) + "px'>a</div>");
  EXPECT_TRUE(w.view.document.hScrollShown);
  const RECT content = w.view.document.contentRect;
  int min = 0, max = 0;
  w.view.GetScrollRange(SB_HORZ, &min, &max);
  // Whole steps in the overhang plus one, so that the last part step can be reached. An overhang
  // of 30 pixels gives 30 / 20 + 1 = 2 positions, which cover 40.
  EXPECT_EQ(max, (content.right - w.view.document.viewRect.right) / 20 + 1);
  // A tall document takes the vertical bar; loading a short one releases it again.
  w.Load(TallDocument());
  EXPECT_TRUE(w.view.document.vScrollShown);
  w.view.GetScrollRange(SB_VERT, &min, &max);
  // The same rule with 60-pixel lines: an overhang of 130 gives 130 / 60 + 1 = 3.
  EXPECT_EQ(max, (w.view.document.contentRect.bottom - w.view.document.viewRect.bottom) / 60 + 1);
  w.Load("<p>short</p>");
  w.view.GetScrollRange(SB_VERT, &min, &max);
  EXPECT_EQ(min, -2);
  EXPECT_EQ(max, -1);
  // The position drops to the minimum of the unscrollable range, not to 0.
  EXPECT_EQ(w.ScrollPos(SB_VERT), -2);
}

TEST(EditingWindowCore, EachWheelMessageScrollsOneLineAndPartsOfANotchAddUp) {
  EditingWindow w(400, 300, TallDocument().c_str());
  auto wheel = [&](int delta) {
    // The delta is a signed 16-bit value in the high word. Narrowing it to SHORT first keeps the
    // sign bits, so -240 travels as 0xFF10.
    w.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(delta))));
    return w.ScrollPos(SB_VERT);
  };
  EXPECT_EQ(wheel(-240), 1);  // one line, not two
  EXPECT_EQ(wheel(-120), 2);
  EXPECT_EQ(wheel(120), 1);
  // A high-resolution wheel: three thirds of a notch make one line.
  EXPECT_EQ(wheel(-40), 1);
  EXPECT_EQ(wheel(-40), 1);
  // The third part brings the sum to -120, a full notch, and the line is scrolled.
  EXPECT_EQ(wheel(-40), 2);
  // Turning back starts the count again.
  EXPECT_EQ(wheel(-80), 2);
  // Had the earlier -80 been kept, this 80 would only cancel it and the next 40 would scroll
  // nothing. Counting afresh, 80 + 40 = 120 moves one line up.
  EXPECT_EQ(wheel(80), 2);
  EXPECT_EQ(wheel(40), 1);
  // Any delta the message can hold scrolls one line.
  EXPECT_EQ(wheel(-32768), 2);
  EXPECT_EQ(wheel(32767), 1);
}

TEST(EditingWindowCore, TheCursorIsTheDocumentsOverTheTextAndTheDefaultsOverTheBars) {
  EditingWindow w(400, 300, "<p>text</p>");
  // TRUE means the window has set the cursor itself and default handling must not replace it. The
  // low word of the last argument is the hit code that decides this.
  EXPECT_EQ(w.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.view.m_hWnd),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  // Over a bar (a non-client hit code) the window's default answers.
  constexpr WORD kVerticalBar = 7;
  EXPECT_EQ(w.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.view.m_hWnd),
                   MAKELPARAM(kVerticalBar, WM_MOUSEMOVE)),
            FALSE);
}

TEST(EditingWindowCore, LeavingTheWindowForgetsTheMouseUnlessADragRuns) {
  EditingWindow w(400, 300, "<p>text</p>");
  w.Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(w.view.mouseInside);
  // The flag is set by hand to stand for a running drag, so the same leave message can be tried
  // with and without one.
  w.view.document.mouseTracking = TRUE;
  w.Send(WM_MOUSELEAVE);
  EXPECT_TRUE(w.view.mouseInside);
  w.view.document.mouseTracking = FALSE;
  w.Send(WM_MOUSELEAVE);
  EXPECT_FALSE(w.view.mouseInside);
}

TEST(EditingWindowCore, AnExceptionShowsTheInternalErrorBoxOnlyWithDebug) {
  std::vector<ModalRequest> boxes;
  // The hook holds a reference to boxes, so it must be removed before that vector goes out of
  // scope.
  SetModalHook([&](const ModalRequest& request) {
    boxes.push_back(request);
    return IDOK;
  });
  CXHTML::ReportException("XHTML::OnChar");
  EXPECT_TRUE(boxes.empty());
  ProcessValues::debug = true;
  CXHTML::ReportException("XHTML::OnChar");
  // Both globals are restored before the assertion below, because a failing ASSERT returns at once
  // and would leave debug and the hook set for later tests.
  ProcessValues::Reset();
  SetModalHook(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Internal Error");
  EXPECT_EQ(boxes[0].text, "Exception occured!(XHTML))");
  // The mask keeps the icon bits and ignores the button choice in the low four bits.
  EXPECT_EQ(boxes[0].flags & 0xF0, MB_ICONERROR);
}

TEST(EditingWindowCore, RefreshLayoutLaysTheDocumentIntoTheClientArea) {
  EditingWindow w(400, 300, "<p>text</p>");
  // The frame is enlarged first so that the 480 by 320 view fits inside it.
  w.frame.MoveWindow(40, 40, 500, 350);
  w.view.MoveWindow(0, 0, 480, 320);
  w.view.RefreshLayout();
  // The expected size is read back after the move, since the client area may be smaller than the
  // window when bars take room.
  const RECT client = w.Client();
  EXPECT_EQ(w.view.document.viewRect.right, client.right);
  EXPECT_EQ(w.view.document.viewRect.bottom, client.bottom);
  EXPECT_EQ(w.view.document.root->contentArea.right, client.right);
}

TEST(EditingWindowCore, ResizingToNothingOrToAHugeSizeKeepsTheDocument) {
  EditingWindow w(400, 300, TallDocument(5).c_str());
  const std::string before = w.Body();
  // The same window passes through an empty, a huge and a one-pixel size before returning to its
  // first. At heights 0 and 1 a page is 0 lines, so layout, painting and scrolling all have to
  // cope with that.
  for (SIZE size : {SIZE{0, 0}, SIZE{30000, 30000}, SIZE{1, 1}, SIZE{400, 300}}) {
    w.view.MoveWindow(0, 0, size.cx, size.cy);
    w.view.RefreshLayout();
    w.view.UpdateWindow();
    w.Send(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    w.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  }
  // The markup is compared once, after the last size, so damage done at any step and not undone
  // shows here.
  EXPECT_EQ(w.Body(), before);
}
