#include "layout/tree/element.h"

#include <algorithm>
#include <unordered_map>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "foundation/services/process_values.h"
#include "layout/tree/element_arena.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/element_id.h"
#include "layout/tree/element_names.h"
#include "layout/tree/element_registry.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"
#include "platform/dialogs/message_box.h"

namespace {

// How many live elements carry each wrap group: a piece's status needs no walk of its run to
// know that no other piece of its group is left over.
std::unordered_map<DWORD, size_t>& WrapGroupCounts() {
  static auto* counts = new std::unordered_map<DWORD, size_t>();
  return *counts;
}

void AdjustWrapGroupCount(DWORD group, bool add) {
  if (!group) return;
  auto& counts = WrapGroupCounts();
  if (add) {
    ++counts[group];
    return;
  }
  auto found = counts.find(group);
  if (found != counts.end() && --found->second == 0) counts.erase(found);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_HEAP_ELEMENTS 1  // the sanitizer checks each element's lifetime on the heap
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QN_HEAP_ELEMENTS 1
#endif

// Where the last operator new on this thread took its element from: the constructor, which runs
// right after it, keeps the answer.
thread_local bool lastFromArena = false;

// The style every element starts from, shared by all of them until their first write.
const SharedStyle& NewElementStyle() {
  static const SharedStyle* style = [] {
    auto* s = new SharedStyle;
    StyleBlock& block = s->Fresh();
    block.face = "Times New Roman";
    block.fontInherited = TRUE;
    s->Share();
    return s;
  }();
  return *style;
}

}  // namespace

size_t Element::CountWrapGroup(DWORD group) {
  auto found = WrapGroupCounts().find(group);
  return found == WrapGroupCounts().end() ? 0 : found->second;
}

void* Element::operator new(std::size_t size) {
  void* place = nullptr;
#ifndef QN_HEAP_ELEMENTS
  if (ElementArena* arena = ElementArena::Current()) place = arena->Allocate(size);
#endif
  lastFromArena = place != nullptr;
  return place ? place : ::operator new(size);
}

void Element::operator delete(Element* element, std::destroying_delete_t) {
  const bool inArena = element->inArena_;
  element->~Element();
  if (inArena) {
    ElementArena::Free(element);
  } else {
    ::operator delete(element);
  }
}

void Element::operator delete(void* place, std::size_t) {
  if (lastFromArena) {
    ElementArena::Free(place);
  } else {
    ::operator delete(place);
  }
}

Element::Element(void* context)
    : creationContext(context),
      style_(NewElementStyle()),
      id_(element_id::Acquire(this)),
      inArena_(lastFromArena) {}

const ElementExtra Element::kNoExtra;

ElementExtra& Element::MutableExtra() {
  if (!extra_) extra_ = std::make_unique<ElementExtra>();
  return *extra_;
}

Element::~Element() {
  // Off the float list first: the root is known to live only while this element is registered.
  TakeOffFloatList();
  // The document lives while its registry holds the element: the caret must not stay on it.
  if (registry && registry->document && registry->document->cursorElement == this) {
    registry->document->cursorElement = nullptr;
  }
  if (registry) registry->Leave(this);
  AdjustWrapGroupCount(wrapGroup_, false);
  Guarded("Element::~Element", [&] { Clear(); }, ReportException);
  element_id::Release(id_);
}

void Element::SetTagName(const CString& name, BOOL restyle) {
  tagName_ = InternedText<CString>(name.str());
  if (IsLinked()) parent->ChildListChanged();
  if (restyle) ApplyStyleSheets(0, 0);
}

void Element::SetWrapGroup(DWORD group) {
  if (group == wrapGroup_) return;
  AdjustWrapGroupCount(wrapGroup_, false);
  AdjustWrapGroupCount(group, true);
  wrapGroup_ = group;
  if (IsLinked()) parent->ChildListChanged();
}

ElementDocument* Element::GetDocument() const {
  return owner ? owner->GetElementDocument() : nullptr;
}

bool Element::IsLiveElement(const Element* element) const {
  if (!element) return false;
  if (registry) return registry->Contains(element);
  ElementDocument* doc = GetDocument();
  return doc && doc->registry.Contains(element);
}

bool Element::IsKnownInlineTag() const { return element_names::IsInlineName(tagName_.get()); }

void Element::ReportException(const char*) {
  if (!ProcessValues::debug) return;
  try {
    MessageBox(nullptr, "Exception occured(Element)!", "Internal Error", MB_OK | MB_ICONERROR);
  } catch (...) {
    // the report must not fail the handler that called it
  }
}

Element* Element::GetCurrentElement() const {
  ElementDocument* doc = GetDocument();
  return doc ? doc->cursorElement : nullptr;
}

ElementHost* Element::MakeCurrent(Element* element) {
  if (ElementDocument* doc = GetDocument()) doc->cursorElement = element ? element : this;
  return owner;
}

void Element::SetBoxSpacing(LONG left, LONG top, LONG right, LONG bottom) {
  if (left >= 0) defaultSpacing.left = margins.left = left;
  if (top >= 0) defaultSpacing.top = margins.top = top;
  if (right >= 0) defaultSpacing.right = margins.right = right;
  if (bottom >= 0) defaultSpacing.bottom = margins.bottom = bottom;
}

// Base behaviours that the kinds override.

int Element::GetIndex() { return CountSiblingsBefore().sameName; }

BOOL Element::HasVisibleChars(const char* chars) {
  if (!chars) return FALSE;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(chars); *p; ++p) {
    if (*p > 32) return TRUE;
  }
  return FALSE;
}

BOOL Element::SetText(const char*) { return FALSE; }
void Element::LoadResources() {}
int Element::OnMouseNotify(int) { return 0; }
void Element::OnHoverLeave() { hover = FALSE; }
void Element::OnHoverEnter() { hover = TRUE; }
BOOL Element::CanHoldCaret() { return FALSE; }

BOOL Element::ResetChangedFlags() {
  for (Element* e = this; e; e = NextInSubtree(e, this)) e->cellSelected = FALSE;
  return TRUE;
}

void Element::AfterStyleChanged(int) {}

bool Element::IsEmptyTextRun() const { return tagCode == tag_code::kText && text.GetLength() == 0; }
