#include "editing/document.h"

#include "layout/element.h"
#include "layout/style_rule.h"

DOCUMENT::~DOCUMENT() {
  DeleteDeferredElements();
  delete root;
  root = nullptr;
  cursorElement = nullptr;
  delete activeRules;
  delete editorRules;
  delete masterRules;
}

void DOCUMENT::DeleteDeferredElements() {
  // An element's destructor may defer more deletions; take the list first.
  while (!deferredDeletes.IsEmpty()) {
    CPtrList pending;
    pending.swap(deferredDeletes);
    for (void* p : pending) {
      auto* element = static_cast<Element*>(p);
      delete element;
    }
  }
  // The caret may have been inside a deleted subtree.
  if (cursorElement && !registry.Contains(cursorElement)) cursorElement = nullptr;
}
