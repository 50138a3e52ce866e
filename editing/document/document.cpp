#include "editing/document/document.h"

#include <utility>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/tree/element.h"

DOCUMENT::~DOCUMENT() {
  DeleteDeferredElements();
  delete root;
  root = nullptr;
  cursorElement = nullptr;
  FreeStyleClass(0);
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

void DOCUMENT::LoadStyleSheet(const char* text, int mode, int resolve, int editor) {
  Guarded("DOCUMENT::LoadStyleSheet", [&] {
    StyleSheet*& target = editor ? editorRules : activeRules;
    if (!target) target = new StyleSheet;
    ::LoadStyleSheet(*target, text, mode, resolve, owner ? owner->control : nullptr, requestInfo);
  });
}

void DOCUMENT::FreeStyleClass(int which) {
  Guarded("DOCUMENT::FreeStyleClass", [&] {
    if (which == 0 || which == 1) delete std::exchange(activeRules, nullptr);
    if (which == 0 || which == 2) delete std::exchange(masterRules, nullptr);
    if (which == 0 || which == 3) delete std::exchange(editorRules, nullptr);
  });
}
