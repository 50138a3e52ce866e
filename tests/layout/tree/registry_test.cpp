/*
 * Checks how elements come by their IDs and how a document's registry follows them from creation
 * to deletion. CreateElement takes the next ID from one shared counter and enters the element in
 * the document of the window it is given, and deleting it takes the entry off. The tests steer the
 * counter with SetNextForTesting just before creating an element, so the order of those two calls
 * decides which ID it gets. Later tests remove elements through the tree, at once or deferred, and
 * look at the registry afterwards.
 */
#include "layout/tree/element_id.h"
#include "layout/tree/element_registry.h"
#include "tests/support/element_fixture.h"

namespace {

using RegistryTest = ElementTest;

TEST_F(RegistryTest, IdsAreNonZeroAndDistinct) {
  MakeBody();
  Element* a = Make("p");
  Element* b = Make("p");
  EXPECT_NE(a->GetID(), 0u);
  EXPECT_NE(a->GetID(), b->GetID());
  body->AppendChild(a);
  body->AppendChild(b);
}

TEST_F(RegistryTest, CounterSkipsZeroAndLiveIdsWhenItWraps) {
  element_id::SetNextForTesting(0xFFFFFFFF);
  MakeBody();  // takes 0xFFFFFFFF
  EXPECT_EQ(body->GetID(), 0xFFFFFFFFu);
  Element* a = Make("p");
  EXPECT_EQ(a->GetID(), 1u);  // 0 is never handed out
  // The counter is put back on an ID that a still holds, so the next element has to step over 1
  // and take 2.
  element_id::SetNextForTesting(1);
  Element* b = Make("p");
  EXPECT_EQ(b->GetID(), 2u);  // 1 is still live
  delete a;
  element_id::SetNextForTesting(1);
  Element* c = Make("p");
  EXPECT_EQ(c->GetID(), 1u);  // free again once its holder is gone
  delete b;
  delete c;
}

TEST_F(RegistryTest, IdsShowAsEightUpperCaseHexDigits) {
  // Eight digits and the terminating zero.
  char text[9];
  element_id::Format(0xAB12, text);
  EXPECT_STREQ(text, "0000AB12");
  element_id::Format(0xFFFFFFFF, text);
  EXPECT_STREQ(text, "FFFFFFFF");
}

TEST_F(RegistryTest, DestroyingOneLeavesTheOthersLiveAndFound) {
  MakeBody();
  // IDs whose four bytes XOR alike, as a table keyed by that byte would chain them together.
  element_id::SetNextForTesting(0x100);
  // 0x100, 0x1 and 0x10000 each have one byte of value 1 and three zero bytes, so their XOR is 1
  // in all three cases.
  Element* first = Make("span");
  element_id::SetNextForTesting(0x1);
  Element* second = Make("span");
  element_id::SetNextForTesting(0x10000);
  Element* third = Make("span");
  DOCUMENT& doc = window.document;
  EXPECT_EQ(doc.registry.Find(0x1), second);

  delete second;
  EXPECT_TRUE(body->IsLiveElement(first));
  EXPECT_TRUE(body->IsLiveElement(third));
  EXPECT_FALSE(body->IsLiveElement(second));  // never read through
  EXPECT_EQ(doc.registry.Find(0x1), nullptr);
  delete first;
  EXPECT_TRUE(body->IsLiveElement(third));
  EXPECT_EQ(doc.registry.Find(0x10000), third);
  delete third;
  EXPECT_EQ(doc.registry.Find(0x10000), nullptr);
  EXPECT_FALSE(body->IsLiveElement(nullptr));
}

TEST_F(RegistryTest, FindAnswersOnlyForItsOwnDocument) {
  MakeBody();
  CXHTML other;
  Element* stranger = CreateElement("p", nullptr, nullptr, &other);
  Element* loose = CreateElement("p", nullptr, nullptr, nullptr);  // made for no document
  EXPECT_EQ(window.document.registry.Find(stranger->GetID()), nullptr);
  EXPECT_EQ(other.document.registry.Find(stranger->GetID()), stranger);
  EXPECT_EQ(window.document.registry.Find(loose->GetID()), nullptr);
  EXPECT_EQ(window.document.registry.Find(body->GetID()), body);
  delete stranger;
  delete loose;
}

TEST_F(RegistryTest, DestroyingASubtreeTakesEveryElementOff) {
  MakeBody();
  Element* p = Make("p");
  Element* b = Make("b");
  Element* run = MakeText("x");
  body->AppendChild(p);
  p->AppendChild(b);
  b->AppendChild(run);
  // The body, p, b and the text run.
  EXPECT_EQ(window.document.registry.GetCount(), 4);
  // The second argument asks for deletion and the third for putting it off; here the whole subtree
  // dies before the call returns.
  body->RemoveChild(p->GetID(), TRUE, FALSE);
  EXPECT_EQ(window.document.registry.GetCount(), 1);
  EXPECT_FALSE(body->IsLiveElement(run));
  EXPECT_TRUE(body->IsLiveElement(body));
}

TEST_F(RegistryTest, ElementMovedToAnotherWindowLeavesTheRegistryItEntered) {
  MakeBody();
  Element* p = Make("p");
  {
    CXHTML other;
    Element* otherBody = CreateElement("body", nullptr, nullptr, &other);
    other.document.root = otherBody;
    otherBody->AppendChild(p);  // p's owner is now the other window
    EXPECT_EQ(p->owner, &other);
    // Only unlinks: p has to leave the other tree before that window is destroyed at the end of
    // the block.
    otherBody->RemoveChild(p->GetID(), FALSE, FALSE);
  }
  EXPECT_TRUE(body->IsLiveElement(p));
  delete p;
  EXPECT_FALSE(body->IsLiveElement(p));
  // Only the body is left, so p's entry went from the registry it was created in, although its
  // owner had changed.
  EXPECT_EQ(window.document.registry.GetCount(), 1);
}

TEST_F(RegistryTest, DeferredDeletionWaitsForTheRefresh) {
  MakeBody();
  Element* p = Make("p");
  Element* run = MakeText("abc");
  body->AppendChild(p);
  p->AppendChild(run);
  window.document.cursorElement = run;
  body->RemoveChild(p->GetID(), TRUE, TRUE);
  EXPECT_EQ(body->childCount, 0);
  EXPECT_TRUE(body->IsLiveElement(p));  // still on the stack of the current message
  // Only the root of the removed subtree is listed; the run below it is deleted along with it.
  EXPECT_EQ(window.document.deferredDeletes.GetCount(), 1);
  window.document.DeleteDeferredElements();
  EXPECT_FALSE(body->IsLiveElement(p));
  EXPECT_FALSE(body->IsLiveElement(run));
  EXPECT_EQ(window.document.cursorElement, nullptr);  // it was inside the deleted subtree
  EXPECT_TRUE(window.document.deferredDeletes.IsEmpty());
}

TEST_F(RegistryTest, DocumentDestroysWhatWaitsOnItsDeferredList) {
  // Checked by the sanitizer build: nothing leaks, nothing is freed twice.
  auto other = std::make_unique<CXHTML>();
  Element* otherBody = CreateElement("body", nullptr, nullptr, other.get());
  other->document.root = otherBody;
  Element* p = CreateElement("p", nullptr, otherBody, other.get());
  otherBody->AppendChild(p);
  // After this p hangs in no tree, so deleting the root cannot reach it and the document must
  // delete it from the list.
  otherBody->RemoveChild(p->GetID(), TRUE, TRUE);
  other.reset();
}

}  // namespace
