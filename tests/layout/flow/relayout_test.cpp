// The update an edit starts at one element: how far it travels and what the root then redraws.
#include "layout/kinds/element_factory.h"
#include "tests/layout/flow/layout_fixture.h"

namespace {

// A root that notes what it is asked to redraw and how often it is laid out.
class SpyRoot : public Element {
 public:
  explicit SpyRoot(CXHTML* window) : Element(nullptr) {
    tagCode = tag_code::kBody;
    isBlock = TRUE;
    SetTagName("body", FALSE);
    root = this;
    owner = window;
  }
  int PrepareBackBuffer(CDC*) override { return ++newBuffers; }
  void RepaintChanged() override { ++partialRepaints; }
  int CalcLayoutPass(CDC* dc) override {
    ++layouts;
    return Element::CalcLayoutPass(dc);
  }
  int newBuffers = 0, partialRepaints = 0, layouts = 0;
};

// A parent that notes the change kinds its children report.
class SpyParent : public Element {
 public:
  SpyParent() : Element(nullptr) {
    isBlock = TRUE;
    SetTagName("div", FALSE);
  }
  int OnChildChanged(int kind, Element*) override {
    kinds.push_back(kind);
    return 1;
  }
  std::vector<int> kinds;
};

class RelayoutTest : public LayoutTest {
 protected:
  RelayoutTest() : spy(new SpyRoot(&window)) {
    spy->contentArea = spy->containingArea = RECT{0, 0, 200, 100};
    body = spy;  // the root of every element made here
    p = Add(spy, "p");
    run = Add(p, "");
    run->text = "aaa bbb";
    spy->Relayout(nullptr);
    spy->layouts = spy->newBuffers = 0;
  }
  ~RelayoutTest() override { delete spy; }
  SpyRoot* spy;
  Element* p;
  Element* run;
};

TEST_F(RelayoutTest, WithoutADeviceContextNothingIsLaidOut) {
  Element* loose = CreateElement("p", nullptr, nullptr, nullptr);
  loose->box = RECT{0, 0, 7, 7};
  EXPECT_EQ(loose->Relayout(nullptr), 0);
  EXPECT_EQ(loose->box, (RECT{0, 0, 7, 7}));
  delete loose;
}

TEST_F(RelayoutTest, AnUpdateStopsAtTheFirstBoxThatDidNotChange) {
  spy->box = RECT{0, 0, 1, 1};  // a root box no layout would give
  run->UpdateLayout(TRUE);
  EXPECT_EQ(spy->box, (RECT{0, 0, 1, 1}));
  // The edited run is measured again; its paragraph and the root only place their children.
  run->text = "aaa bbb ccc ddd eee fff ggg hhh iii jjj";  // two lines now
  run->UpdateLayout(TRUE);
  EXPECT_NE(spy->box, (RECT{0, 0, 1, 1}));
  EXPECT_EQ(p->box.bottom, 32);
}

TEST_F(RelayoutTest, TheRootRedrawsWhatMovedOrEverythingOrLaysOutAgain) {
  EXPECT_EQ(spy->OnChildChanged(2, run), 1);  // unchanged size: a partial redraw
  EXPECT_EQ(spy->partialRepaints, 1);
  EXPECT_EQ(spy->newBuffers, 0);

  run->text = "aaa bbb ccc ddd eee fff ggg hhh iii jjj";
  spy->OnChildChanged(2, run);  // the root grew: a new back buffer and everything painted
  EXPECT_EQ(spy->newBuffers, 1);
  EXPECT_EQ(spy->partialRepaints, 1);

  for (int kind : {1, 3}) EXPECT_EQ(spy->OnChildChanged(kind, p), 1);
  EXPECT_EQ(spy->layouts, 0);
  for (int kind : {4, 5, 6, 7}) spy->OnChildChanged(kind, p);
  EXPECT_EQ(spy->layouts, 4);
}

TEST_F(RelayoutTest, AMeasuredChangeIsDecidedAgainByWhatFollows) {
  auto* parent = new SpyParent;
  parent->root = spy;
  spy->AppendChild(parent);
  Element* last = Add(parent, "p");
  last->NotifyParentLayout(3);  // the document's last element: a full layout
  EXPECT_EQ(parent->kinds, std::vector<int>{4});

  // One that fits the page and overlaps nothing after it: a full layout too, as written.
  Element* before = Make("p");
  parent->InsertChild(before, last->GetID(), FALSE);
  before->box = RECT{0, 0, 50, 16};
  last->position = POINT{0, 16};
  last->box = RECT{0, 0, 50, 16};
  parent->kinds.clear();
  before->NotifyParentLayout(3);
  EXPECT_EQ(parent->kinds, std::vector<int>{4});
  parent->kinds.clear();
  before->NotifyParentLayout(2);
  EXPECT_EQ(parent->kinds, std::vector<int>{2});
}

}  // namespace
