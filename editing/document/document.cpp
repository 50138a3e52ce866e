#include "editing/document/document.h"

#include "editing/window/xhtml.h"
#include "foundation/resource_text.h"
#include "foundation/services/process_values.h"
#include "layout/tree/element.h"
#include "platform/dialogs/message_box.h"

namespace {
constexpr int kMarkerFontHeight = -13;
constexpr int kMarkerFontWeight = 300;
}  // namespace

DOCUMENT::DOCUMENT() {
  GetModuleVersionString(version);
  markerFont.CreateFont(kMarkerFontHeight, 0, 0, 0, kMarkerFontWeight, 0, 0, 0, 0, 0, 0, 0, 0,
                        "Arial");
}

DOCUMENT::~DOCUMENT() {
  DeleteDeferredElements();
  delete root;
  root = nullptr;
  cursorElement = nullptr;
  FreeStyleClass(0);
  ClearUndoStack();
  imageCache.Clear();
}

void DOCUMENT::ReportException(const char*) {
  if (!ProcessValues::debug) return;
  try {
    MessageBox(nullptr, "Exception occured!(Document)", "Internal Error", MB_OK | MB_ICONERROR);
  } catch (...) {
    // the report must not fail the handler that called it
  }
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

void DOCUMENT::Reformat(int, CDC*) {}
