#include "layout/style/shared_style.h"

#include <gtest/gtest.h>

#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/tree/tree_walk.h"
#include "tests/support/element_fixture.h"

namespace {

constexpr int kRed = 0x0000FF;

TEST(SharedStyle, AWriteNeverReachesAnotherHolder) {
  SharedStyle a;
  a.Fresh().color = kRed;
  a.Share();
  SharedStyle b = a;
  EXPECT_EQ(&a.Get(), &b.Get());

  b.Mutable().weight = 700;  // b gets a record of its own first
  EXPECT_FALSE(b.IsShared());
  EXPECT_EQ(a.Get().weight, 0);
  EXPECT_EQ(b.Get().color, kRed);

  // Equal again: sharing takes a's record in the place of b's own.
  b.Mutable().weight = 0;
  b.Share();
  EXPECT_EQ(&a.Get(), &b.Get());

  SharedStyle c;
  c = b;
  c.Fresh().italic = 1;  // emptied, not copied
  EXPECT_EQ(c.Get().color, 0);
  EXPECT_EQ(a.Get().color, kRed);
}

TEST(SharedStyle, TheTableHoldsEachSharedStyleOnce) {
  const size_t before = SharedStyle::SharedCount();
  {
    SharedStyle a, b;
    a.Fresh().fontSize = 777;
    b.Fresh().fontSize = 777;
    a.Share();
    b.Share();
    EXPECT_EQ(&a.Get(), &b.Get());
    EXPECT_EQ(SharedStyle::SharedCount(), before + 1);
    SharedStyle own = a;
    own.Mutable();  // a copy of its own is never in the table
    EXPECT_EQ(SharedStyle::SharedCount(), before + 1);
  }
  EXPECT_EQ(SharedStyle::SharedCount(), before);  // the last holder took the record away
}

class ElementStyleSharing : public ElementTest {
 protected:
  ElementStyleSharing() {
    window.document.activeRules = new StyleSheet;
    ParseStyleSheetText(*window.document.activeRules, "p { color: #ff0000 } .big { font-size: 20px }");
  }
  Element* Nth(const char* tag, int n) {
    for (Element* e = body; (e = NextInSubtree(e, body));)
      if (e->GetTagName() == tag && n-- == 0) return e;
    return nullptr;
  }
};

TEST_F(ElementStyleSharing, ElementsOfEqualStylesHoldOneRecordAndAWriteUnsharesOnlyItsElement) {
  ASSERT_TRUE(LoadBody("<p>one</p><p>two</p><p class=\"big\">three</p>"));
  body->StyleChanged(1);
  Element *first = Nth("p", 0), *second = Nth("p", 1), *big = Nth("p", 2);
  EXPECT_EQ(&first->Style(), &second->Style());
  EXPECT_NE(&first->Style(), &big->Style());
  // The runs of equal paragraphs share too.
  EXPECT_EQ(&first->firstChild->Style(), &second->firstChild->Style());

  first->MutableStyle().color = 0x00FF00;
  EXPECT_EQ(second->Style().color, kRed);
  EXPECT_EQ(first->Style().color, 0x00FF00);

  // A restyle computes the same style again, and shares it again.
  first->StyleChanged(2);
  EXPECT_EQ(&first->Style(), &second->Style());
}

TEST_F(ElementStyleSharing, AStyleChangedForOneCallIsPutBack) {
  ASSERT_TRUE(LoadBody("<p>one</p><p>two</p>"));
  body->StyleChanged(1);
  Element *first = Nth("p", 0), *second = Nth("p", 1);
  const StyleBlock* shared = &first->Style();
  int seen = 0;
  first->WithStyleChangedFor([](StyleBlock& s) { s.borderSet = 1; },
                             [&] { seen = first->Style().borderSet; });
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(first->Style().borderSet, 0);
  EXPECT_EQ(&first->Style(), shared);
  EXPECT_EQ(&second->Style(), shared);
}

}  // namespace
