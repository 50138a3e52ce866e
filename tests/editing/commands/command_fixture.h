#pragma once
// A document with a control that keeps what the editing window asks of the toolbar and the
// style list, element dialogs a test scripts, and the marked-markup driver of the editing cases.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/element_dialogs.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/editing_driver.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/test_document.h"

// The toolbar's buttons by code and the style combo's entries (image per index, selection).
class ToolbarControl : public CTarvoXEditorCtrl {
 public:
  std::map<int, BOOL> checked;
  std::map<int, BOOL> enabled;
  std::map<int, int> images;  // combo index -> image (0 the mark)
  int selection = -1;
  int tagListChanges = 0;
  int dialogAnswer = 0;  // what the DialogProperties event answers
  // The expanded editor: whether it ends with OK, the markup it hands back, the link cleared.
  bool expandOk = false;
  CString expandResult;
  int expandLinksCleared = 0;
  int contentChanges = 0;

  int IsToolbarButtonChecked(int code, UINT, BOOL) override { return checked[code]; }
  int IsToolbarButtonEnabled(int code, UINT, BOOL) override { return enabled[code]; }
  int CheckToolbarButton(int code, UINT, BOOL on, BOOL) override {
    checked[code] = on;
    return 1;
  }
  int EnableToolbarButton(int code, UINT, BOOL on, BOOL) override {
    enabled[code] = on;
    return 1;
  }
  int SetStyleSelection(int index) override {
    selection = index;
    return 1;
  }
  int GetStyleSelection() override { return selection; }
  void SelectFirstMarkedStyle() override {
    selection = -1;
    for (const auto& [index, image] : images) {
      if (image == 0) {
        selection = index;
        return;
      }
    }
  }
  void ClearStyleMarks() override {
    for (auto& [index, image] : images)
      if (image == 0 || image == 2) image = -1;
  }
  void SetStyleMark(int index, int image) override { images[index] = image; }
  bool IsStyleMarked(int index) override {
    auto it = images.find(index);
    return it != images.end() && it->second == 0;
  }
  void FireTagListChange() override { ++tagListChanges; }
  int FireDialogProperties(int, Element*) override { return dialogAnswer; }
  bool RunExpandedEditor(const CString&, const CString&, const CString&,
                         CString& result) override {
    result = expandResult;
    return expandOk;
  }
  void ClearExpandedEditor() override { ++expandLinksCleared; }
  void FireContentChange() override { ++contentChanges; }
};

// Dialogs answered as the test says: OK writes the given attributes on the element.
class ScriptedDialogs : public ElementDialogs {
 public:
  bool ok = false;
  std::vector<StyleItem::Attribute> attributes;  // written on OK
  CString customTag;
  TagListAnswer tagListAnswer;
  std::vector<TagListEntry> tagListShown;

  int EditCiteTitleProperties(CXHTML&, Element* element) override { return Answer(element); }
  int EditHyperlinkProperties(CXHTML&, Element* link, int) override { return Answer(link); }
  bool AskCustomTag(CXHTML&, CString& name, std::vector<StyleItem::Attribute>& pairs) override {
    name = customTag;
    pairs = attributes;
    return ok;
  }
  TagListAnswer RunTagList(CXHTML&, const std::vector<TagListEntry>& entries, DWORD) override {
    tagListShown = entries;
    return tagListAnswer;
  }

 private:
  int Answer(Element* element) {
    if (!ok) return 0;
    for (const auto& a : attributes) element->SetAttribute(a.name, a.value);
    return 1;
  }
};

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() : driver(doc) {
    doc.window.control = &control;
    doc.window.elementDialogs = &dialogs;
    doc.window.styleItems = &styles;
  }

  // Loads the marked body content; the context element is the first element of contextTag.
  void Load(const std::string& marked, const char* contextTag = nullptr) {
    ASSERT_TRUE(driver.Load(marked)) << marked;
    doc.window.contextElement = contextTag ? Find(contextTag) : nullptr;
  }
  Element* Find(const char* tag, int n = 0) {
    Element* root = doc.window.document.root;
    for (Element* e = root; e; e = NextInSubtree(e, root))
      if (e->GetTagName() == tag && n-- == 0) return e;
    return nullptr;
  }
  std::string Markup() const { return driver.Markup(); }
  void Run(UINT id) { ASSERT_TRUE(doc.window.RunCommand(id)) << id; }
  CXHTML& window() { return doc.window; }

  FixedFonts fonts;
  TestDocument doc;
  ToolbarControl control;
  ScriptedDialogs dialogs;
  StyleList styles;
  EditingDriver driver;
};
