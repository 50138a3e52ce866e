#include "layout/tree/element_arena.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout/kinds/element_factory.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tree_walk.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "tests/support/element_fixture.h"

namespace {

TEST(ElementArena, APlaceGoesToTheNextElementOfItsSizeAndTheSlabsGoWithTheLast) {
  ElementArena arena;
  void* a = arena.Allocate(488);
  void* b = arena.Allocate(488);
  void* other = arena.Allocate(528);
  EXPECT_NE(a, b);
  EXPECT_EQ(arena.LiveCount(), 3u);
  EXPECT_EQ(arena.SlabBytes(), 2u * 64 * 1024);  // one slab a size

  ElementArena::Free(a);
  EXPECT_EQ(arena.Allocate(488), a);  // reused, not cut anew
  EXPECT_NE(arena.Allocate(528), a);  // another size never takes it

  // Many of one size fill more slabs; all of them go back once nothing is held.
  std::vector<void*> places;
  for (int i = 0; i < 500; ++i) places.push_back(arena.Allocate(488));
  EXPECT_GT(arena.SlabBytes(), 3u * 64 * 1024);
  for (void* p : places) ElementArena::Free(p);
  ElementArena::Free(a);
  ElementArena::Free(b);
  ElementArena::Free(other);
  EXPECT_GT(arena.SlabBytes(), 0u);  // one place of 528 is still held
  EXPECT_EQ(arena.LiveCount(), 1u);
}

TEST(ElementArena, APlaceOutlivingItsArenaIsStillGivenBack) {
  void* kept;
  {
    ElementArena arena;
    kept = arena.Allocate(100);
    ElementArena::Free(arena.Allocate(100));
  }
  ElementArena::Free(kept);  // its slab goes with it: no arena is left to take it
}

class DocumentArena : public ElementTest {};

TEST_F(DocumentArena, ADocumentsElementsLiveInItsArenaUntilTheTreeGoes) {
  ElementArena& arena = window.document.elementArena;
  ASSERT_TRUE(LoadBody("<p>one <b>two</b></p><table><tr><td>x</td></tr></table>"));
  window.document.root = body;
  if (arena.LiveCount() == 0) GTEST_SKIP() << "elements live on the heap in this build";
  EXPECT_GT(arena.SlabBytes(), 0u);

  // Made without a window, an element is the heap's, and goes back there.
  delete CreateElement("p", nullptr, nullptr, nullptr);
  const size_t live = arena.LiveCount();
  delete CreateElement("p", nullptr, body, &window);
  EXPECT_EQ(arena.LiveCount(), live);

  window.document.DeleteTree();
  body = nullptr;
  EXPECT_EQ(arena.LiveCount(), 0u);
  EXPECT_EQ(arena.SlabBytes(), 0u);  // given back at once
}

TEST(ElementDrawingObjects, AfterALayoutAndAPaintOnlyTheRootKeepsAny) {
  TestDocument test;
  DOCUMENT& doc = test.window.document;
  doc.viewRect = RECT{0, 0, 400, 300};
  ASSERT_TRUE(test.window.LoadDocument("<p>one <b>two</b> three</p><ul><li>four</li></ul>"));
  CDC screen;
  CBitmap pixels;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(pixels.CreateCompatibleBitmap(&screen, 400, 300));
  screen.SelectObject(&pixels);
  ASSERT_TRUE(doc.root->CopyBackBuffer(&screen, 0, 0, 400, 300, 0, 0));
  EXPECT_NE(doc.root->drawing, nullptr);
  int runs = 0;
  for (Element* e = doc.root; (e = NextInSubtree(e, doc.root));) {
    EXPECT_EQ(e->drawing, nullptr) << e->GetTagName() << " \"" << e->text.GetBuffer() << "\"";
    runs += e->tagCode == 5;
  }
  EXPECT_GE(runs, 4);  // every run was measured and drawn, and let its font go
}

}  // namespace
