#include "editing/document/document.h"

#include <chrono>

#include "editing/window/xhtml.h"
#include "foundation/dialogs/tooltip_wnd.h"
#include "foundation/internal_error.h"
#include "foundation/resource_text.h"
#include "foundation/services/process_values.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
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
  DeleteTree();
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

void DOCUMENT::DeleteTree() {
  delete root;
  root = nullptr;
  // No pointer into the old tree survives it, so none can name a new element that reuses the
  // address.
  hoverElement = cursorElement = dragElement = resizeElement = cellSelectionTable = nullptr;
}

void DOCUMENT::Reformat(int mode, CDC* dc) {
  if (!root) return;
  const auto start = std::chrono::steady_clock::now();
  Guarded("DOCUMENT::Reformat", [&] {
    if (mode == 2) {
      // Repainted only: the back buffer keeps the layout it has.
      root->Paint(root->drawing ? root->drawing->memoryDC.get() : dc, 0, 0, FALSE);
      return;
    }
    if (!noMergeBeforeLayout) root->MergeAdjacentChildren();
    root->Relayout(dc);
    UpdateScrollBars();
  }, ReportException);
  lastReformatSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DOCUMENT::ForgetElementsInside(const Element& top) {
  for (Element** held : {&cursorElement, &hoverElement, &dragElement, &resizeElement}) {
    if (*held && *held != &top && registry.Contains(*held) && (*held)->IsDescendantOf(&top))
      *held = nullptr;
  }
}
