// The control's events and the firing operations the editing window, the toolbar, the views
// and the web-service clients call.
#include <algorithm>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/services/process_values.h"
#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "foundation/xml_helpers.h"
#include "layout/tree/element.h"
#include "layout/tree/element_paths.h"
#include "platform/browser/web_browser.h"
#include "platform/system/file_system.h"
#include "platform/system/thread_id.h"
#include "platform/text_encoding.h"

namespace {

// Whether the answer declares itself UTF-16 (encoding="utf-16"? in any case).
bool DeclaresUtf16(const CString& response) {
  // Works on a copy, as MakeLower changes the text in place. The question mark is part of the
  // search, so a declaration matches only when the encoding comes last in it; one followed by a
  // standalone attribute does not.
  CString lower = response;
  lower.MakeLower();
  return lower.Find("encoding=\"utf-16\"?") >= 0;
}

// The bytes have to agree with the encoding the answer declares, or a parser reading the file
// would decode it wrongly. Any other answer is written as the UTF-8 it already is.
bool WriteAnswerFile(const CString& path, const CString& response) {
  std::string bytes;
  if (DeclaresUtf16(response)) {
    for (char16_t c : Utf8ToUtf16(response.str())) {
      // Low byte first and without a byte order mark: U+20AC is written as AC 20.
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
  } else {
    bytes = response.str();
  }
  FileWriter file;
  return file.Create(path.str()) && file.Write(bytes) && file.Close();
}

}  // namespace

const EventTable& CTarvoXEditorCtrl::GetEventMap() const {
  static const EventTable table = EventTable()
                                      .Event(kButtonClick, "ButtonClick")
                                      .Event(kTagListChange, "TagListChange")
                                      .Event(kContentChange, "ContentChanged")
                                      .Event(kSOAPCall, "SOAPCall")
                                      .Event(kPaste, "Paste")
                                      .Event(kFocusSet, "FocusSet")
                                      .Event(kFocusLost, "FocusLost")
                                      .Event(kDialogProperties, "DialogProperties")
                                      .Event(kModeChange, "ModeChange");
  return table;
}

// Fired on this control itself and not through EventTarget(), unlike the mode, tag list, paste and
// focus events.
void CTarvoXEditorCtrl::FireButtonClick(const CString& key, const char* state) {
  std::vector<Variant> args{Variant(key.GetString()), Variant(state)};
  FireEvent(kButtonClick, args);
}

void CTarvoXEditorCtrl::FireModeChange(const char* from, const char* to) {
  // The expanded editor's inner control tells its owner.
  std::vector<Variant> args{Variant(from), Variant(to)};
  EventTarget().FireEvent(kModeChange, args);
}

void CTarvoXEditorCtrl::FireTagListChange() {
  std::vector<Variant> none;
  EventTarget().FireEvent(kTagListChange, none);
}

void CTarvoXEditorCtrl::FireContentChange() {
  // The expanded editor's inner control tells its owner nothing: the owner's Value changes
  // only when the expanded editor closes.
  if (owningControl) return;
  std::vector<Variant> none;
  FireEvent(kContentChange, none);
}

void CTarvoXEditorCtrl::NotifyModified() {
  // The container may refuse the change of property 1, and then neither notice goes out. Property
  // 44 is announced along with it, without a request of its own.
  if (!BoundPropertyRequestEdit(1)) return;
  BoundPropertyChanged(1);
  BoundPropertyChanged(44);
}

// Lets the host answer a web-service call, for addresses that begin with "x-" in either case. On
// entry result names the wanted file or is empty; on a return of 1 it holds the file's path or the
// answer itself. 0 means that there is no usable answer.
int CTarvoXEditorCtrl::FireSOAPCall(const char* url, const char* request, CString& result) {
  const CString target = result;
  // The order of the tests matters: url[0] is read only after the null test, and url[1] only when
  // url[0] is an x, so an empty address is not read past its end.
  if (hostedInPage || hostedByPlugin || !url || (url[0] != 'x' && url[0] != 'X') || url[1] != '-')
    return 0;
  CString response;
  // A callback, when set, takes the place of the event; the host's handler is then not called.
  if (onSOAPCall) {
    onSOAPCall(url, request ? request : "", response);
  } else {
    std::vector<Variant> args{Variant(url), Variant(request ? request : ""), Variant("")};
    EventTarget().FireEvent(kSOAPCall, args);
    // The handler leaves its answer in the third argument, which is read back after firing.
    response = args[2].ToBstr().ToUtf8();
  }
  if (response.IsEmpty()) return 0;
  if (target.IsEmpty()) {
    result = response;
    return 1;
  }
  // The answer wanted in a file: the target's last component, cleaned, in the temp folder.
  CString name = target;
  // Either kind of slash ends the folder part, so "out/a\b.xml" leaves "b.xml". Thread 1234 then
  // writes 1234b.xml, and the number keeps files of different threads apart.
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  if (slash >= 0) name = name.Mid(slash + 1);
  SanitizeFileName(name);
  CString path;
  path.Format("%s/%lu%s", ProcessValues::tempFolder.GetString(),
              static_cast<unsigned long>(GetCurrentThreadId()), name.GetString());
  // Set before the write is tried, so the path counts only when 1 is returned.
  result = path;
  // An answer that could not be written is no answer: the caller goes to the network.
  return WriteAnswerFile(path, response) ? 1 : 0;
}

// Both arguments go out to the handler and come back, so it can change the text or the markup
// choice. Where no event is fired they keep the caller's values.
void CTarvoXEditorCtrl::FirePaste(BOOL& markup, CString& data) {
  if (hostedInPage || hostedByPlugin) return;
  std::vector<Variant> args{Variant(markup != FALSE), Variant(data.GetString())};
  EventTarget().FireEvent(kPaste, args);
  markup = args[0].ToBool() ? TRUE : FALSE;
  data = args[1].ToBstr().ToUtf8();
}

CString CTarvoXEditorCtrl::BuildAttributeExchange(const Element& element) {
  StrBuf xml;
  BuildAttributeXml(&element, xml);
  return CString(xml.GetBuffer());
}

// Offers an element's attributes to the host as XML and takes its changes back. Returns 1 when the
// host sets the sixth argument, 2 when it sets the fifth, and 0 otherwise. Changed attributes can
// be applied with either 2 or 0. Only mode 1 sends the element's path; in mode 2 it is empty.
int CTarvoXEditorCtrl::FireDialogProperties(int mode, Element* element) {
  if (hostedInPage || hostedByPlugin || !IsLiveEditor() || (mode != 1 && mode != 2) || !element)
    return 0;
  CString path;
  if (mode == 1) {
    StrBuf built;
    BuildElementPath(element, built, element_path::kIndexed);
    path = built.GetBuffer();
  }
  const CString sent = BuildAttributeExchange(*element);
  std::vector<Variant> args{Variant(path.GetString()), Variant(element->GetTagName().GetString()),
                            Variant(sent.GetString()), Variant(""), Variant(false), Variant(false)};
  EventTarget().FireEvent(kDialogProperties, args);
  // This test comes before the XML is looked at, so attributes returned along with a true sixth
  // argument are not applied.
  if (args[5].ToBool()) return 1;
  const CString returned(args[2].ToBstr().ToUtf8());
  // An exchange that comes back unchanged leaves the document alone.
  if (returned != sent) {
    XmlDocument document;
    // Parsing comes before any change, so a text that does not load leaves the attributes as they
    // were.
    if (LoadXMLDocument(document, returned)) {
      editor_->document.WillModify();
      // The returned list replaces the old one whole: if src and alt were sent and only src comes
      // back, alt is gone.
      element->attributes.RemoveAll();
      const XmlNode root = document.documentElement();
      bool pictureChanged = false;
      for (XmlNode attr = root.firstChild(); attr; attr = attr.nextSibling()) {
        // Skips the white space and comments that may stand between the entries.
        if (attr.nodeType() != NODE_ELEMENT) continue;
        CString name, value;
        for (XmlNode part = attr.firstChild(); part; part = part.nextSibling()) {
          if (part.nodeName() == "name") name = part.text();
          if (part.nodeName() == "value") value = part.text();
        }
        // An entry without a name is passed over, while a name without a value is set to an empty
        // text.
        if (name.IsEmpty()) continue;
        element->SetAttribute(name, value);
        if (name == "src" && element->IsTagName("img")) pictureChanged = true;
      }
      // Done after the loop, so the picture is loaded once, with the new attributes in place.
      if (pictureChanged) element->LoadResources();
      element->StyleChanged(1);
    }
  }
  return args[4].ToBool() ? 2 : 0;
}

// --- focus -------------------------------------------------------------------------------------

void CTarvoXEditorCtrl::UpdateFocusState(BOOL) {
  // The state comes from where the focus is now, not from the parameter. A move between the
  // control's own child windows therefore changes nothing and fires no event.
  const HWND focus = ::GetFocus();
  const BOOL inside = m_hWnd && focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)) ? TRUE : FALSE;
  if (inside == focusInside) return;
  // Stored before the event, so a handler that moves the focus and comes back here compares with
  // the current state.
  focusInside = inside;
  std::vector<Variant> none;
  EventTarget().FireEvent(inside ? kFocusSet : kFocusLost, none);
}

void CTarvoXEditorCtrl::TakeFocus(HWND) {
  if (m_hWnd) SetFocus();
}

void CTarvoXEditorCtrl::OnSetFocus(CWnd* oldWindow) {
  COleControl::OnSetFocus(oldWindow);
  // Until created is set, no event is fired and no view is given the focus.
  if (!created) return;
  UpdateFocusState(TRUE);
  // Hands the focus on to the view in use. A child window that takes it still counts as inside for
  // UpdateFocusState.
  if (viewMode == kWysiwyg && IsLiveEditor())
    editor_->SetFocus();
  else if (viewMode == kSource && editor_ && sourceViewWindow)
    SendEditor(SCI_GRABFOCUS);
  else if ((viewMode == kPreview || viewMode == kScreenReader) && browser_ && browser_->GetSafeHwnd())
    browser_->SetFocus();
}

void CTarvoXEditorCtrl::OnKillFocus(CWnd* newWindow) {
  COleControl::OnKillFocus(newWindow);
  UpdateFocusState(FALSE);
}
