#pragma once
#include <memory>

#include "editing/document/document.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"

class CDC;
class ControlServices;
class Localization;

// The editing window. It embeds the document and points back to its control; the window itself
// and its handlers arrive with the editing window's own operations.
class CXHTML {
 public:
  CXHTML();
  ~CXHTML();
  CXHTML(const CXHTML&) = delete;
  CXHTML& operator=(const CXHTML&) = delete;

  DOCUMENT document;
  // The control, as what the window and its elements ask of it; null without one.
  ControlServices* control = nullptr;
  // The control's Options word, read at every use.
  const DWORD* options = nullptr;
  // The control's localisation table; null without one (the English defaults are shown).
  const Localization* localization = nullptr;

  DWORD GetOptions() const { return options ? *options : 0; }
  // The cells the select-table, select-column and select-row commands marked; painting fills
  // marked cells only while more than one is marked.
  int cellSelectionCount = 0;
  // The show-tags view: the elements show start and end markers in the marker font.
  BOOL showTags = FALSE;
  CFont* GetMarkerFont() { return document.markerFont.IsValid() ? &document.markerFont : nullptr; }

  // The window's device context, which layout measures with; every GetDC is paired with a
  // ReleaseDC. Until the window exists it is a context of the screen's resolution.
  CDC* GetDC();
  void ReleaseDC(CDC* dc);

  // Loads the markup into the document as new content: changes are told from it from now on.
  BOOL LoadDocument(const CString& text);
  // The document's XHTML by the writer flags, normalised unless they ask for the debug form.
  void GetDocumentMarkup(CString& out, int flags);
  // Whether the document now writes otherwise than it did as loaded (the generator comment,
  // whose clock moves, left out of both). Without a change since the load nothing is written.
  bool HasContentChanged() { return document.DiffersFromContentSnapshot(); }
  // The element path of the caret element in the form of BuildElementPath (the XML forms inside
  // a taglist element); empty without a caret element.
  void GetTagList(CString& out, int form);
  // A box titled "message-box/title-operation-failed" holding the localised text of the key
  // (default "upload failed."), with the button "message-box/button-ok".
  void ShowUploadFailed(const char* key);

 private:
  std::unique_ptr<CDC> windowDC_;
  int windowDCUsers_ = 0;
};
