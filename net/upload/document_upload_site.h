#pragma once
#include <functional>

#include "net/upload/upload_site.h"

class CXHTML;

// The upload site of an editing window: what is uploaded goes in at the document's caret. The
// target choice and the classification of extensions belong to the library browser, which the
// window hands in; without one no target is chosen and no extension is a picture's.
class DocumentUploadSite : public UploadSite {
 public:
  explicit DocumentUploadSite(CXHTML& window) : window_(window) {}

  std::function<bool(const UploadTargetRequest&, UploadTarget&)> chooseTarget;
  std::function<int(const CString&)> classifyExtension;
  // The image property dialog, when the window has one.
  std::function<bool(CString&)> editImageProperties;
  // Told after an insertion, so that the window can tell the host of the change.
  std::function<void()> contentChanged;
  CWnd* window = nullptr;

  bool ChooseTarget(const UploadTargetRequest& request, UploadTarget& target) override {
    return chooseTarget && chooseTarget(request, target);
  }
  int ClassifyExtension(const CString& extension) override {
    return classifyExtension ? classifyExtension(extension) : 0;
  }
  CString GetTagList() override;
  bool EditImageProperties(CString& markup) override {
    return !editImageProperties || editImageProperties(markup);
  }
  // At the caret, when the edit check allows an insertion there; laid out and repainted, one
  // undo step.
  bool InsertMarkup(const CString& markup) override;
  void Refresh() override;
  CWnd* GetWindow() override { return window; }

 private:
  CXHTML& window_;
};
