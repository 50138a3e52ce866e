#include "editing/window/xhtml.h"

#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/writer_flags.h"
#include "platform/gdi/dc.h"

CXHTML::CXHTML() { document.owner = this; }

CXHTML::~CXHTML() = default;

CDC* CXHTML::GetDC() {
  if (!windowDC_) {
    auto dc = std::make_unique<CDC>();
    if (!dc->CreateCompatibleDC(nullptr)) return nullptr;
    windowDC_ = std::move(dc);
  }
  ++windowDCUsers_;
  return windowDC_.get();
}

void CXHTML::ReleaseDC(CDC* dc) {
  if (dc == windowDC_.get() && windowDCUsers_ > 0) --windowDCUsers_;
}

BOOL CXHTML::LoadDocument(const CString& text) { return document.LoadDocument(text, TRUE); }

void CXHTML::GetDocumentMarkup(CString& out, int flags) {
  document.GenerateXHTML(out, flags, !(flags & writer_flags::kDebug));
}

void CXHTML::GetTagList(CString& out, int form) {
  out.Empty();
  Element* caret = document.cursorElement;
  if (!caret || !document.registry.Contains(caret)) return;
  StrBuf path;
  BuildElementPath(caret, path, form);
  bool xml = form == element_path::kXml || form == element_path::kXmlClassOnly;
  out = xml ? "<taglist>" + CString(path.GetBuffer()) + "</taglist>" : CString(path.GetBuffer());
}
