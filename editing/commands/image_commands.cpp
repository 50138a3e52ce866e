// Commands on the context element's image (natural size, float classes), the expanded editor
// and selecting a whole subdocument.
#include <string>

#include "editing/commands/subdocument_elements.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/localization.h"
#include "foundation/picture.h"
#include "foundation/services/control_services.h"
#include "layout/css/selector_match.h"
#include "layout/kinds/img_element.h"
#include "layout/kinds/small_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

// The cast yields null for a null pointer or another kind of element, so both give false; a custom
// element counts only once its subdocument is loaded.
bool IsSubdocumentElement(const Element* e) {
  auto* custom = dynamic_cast<const CCustomElement*>(e);
  return custom && custom->subdocumentLoaded;
}

namespace {

// The class of this side replaces the other side's, or is toggled.
void FloatImage(Element* image, const CString& side, const CString& otherSide) {
  // An image with the right class gets the left one in its place; a second left command finds no
  // right class and toggles the left one off. An empty otherSide goes straight to the toggle.
  if (!otherSide.IsEmpty() && HasClass(image, otherSide.str().c_str()))
    ModifyClassAttribute(image, otherSide.str().c_str(), kClassReplace, side.str().c_str());
  else
    ModifyClassAttribute(image, side.str().c_str(), kClassToggle, nullptr);
}

}  // namespace

void CXHTML::OnPopupReset() {
  auto* image = dynamic_cast<CImgElement*>(document.IsValidElement(contextElement));
  // Without a picture there is no natural size to restore, so the command ends before WillModify.
  if (!image || image->tagCode != tag_code::kImg || !image->picture) return;
  const int width = image->picture->GetWidth(), height = image->picture->GetHeight();
  if (width <= 0 || height <= 0) return;
  Guarded("XHTML::OnPopupReset", [&] {
    document.WillModify();
    // The natural size is written out as attributes: a 640 by 480 picture gets width 640 and
    // height 480.
    image->SetAttribute("width", std::to_string(width).c_str());
    image->SetAttribute("height", std::to_string(height).c_str());
    image->StyleChanged(2);
    CommandTail(TRUE);
  }, ReportException);
}

void CXHTML::OnImageAlignLeft() { FloatContextImage(TRUE); }
void CXHTML::OnImageAlignRight() { FloatContextImage(FALSE); }

void CXHTML::FloatContextImage(BOOL left) {
  Element* image = document.IsValidElement(contextElement);
  if (!image || !control) return;
  const CString& side = left ? control->GetClassImageFloatLeft() : control->GetClassImageFloatRight();
  // An empty class name would make the class attribute hold nothing useful.
  if (side.IsEmpty()) return;
  Guarded(left ? "XHTML::OnImageAlignLeft" : "XHTML::OnImageAlignRight", [&] {
    document.WillModify();
    // The opposite side's class may be empty, unlike side; FloatImage then only toggles.
    FloatImage(image, side, left ? control->GetClassImageFloatRight() : control->GetClassImageFloatLeft());
    image->StyleChanged(2);
    CommandTail(TRUE);
  }, ReportException);
}

void CXHTML::OnExpand() {
  if (!control) return;
  Guarded("XHTML::OnExpand", [&] {
    // Without a localization object the English fallback is used.
    auto text = [&](const char* key, const char* fallback) {
      return localization ? localization->GetString(key, fallback) : CString(fallback);
    };
    CString result;
    // The document is reloaded only when the editor reports acceptance; otherwise it stays as it
    // was.
    if (control->RunExpandedEditor(text("expand-dialog/title", "Edit comment"),
                                   text("common-dialog/button-ok", "OK"),
                                   text("common-dialog/button-cancel", "Cancel"), result)) {
      // Loaded as a change of the content the host gave, not as new content: ContentChange
      // compares with what was loaded before.
      LoadDocument(result, FALSE);
      document.Refresh();
      NotifyContentChange(FALSE);
      RefreshToolbar();
    }
  }, ReportException);
  // Stands after the guarded part, so it is reached whether the editor was accepted or cancelled.
  control->ClearExpandedEditor();
  SetFocusToView();
}

void CXHTML::OnSelectSubdocument() {
  // The search starts at the context element itself and climbs to the nearest loaded subdocument;
  // without one the selection is left alone.
  Element* e = document.IsValidElement(contextElement);
  while (e && !IsSubdocumentElement(e)) e = e->parent;
  if (!e) return;
  Guarded("XHTML::OnSelectSubdocument", [&] {
    // The old selection is cleared first, since clearing it later would undo the marks set below.
    document.ClearSelection();
    e->SetSelected(TRUE);
    e->selected = true;
    // Commands such as InsertTagToSelections return at once while this flag is off, whatever the
    // elements' own marks say.
    document.selectionActive = TRUE;
    UpdateSelectionButtons();
    // Only the selection changes, so there is a layout and a repaint but neither WillModify nor
    // the command tail with its change notification.
    document.Reformat(2, nullptr);
    document.Refresh();
  }, ReportException);
  SetFocusToView();
}
