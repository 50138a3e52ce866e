// The custom element as the holder of a subdocument: the content a web service keeps for it.
#include "layout/kinds/small_kinds.h"
#include "layout/tree/element_host.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_helpers.h"

namespace {

// Content of the element's own: a child other than an empty text run.
bool HasOwnContent(const Element& element) {
  for (const Element* c = element.firstChild; c; c = c->nextSibling)
    if (!c->GetTagName().IsEmpty() || !c->text.IsEmpty()) return true;
  return false;
}

// Whether a subdocument holding blocks may not stand here: inside an inline element that holds
// no subdocument itself, a p or a heading.
bool RefusesBlocks(const Element& element) {
  for (const Element* a = element.parent; a; a = a->parent) {
    if ((a->isInline && !a->contentOnly) || a->tagCode == tag_code::kP || a->isHeading)
      return true;
  }
  return false;
}

}  // namespace

void CCustomElement::RefreshSubdocument() {
  if (!owner) return;
  ElementDocument& document = *owner->GetElementDocument();
  // Content the author wrote stays; a subdocument is fetched into an element without any.
  if (!contentOnly && !emptyElement && HasOwnContent(*this)) return;
  if (subdocumentLoaded && !document.IsSubdocumentChanged(this)) return;

  CString markup;
  const int answer = document.LoadSubdocument(this, markup, !errorShown);
  subdocumentLoaded = TRUE;
  subdocumentSnapshot = attributes;
  if (answer != 2) return;

  auto report = [&](const char* key) {
    if (!errorShown) owner->ShowUploadFailed(key);
    errorShown = TRUE;
  };
  // The old content goes, and no pointer of the document may outlive it.
  document.ForgetElementsInside(*this);
  Clear();
  contentOnly = FALSE;
  // The markup comes from outside: scripts, event handlers and script addresses go, as in a paste.
  if (!document.CleanUpPastedMarkup(markup) || !ParseFragment(markup)) {
    Clear();
    report("message-box/subdoc-invalid");
    return;
  }
  if (!isBlock && ContainsBlock(this, true) && RefusesBlocks(*this)) {
    Clear();
    report("message-box/subdoc-insert-error");
    return;
  }
  // Read-only from now on: editing refuses a content-only element's inside.
  contentOnly = TRUE;
}
