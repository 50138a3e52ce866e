// The editing window as a screen reader sees it: a document view with its plain text and the
// caret and selection in that text.
#include <vector>

#include "editing/window/xhtml.h"
#include "foundation/str_buf.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/tag_codes.h"

// The bridge and the object are made on the first request and kept in accessibleObject, so later
// requests answer with the same object. Its callback reads the document at each call, so text and
// caret are current, not those of the first request.
LRESULT CXHTML::AnswerAccessibilityRequest(WPARAM wp, LPARAM) {
  if (!accessibleObject) {
    InstallAccessibleObjectBridge();
    auto* object = new CAccessibleObject;
    object->name = "X view";
    object->value = "";
    object->description = "a view for editing xhtml";
    object->window = m_hWnd;
    object->editText = [this] {
      CAccessibleObject::EditText t;
      GetAccessibleText(t.text, t.caret, t.selectionStart, t.selectionEnd);
      return t;
    };
    accessibleObject = ComPtr<CAccessibleObject>(object);
  }
  return LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(accessibleObject.get()));
}

void CXHTML::GetAccessibleText(CString& text, long& caret, long& selectionStart,
                               long& selectionEnd) {
  text.Empty();
  caret = selectionStart = selectionEnd = 0;
  if (!document.root) return;
  StrBuf out;
  int state = 0;
  int range[2] = {-1, -1};
  std::vector<CollectedRun> runs;
  // The range is passed only while a selection is active; its -1 start survives when no selected
  // text was collected, and the selection then collapses to the caret.
  CollectText(document.root, out, state, 0, 0, 0, document.selectionActive ? range : nullptr, &runs);
  text = out.GetBuffer();
  const Element* cursor = document.CaretInTree();
  for (const CollectedRun& r : runs) {
    if (r.run != cursor) continue;
    // A run starting at 12 with caretOffset 3 puts the caret at 15; with no matching run it stays
    // 0.
    caret = r.start + cursor->caretOffset;
    break;
  }
  if (document.selectionActive && range[0] >= 0) {
    selectionStart = range[0];
    selectionEnd = range[1];
  } else {
    selectionStart = selectionEnd = caret;
  }
}
