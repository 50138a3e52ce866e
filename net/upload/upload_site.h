#pragma once
#include "platform/cstring.h"

class CWnd;
struct UploadTarget;
struct UploadTargetRequest;

// What an upload asks of the editing window it runs for: the target choice of the library
// browser, the caret's place, and the insertion of what was uploaded.
class UploadSite {
 public:
  virtual ~UploadSite() = default;

  // The library browser in an upload mode; true with the target when the user confirmed one.
  virtual bool ChooseTarget(const UploadTargetRequest& request, UploadTarget& target) = 0;
  // 1 when an image library accepts the extension, -1 when an attachment library does, 0 when
  // none does.
  virtual int ClassifyExtension(const CString& extension) = 0;
  // The caret element's path, names joined by ",".
  virtual CString GetTagList() { return CString(); }
  // Reloads the document's pictures of the URL; true when the view is to be refreshed.
  virtual bool RefreshUploadedImage(const CString& /*url*/) { return false; }
  // The image property dialog over the new img element's markup, which it may change; false
  // when the user cancelled it (nothing is inserted then).
  virtual bool EditImageProperties(CString& /*imgMarkup*/) { return true; }
  // Inserts the markup at the caret (when there is one), lays out, repaints and tells the host
  // of the change. False when nothing was inserted.
  virtual bool InsertMarkup(const CString& markup) = 0;
  // Repaints the view.
  virtual void Refresh() {}
  // The window the upload's dialogs belong to; null for none.
  virtual CWnd* GetWindow() { return nullptr; }
};
