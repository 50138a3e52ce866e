#include "editing/window/xhtml.h"

#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "layout/tree/writer_flags.h"

CXHTML::CXHTML() { document.owner = this; }

BOOL CXHTML::LoadDocument(const CString& text) {
  BOOL loaded = document.LoadDocument(text);
  contentSnapshot = document.undoBaseline;
  return loaded;
}

void CXHTML::GetDocumentMarkup(CString& out, int flags) {
  document.GenerateXHTML(out, flags, !(flags & writer_flags::kDebug));
}

bool CXHTML::HasContentChanged() {
  CString now;
  GetDocumentMarkup(now, writer_flags::kSnapshot);
  return now != contentSnapshot;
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
