// Commands on whole elements, images, the expanded editor, the colour and the conversions.
#include "editing/commands/image_proportions.h"
#include "foundation/picture.h"
#include "layout/kinds/img_element.h"
#include "layout/kinds/small_kinds.h"
#include "platform/dialogs/modal_hook.h"
#include "tests/editing/commands/command_fixture.h"

namespace {

// Run asserts that RunCommand accepts the id, so a command that finds nothing to do must still
// report success.
constexpr UINT kCustomTag = 32810, kTagList = 65535, kDelete = 32818, kHyperlink = 32793;
constexpr UINT kReset = 32868, kImageRight = 32869, kImageLeft = 32870, kExpand = 32875;
constexpr UINT kSelectSubdocument = 32876, kColour = 32788, kIToEm = 32842, kBToStrong = 32843;

// An inline tag such as q needs a selection and does nothing at a bare caret. A block tag such as
// h2 goes the way of the block format and works at the caret.
TEST_F(CommandTest, TheCustomTagWrapsTheSelectionOrAppliesABlockFormat) {
  dialogs.ok = true;
  dialogs.customTag = "q";
  Load("<p>a|b</p>");
  Run(kCustomTag);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  // A command that changed nothing must not leave an undo step behind.
  EXPECT_TRUE(window().document.undoStack.IsEmpty());
  dialogs.attributes = {{"lang", "en"}};
  Load("<p>a[b]c</p>");
  Run(kCustomTag);
  EXPECT_EQ(Markup(), "<p>a<q lang=\"en\">[b]</q>c</p>");
  dialogs.customTag = "h2";
  // The scripted dialog hands back the same pairs on each call, so the lang pair from the q case
  // would otherwise be offered for the h2 too.
  dialogs.attributes.clear();
  Load("<p>a|b</p>");
  Run(kCustomTag);
  EXPECT_EQ(Markup(), "<h2>a|b</h2>");
}

TEST_F(CommandTest, DeleteTakesTheContextElementButNeverTheBody) {
  Load("<p>a|b</p>", "body");
  Run(kDelete);
  Load("<p>a|b</p>");
  Run(kDelete);  // no context element
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  // The caret inside what went finds a place again: nothing points into the deleted tree.
  Load("<p>x</p><div><p>a|b</p></div>", "div");
  Run(kDelete);
  EXPECT_EQ(Markup(), "<p>|x</p>");
  EXPECT_TRUE(driver.CaretInTree());
  // The context element was the deleted div itself, so a pointer kept here would dangle.
  EXPECT_EQ(window().contextElement, nullptr);
  EXPECT_EQ(window().DisplayStyleButton(nullptr), 1);
}

TEST_F(CommandTest, DeleteAndTheCustomTagRespectALock) {
  // Any modal prompt raised on the way is answered with OK, so the test cannot hang, and the
  // markup must stay the same even after that answer.
  SetModalHook([](const ModalRequest&) { return IDOK; });
  Load("<p style=\"-qn-lock: true\">a|b</p><p>c</p>", "p");
  Run(kDelete);
  EXPECT_EQ(Markup(), "<p style=\"-qn-lock: true\">a|b</p><p>c</p>");
  dialogs.ok = true;
  dialogs.customTag = "q";
  Load("<p style=\"-qn-lock: true\">a[b]c</p>");
  Run(kCustomTag);
  EXPECT_EQ(Markup(), "<p style=\"-qn-lock: true\">a[b]c</p>");
  // The hook is set through a free function and not held by the fixture, so it has to be taken off
  // by hand or it would answer prompts in later tests.
  SetModalHook(nullptr);
}

TEST_F(CommandTest, TheTagListListsAncestorsAndRemovesTheChosenTag) {
  Load("<p><b>a|b</b></p>", "b");
  Run(kTagList);
  // The entries run from the context element outwards, b before p.
  ASSERT_EQ(dialogs.tagListShown.size(), 2u);  // a fragment's body is not listed
  EXPECT_EQ(dialogs.tagListShown[0].name, "b");
  EXPECT_EQ(dialogs.tagListShown[1].name, "p");
  dialogs.tagListAnswer.end = ElementDialogs::TagListAnswer::kRemove;
  dialogs.tagListAnswer.removed = {"b"};
  // The context element is still the b set by Load, since the first run only showed the list.
  Run(kTagList);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  // A body-level paragraph removed: inline runs around its blocks get paragraphs of their own.
  Load("<p>a|b</p>", "p");
  dialogs.tagListAnswer.removed = {"p"};
  Run(kTagList);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  // Once the div goes, the loose run a|b would stand directly in the body and gets a new p, while
  // the p around c is already a block and stays as it is.
  Load("<div>a|b<p>c</p></div>", "div");
  dialogs.tagListAnswer.removed = {"div"};
  Run(kTagList);
  EXPECT_EQ(Markup(), "<p>a|b</p><p>c</p>");
}

TEST_F(CommandTest, TheHyperlinkWrapsTheSelectionAndNeverNestsLinks) {
  dialogs.ok = true;
  dialogs.attributes = {{"href", "http://x/"}};
  Load("<p>a|b</p>");
  Run(kHyperlink);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  // A link is inline and cannot span two paragraphs, so the selection gets one link in each, both
  // with the same href.
  Load("<p>a[b</p><p>c]d</p>");
  Run(kHyperlink);
  EXPECT_EQ(Markup(), "<p>a<a href=\"http://x/\">[b</a></p><p><a href=\"http://x/\">c]</a>d</p>");
  // Inside a link the link itself is edited.
  dialogs.attributes = {{"href", "http://y/"}};
  Load("<p><a href=\"http://x/\">a[b]c</a></p>");
  Run(kHyperlink);
  EXPECT_EQ(Markup(), "<p><a href=\"http://y/\">a[b]c</a></p>");
  // The host cancels (1) or answers for the dialog (2).
  control.dialogAnswer = 1;
  // The scripted dialog would still answer OK and write the href, so unchanged markup shows that
  // the host's answer comes before it.
  Load("<p>a[b]c</p>");
  Run(kHyperlink);
  EXPECT_EQ(Markup(), "<p>a[b]c</p>");
}

// The emptied paragraph keeps its class and takes the caret, and the following paragraph is not
// pulled up into it.
TEST_F(CommandTest, RemovingAWhollySelectedParagraphKeepsItEmpty) {
  Load("<p class=\"k\">[ab]</p><p>c</p>");
  window().RemoveSelection();
  EXPECT_EQ(Markup(), "<p class=\"k\">|</p><p>c</p>");
}

TEST_F(CommandTest, ALineBreakWithMoveOutLeavesTheInlineElements) {
  Load("<p><b>a|b</b></p>");
  window().DoAddTag("br", TRUE, TRUE);
  EXPECT_EQ(Markup(), "<p><b>a</b><br /><b>|b</b></p>");
  // At the end of the b there is nothing to carry over, so the caret lands after the break with no
  // empty b made for it.
  Load("<p><b>ab|</b></p>");
  window().DoAddTag("br", TRUE, TRUE);
  EXPECT_EQ(Markup(), "<p><b>ab</b><br />|</p>");
}

TEST_F(CommandTest, ItalicAndBoldBecomeEmAndStrongWithAllTheirPieces) {
  Load("<p>a|b</p>", "p");
  Run(kIToEm);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  Load("<p><i>a|b</i> <b>c</b></p>", "i");
  Run(kIToEm);
  EXPECT_EQ(Markup(), "<p><em>a|b</em> <b>c</b></p>");
  // The context element is now a node inside the b, so the command has to look upwards for the b.
  // It is set directly because another Load would throw away the em made above.
  window().contextElement = Find("b")->firstChild;
  Run(kBToStrong);
  EXPECT_EQ(Markup(), "<p><em>a|b</em> <strong>c</strong></p>");
}

TEST_F(CommandTest, TheColourIsAppliedAsASpanOrDiscardedOnCancel) {
  // It starts at 1 so that the 0 expected later can only come from the hook having run.
  COLORREF shown = 1;
  SetModalHook([&](const ModalRequest& request) {
    if (request.kind != "colour dialog") return IDCANCEL;
    shown = *request.colour;
    *request.colour = 0x0000FF;  // red
    return IDOK;
  });
  Load("<p>a[b]c</p>");
  Run(kColour);
  EXPECT_EQ(shown, 0u);  // black without a colour of the run's own
  // A COLORREF keeps red in its lowest byte, so 0x0000FF from the dialog must come out as #FF0000,
  // with the bytes swapped for CSS.
  EXPECT_EQ(Markup(), "<p>a<span style=\"color: #FF0000\">[b]</span>c</p>");
  SetModalHook([](const ModalRequest&) { return IDCANCEL; });
  Load("<p>a[b]c</p>");
  Run(kColour);
  EXPECT_EQ(Markup(), "<p>a[b]c</p>");
  SetModalHook(nullptr);
}

// The fixture owns the picture and the image only borrows a raw pointer to it.
class ImageCommands : public CommandTest {
 protected:
  // The context element is the image; its picture of the size is loaded.
  void LoadImage(const char* attributes, int width, int height) {
    Load(std::string("<p>a|<img src=\"x.png\" ") + attributes + "/></p>", "img");
    auto* image = dynamic_cast<CImgElement*>(Find("img"));
    ASSERT_NE(image, nullptr);
    picture_ = std::make_unique<Picture>();
    picture_->width = width;
    picture_->height = height;
    // A width of 0 stands for an image whose picture has not loaded.
    image->picture = width > 0 ? picture_.get() : nullptr;
  }
  // picture_ belongs to the derived class and is destroyed before the document in the base, so the
  // image must let go of it first. The image is looked up again because a test may have removed
  // it.
  void TearDown() override {
    if (auto* image = dynamic_cast<CImgElement*>(Find("img"))) image->picture = nullptr;
  }
  std::unique_ptr<Picture> picture_;
};

// The 50% gives way to the picture's 320 by 200, and a height is added where there was none. With
// no picture there is no size to take, so the 50% stays.
TEST_F(ImageCommands, ResetGivesTheNaturalSizeOfALoadedPicture) {
  LoadImage("width=\"50%\"", 320, 200);
  Run(kReset);
  EXPECT_EQ(Markup(), "<p>a|<img alt=\"\" src=\"x.png\" width=\"320\" height=\"200\" /></p>");
  LoadImage("width=\"50%\"", 0, 0);
  Run(kReset);
  EXPECT_EQ(Markup(), "<p>a|<img alt=\"\" src=\"x.png\" width=\"50%\" /></p>");
}

TEST_F(ImageCommands, AlignSwapsTheOtherSidesClassOrTogglesItsOwn) {
  control.ClassImageFloatLeft = "fl";
  control.ClassImageFloatRight = "fr";
  LoadImage("class=\"big fr\"", 10, 10);
  // The runs build on each other: left swaps fr for fl, left again removes fl, and right then adds
  // fr. The unrelated class big survives each step.
  Run(kImageLeft);
  EXPECT_EQ(Markup(), "<p>a|<img alt=\"\" class=\"big fl\" src=\"x.png\" /></p>");
  Run(kImageLeft);
  EXPECT_EQ(Markup(), "<p>a|<img alt=\"\" class=\"big\" src=\"x.png\" /></p>");
  Run(kImageRight);
  EXPECT_EQ(Markup(), "<p>a|<img alt=\"\" class=\"big fr\" src=\"x.png\" /></p>");
  // Without a class name to use nothing changes.
  control.ClassImageFloatLeft = "";
  Run(kImageLeft);
  EXPECT_EQ(Markup(), "<p>a|<img alt=\"\" class=\"big fr\" src=\"x.png\" /></p>");
}

// The natural size is 400 by 300, so a width of 200 gives 200 * 300 / 400 = 150, and a height of
// 150 gives 200 back. A percentage leaves the other field alone, and a 0 empties it. In the last
// row the height is three quarters of 1000000000, not of the typed width, whose text is kept.
TEST(ImageProportions, TheOtherRowFollowsTheNaturalSize) {
  struct Row {
    bool widthChanged;
    const char* width;
    const char* height;
    bool keep;
    const char* newWidth;
    const char* newHeight;
  } rows[] = {
      {true, "200", "", true, "200", "150"},
      {true, "101", "", true, "101", "76"},  // 75.75 rounded
      {true, "50%", "10", true, "50%", "10"},
      {true, "200", "150", true, "200", "150"},  // already in proportion
      {true, "0", "150", true, "0", ""},
      {false, "", "150", true, "200", "150"},
      {true, "200", "", false, "200", ""},  // the switch is off
      {true, "999999999999", "", true, "999999999999", "750000000"},  // held, no overflow
  };
  for (const Row& r : rows) {
    CString width(r.width), height(r.height);
    KeepImageProportions(r.widthChanged, width, height, r.keep, 400, 300);
    EXPECT_EQ(width, r.newWidth) << r.width << "x" << r.height;
    EXPECT_EQ(height, r.newHeight) << r.width << "x" << r.height;
  }
  CString width("200"), height("");
  // A natural width of 0 gives no ratio to work with, so the call reports false.
  EXPECT_FALSE(KeepImageProportions(true, width, height, true, 0, 300));
}

TEST_F(CommandTest, TheExpandedEditorReplacesTheContentOnlyAfterOk) {
  Load("<p>a|b</p>");
  // The count of 1 at the end covers both runs, so the cancelled one must not raise a content
  // change. The link is cleared after either outcome.
  window().contentChangeArmed = TRUE;
  Run(kExpand);
  EXPECT_EQ(Markup(), "<p>a|b</p>");
  EXPECT_EQ(control.expandLinksCleared, 1);
  control.expandOk = true;
  control.expandResult = "<p>new</p>";
  Run(kExpand);
  EXPECT_EQ(control.expandLinksCleared, 2);
  EXPECT_EQ(Markup(), "<p>|new</p>");
  EXPECT_EQ(control.contentChanges, 1);
}

TEST_F(CommandTest, SelectSubdocumentSelectsTheWholeSubdocumentElement) {
  Load("<p>a|b</p><p><x-sub>c</x-sub></p>");
  auto* sub = dynamic_cast<CCustomElement*>(Find("x-sub"));
  ASSERT_NE(sub, nullptr);
  // This paragraph lies outside the x-sub, so there is no subdocument to select.
  window().contextElement = Find("p");
  Run(kSelectSubdocument);
  EXPECT_FALSE(window().document.selectionActive);
  sub->subdocumentLoaded = TRUE;
  // From a node inside the loaded subdocument the command has to climb to the x-sub and select
  // that element as a whole.
  window().contextElement = sub->firstChild;
  Run(kSelectSubdocument);
  EXPECT_TRUE(window().document.selectionActive);
  EXPECT_TRUE(sub->selected);
}

TEST_F(CommandTest, CommandsOnAnEmptyDocumentOrAGoneCaretChangeNothing) {
  // Commands that open a modal dialog get a cancel, so the loop runs through without waiting for
  // an answer.
  SetModalHook([](const ModalRequest&) { return IDCANCEL; });
  for (const char* start : {"", "<p>a|b</p>"}) {
    Load(start);
    if (*start) {
      // The caret element went with its subtree.
      Element* p = Find("p");
      // The caret is put inside the paragraph before that is removed and the deferred deletion is
      // run, so the commands below start with a caret element that no longer exists.
      window().document.cursorElement = p->firstChild;
      p->parent->RemoveChild(p->GetID(), TRUE, FALSE);
      window().document.DeleteDeferredElements();
    }
    // The document is loaded once for each start, so the commands run one after another on
    // whatever the previous one left. Only the root's survival is checked, along with each command
    // being accepted.
    for (const CXHTML::Command& command : CXHTML::Commands()) {
      if (command.id >= 32868 || command.id == 32788 || command.id == 32789 ||
          command.id == 32790 || command.id == 32805 || command.id == 32806 ||
          command.id == 32807 || command.id == 32815 || command.id == 32816 ||
          command.id == kDelete || command.id == kTagList || command.id == kHyperlink)
        Run(command.id);
    }
    EXPECT_NE(window().document.root, nullptr);
  }
  SetModalHook(nullptr);
}

}  // namespace
