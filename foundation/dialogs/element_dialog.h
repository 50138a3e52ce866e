#pragma once
#include "platform/collections.h"
#include "platform/dialogs/dialog.h"

class CXHTML;
class Element;

// The base of the dialogs that edit an element (the library browser, the text editor): a dialog
// from the derived class's template with one text member and one operation that applies what the
// dialog chose to the element. The editing window's commands build them on the stack.
class CElementDialog : public CDialog {
 public:
  CElementDialog(const DialogTemplate& dialogTemplate, CWnd* parent)
      : CDialog(dialogTemplate, parent) {}

  CString text;

  // Does nothing here.
  virtual void ApplyToElement(Element* element, CXHTML* window, CMapStringToString* attributes,
                              CStringList* list, CMapStringToString* moreAttributes) {}
};
