// The pages of the preview and screen-reader views: the document transformed by the view's
// sheet into a file of the temp folder, which the browser view shows.
#include <ctime>
#include <string>

#include "control/browser_ui_handler.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/services/process_values.h"
#include "foundation/text_helpers.h"
#include "foundation/xml_transform.h"
#include "platform/browser/web_browser.h"
#include "platform/system/clock.h"
#include "platform/system/file_system.h"

namespace {

// What the views pass to the writer: compact, head with base and style, inside html and body,
// custom elements with their content.
constexpr int kPageFlags = 0x4442;

// The parameters of the preview sheet that carry the identity values, by the values' order.
constexpr const char* kIdentityParameters[] = {
    "document-id", "user-id", "session-id",  "transaction-id", "client-id",    "instance-id",
    "tag-id",      "zone-id", "project-id", "area-id",        "group-id",     "parent-id",
    "container-id", "object-id"};

// The local time by the format (strftime's), from the control's clock.
std::string LocalTimeText(const char* format) {
  const std::tm now = GetLocalTimeTm();
  char text[64] = "";
  std::strftime(text, sizeof text, format, &now);
  return text;
}

// A page that tells the text, every character of it as text: a message never becomes markup.
// Line breaks the message marks ("<br />", "<br>") stay line breaks.
CString MessagePage(const CString& message) {
  std::string lines = message.str();
  for (const char* mark : {"<br />", "<br/>", "<br>"}) {
    for (size_t at = lines.find(mark); at != std::string::npos; at = lines.find(mark, at + 1))
      lines.replace(at, std::char_traits<char>::length(mark), "\n");
  }
  CString escaped(lines);
  XmlEscapeText(escaped, 0);
  escaped.Replace("\n", "<br />");
  CString page;
  page.Format(
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta http-equiv=\"Content-Type\" "
      "content=\"text/html; charset=utf-8\" /><title></title></head><body><p>%s</p></body></html>",
      escaped.GetString());
  return page;
}

// The document through the sheet: the result when it is not empty, the document itself when the
// sheet is empty or gives nothing, a message page when the sheet fails.
CString Transformed(const CString& document, const CString& sheet, const CMapStringToString& parameters,
                    int timeLimit) {
  if (sheet.IsEmpty()) return document;
  CString text = document;
  CString error;
  if (!TransformXML(text, sheet, error, &parameters, timeLimit))
    return MessagePage(error.IsEmpty() ? CString("The page could not be made.") : error);
  return text.IsEmpty() ? document : text;
}

DWORD NextPageId() {
  static DWORD next = 0;
  return ++next;
}

}  // namespace

CString CTarvoXEditorCtrl::BuildPreviewPage() {
  CString document;
  if (editor_) editor_->GetDocumentMarkup(document, kPageFlags);
  CMapStringToString parameters;
  parameters.SetAt("lang", Lang);
  parameters.SetAt("dir", Dir.CompareNoCase("rtl") == 0 ? "rtl" : "ltr");
  CString css;
  if (editor_) editor_->document.StyleXML2HTML(css);
  parameters.SetAt("css", css);
  parameters.SetAt("base", editor_ ? editor_->baseURL : CString());
  for (int i = 0; i < kIdentityCount; ++i) {
    const CString& value = GetIdentity(static_cast<Identity>(i));
    if (!value.IsEmpty()) parameters.SetAt(kIdentityParameters[i], value);
  }
  return Transformed(document, previewXslt, parameters, transformTimeLimit);
}

CString CTarvoXEditorCtrl::BuildScreenReaderPage() {
  // The sheet that could not be loaded holds the reason, which the page tells as text.
  if (screenReaderXsltFailed) return MessagePage(screenReaderXslt);
  CString document;
  if (editor_) editor_->GetDocumentMarkup(document, kPageFlags);
  CMapStringToString parameters;
  parameters.SetAt("lang", Lang);
  return Transformed(document, screenReaderXslt, parameters, transformTimeLimit);
}

CString CTarvoXEditorCtrl::ShowPage(const CString& text, const char* timeFormat, bool withoutCache) {
  // Each control names its pages apart from the others'.
  if (!pageId_) pageId_ = NextPageId();
  CString path;
  path.Format("%s/Ie%08X%s.html", ProcessValues::tempFolder.GetString(), static_cast<unsigned>(pageId_),
              LocalTimeText(timeFormat).c_str());
  // A file that cannot be written still gets its navigation: the browser says it cannot show it.
  if (!ProcessValues::tempFolder.IsEmpty()) WriteWholeFileAtomic(path.str(), text.str());
  if (browser_ && browser_->GetSafeHwnd()) {
    browser_->SetPageFolder(ProcessValues::tempFolder);
    if (withoutCache) {
      const Variant flags(static_cast<long>(navNoReadFromCache));
      browser_->Navigate(path, &flags);
    } else {
      const Variant url(path.GetString());
      browser_->Navigate2(&url);
    }
  }
  InstallBrowserUIHandler();
  return path;
}

CString CTarvoXEditorCtrl::ShowPreviewPage() {
  return ShowPage(BuildPreviewPage(), "%Y%m%d%H%M%S%d%d", false);
}

CString CTarvoXEditorCtrl::ShowScreenReaderPage() {
  return ShowPage(BuildScreenReaderPage(), "%Y%m%d%H%M%S%d", true);
}

void CTarvoXEditorCtrl::ShowBrowserPage() { ShowPage(" ", "%Y%m%d%H%M%S%d%dcustom", false); }

void CTarvoXEditorCtrl::InstallBrowserUIHandler() {
  if (browserUIHandler_ || !browser_ || !browser_->GetSafeHwnd()) return;
  ComPtr<IDispatch> document = ComPtr<IDispatch>::Attach(browser_->GetDocument());
  if (!document) return;
  ICustomDoc* custom = nullptr;
  if (document->QueryInterface(IID_ICustomDoc, reinterpret_cast<void**>(&custom)) != S_OK || !custom) return;
  browserUIHandler_ = new CBrowserUIHandler;
  custom->SetUIHandler(browserUIHandler_);
  custom->Release();
}
