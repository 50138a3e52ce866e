/*
 * Lets an upload read an editing window's tag list, insert its markup at the caret and have the
 * document laid out and painted again.
 */
#include "net/upload/document_upload_site.h"

#include "editing/document/document.h"
#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "layout/tree/element_paths.h"

CString DocumentUploadSite::GetTagList() {
  CString tags;
  window_.GetTagList(tags, element_path::kTagNames);
  return tags;
}

bool DocumentUploadSite::InsertMarkup(const CString& markup) {
  DOCUMENT& document = window_.document;
  // Both checks come before the insertion, so a refusal inserts nothing and saves no undo step.
  if (!document.CheckInsertPoint(TRUE, FALSE) ||
      !document.CheckEditAllowed(edit_action::kInsert, nullptr, 0, 0, nullptr))
    return false;
  if (!document.InsertElementAtCursor(markup, nullptr, FALSE, TRUE)) return false;
  document.Reformat(0, nullptr);
  document.UpdateCaret();
  document.Refresh();
  document.SaveUndo(TRUE);
  if (contentChanged) contentChanged();
  return true;
}

void DocumentUploadSite::Refresh() {
  window_.document.Reformat(2, nullptr);
  window_.document.Refresh();
}
