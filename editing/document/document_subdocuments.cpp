/*
 * Connects the document to its subdocument service through the owner's control; without one,
 * nothing is fetched. LoadSubdocuments walks the tree and has the custom elements it reaches
 * refresh themselves, while LoadSubdocument asks the control for the markup of one element. The
 * subdocuments member carries the service's state between calls and names the attribute that
 * IsSubdocumentChanged compares.
 */
#include "editing/document/document.h"
#include "editing/markup/markup_pass_order.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/kinds/small_kinds.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

int DOCUMENT::LoadSubdocument(Element* element, CString& markup, BOOL showErrors) {
  // Emptied before the early return, so a caller that gets 0 there is not left with old markup.
  markup.Empty();
  ControlServices* control = owner ? owner->control : nullptr;
  if (!element || !control) return 0;
  return Guarded("DOCUMENT::LoadSubdocument", 1, [&] {
    return control->LoadSubdocument(subdocuments, language, *element, markup, showErrors != FALSE);
  }, ReportException);
}

BOOL DOCUMENT::CleanUpPastedMarkup(CString& text) {
  return CleanUpMarkup(text, cleanup_flags::kPaste);
}

BOOL DOCUMENT::IsSubdocumentChanged(Element* element) {
  if (!element || element->tagCode != tag_code::kCustom ||
      subdocuments.state != SubdocumentState::kDescribed)
    return FALSE;
  const SubdocumentDefinition* definition = subdocuments.Find(element->GetTagName());
  if (!definition) return FALSE;
  // An id that is missing or empty now counts as unchanged, whatever the snapshot holds.
  const CString* now = element->attributes.Find(definition->idAttribute);
  if (!now || now->IsEmpty()) return FALSE;
  // A snapshot id of 12 against 15 now gives TRUE, and so does a snapshot without the id.
  const CString* then =
      static_cast<CCustomElement*>(element)->subdocumentSnapshot.Find(definition->idAttribute);
  return !then || *then != *now;
}

void DOCUMENT::LoadSubdocuments() {
  ControlServices* control = owner ? owner->control : nullptr;
  if (!root || !control || control->GetSubdocumentURL().IsEmpty()) return;
  Guarded("DOCUMENT::LoadSubdocuments", [&] {
    // Nothing to ask of a service that failed or defines nothing, at this address.
    auto settled = [&] {
      // What is known of another address says nothing about this one, so the walk goes on.
      if (subdocuments.serviceURL != control->GetSubdocumentURL()) return false;
      return subdocuments.unreachable || subdocuments.state == SubdocumentState::kNoDefinitions ||
             (subdocuments.state == SubdocumentState::kDescribed &&
              subdocuments.definitions.empty());
    };
    // settled() is asked again before each element, since a refresh may change the state and so
    // end the walk early.
    for (Element* e = root; e && !settled();) {
      if (e->tagCode != tag_code::kCustom) {
        e = NextInSubtree(e, root);
        continue;
      }
      static_cast<CCustomElement*>(e)->RefreshSubdocument();
      // A subdocument's own custom elements are its content, never fetched themselves: a
      // service cannot make the document fetch without end.
      e = e->contentOnly ? NextInSubtreeSkippingChildren(e, root) : NextInSubtree(e, root);
    }
  }, ReportException);
}
