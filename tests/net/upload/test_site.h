#pragma once
// An upload site for tests: the target the library browser would hand back, the classification
// of extensions, and what was inserted.
#include <vector>

#include "net/upload/upload_site.h"
#include "net/upload/upload_target.h"

class TestSite : public UploadSite {
 public:
  UploadTarget target;
  bool confirm = true;       // the target dialog's OK
  int classification = 0;    // ClassifyExtension's answer
  bool imageDialogOk = true;
  bool refreshAsked = false;  // RefreshUploadedImage's answer
  std::vector<UploadTargetRequest> choices;
  std::vector<CString> classified;
  std::vector<CString> refreshedUrls;
  std::vector<CString> edited;
  std::vector<CString> inserted;
  int refreshes = 0;

  bool ChooseTarget(const UploadTargetRequest& request, UploadTarget& out) override {
    choices.push_back(request);
    if (confirm) out = target;
    return confirm;
  }
  int ClassifyExtension(const CString& extension) override {
    classified.push_back(extension);
    return classification;
  }
  CString GetTagList() override { return "body,p"; }
  bool RefreshUploadedImage(const CString& url) override {
    refreshedUrls.push_back(url);
    return refreshAsked;
  }
  bool EditImageProperties(CString& markup) override {
    edited.push_back(markup);
    return imageDialogOk;
  }
  bool InsertMarkup(const CString& markup) override {
    inserted.push_back(markup);
    return true;
  }
  void Refresh() override { ++refreshes; }
};
