// The control window's own messages: the keys it takes before normal dispatch, the toolbar's
// commands and the accessibility requests.
#include "control/key_routing.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/accessible_object.h"
#include "platform/user/keyboard.h"

namespace {

// The high bit of GetKeyState tells that the key is held; the low bit is the toggle state and must
// be masked out.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

// RouteKey decides from the view, the key and the modifiers; the switch only carries the action
// out. Whether the parent gets a copy and whether the key ends here are separate answers of the
// route, applied after the switch.
BOOL CTarvoXEditorCtrl::PreTranslateMessage(MSG* msg) {
  if (designMode || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP))
    return COleControl::PreTranslateMessage(msg);
  const KeyRoute route =
      RouteKey(static_cast<int>(viewMode), msg->message == WM_KEYDOWN,
               static_cast<UINT>(msg->wParam), Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_MENU),
               owningControl != nullptr);
  const bool wysiwyg = viewMode == kWysiwyg;
  const bool live = IsLiveEditor();
  switch (route.action) {
    case KeyAction::kCopy:
      if (wysiwyg && live) editor_->OnCopy();
      if (viewMode == kSource) SourceCopy();
      break;
    case KeyAction::kSelectAll:
      if (wysiwyg && live) editor_->SelectAll();
      if (viewMode == kSource) SourceSelectAll();
      break;
    case KeyAction::kBold:
      // Only a document with its window is formatted.
      if (live) editor_->ToggleStrong();
      break;
    case KeyAction::kItalic:
      if (live) editor_->ToggleEm();
      break;
    case KeyAction::kPaste:
      if (wysiwyg && live) editor_->OnPaste();
      if (viewMode == kSource) SendEditor(SCI_PASTE);
      break;
    case KeyAction::kSourceTab:
      SendEditor(SCI_TAB);
      break;
    case KeyAction::kEnterCharacter:
      // Leaves at once, so without a live editor the parent gets no posted copy and the base class
      // does not see the key.
      if (!live) return FALSE;
      editor_->SendMessage(WM_CHAR, '\r', 1);
      break;
    case KeyAction::kToSourceView:
      // Only Enter is held back when there is no live editor; other keys routed here still reach
      // the source view.
      if (msg->wParam == VK_RETURN && !live) return FALSE;
      SendEditor(msg->message, msg->wParam, msg->lParam);
      break;
    case KeyAction::kToEditingView:
      if (editor_ && editor_->GetSafeHwnd())
        editor_->SendMessage(msg->message, msg->wParam, msg->lParam);
      else
        SendMessage(msg->message, msg->wParam, msg->lParam);
      break;
    case KeyAction::kNone:
      break;
  }
  // Posted rather than sent, so the parent handles the key after this call has gone on. It happens
  // for kNone too, and for keys that are then consumed.
  if (route.postToParent)
    if (CWnd* parent = GetParent()) parent->PostMessage(msg->message, msg->wParam, msg->lParam);
  if (route.consumed) return TRUE;
  // A Tab that leaves the control goes to the host as it came.
  if (msg->wParam == VK_TAB) return FALSE;
  return COleControl::PreTranslateMessage(msg);
}

LRESULT CTarvoXEditorCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  // The toolbar gets the command first; one that OnToolbarCommand declines falls through to the
  // base class.
  if (message == WM_COMMAND && editor_ && OnToolbarCommand(wp)) return 0;
  if (message == WM_GETOBJECT) {
    // The control's own object; the caret, the scroll bars and the rest are the system's.
    if (!IsOwnAccessibleObjectRequest(lp)) return COleControl::WindowProc(message, wp, lp);
    // Built on the first request and kept in the member, so that later requests are answered with
    // the same object.
    if (!accessible_) {
      InstallAccessibleObjectBridge();
      auto* object = new CAccessibleObject;
      object->name = "X Editor";
      object->value = "";
      object->description = "a control for editing xhtml";
      object->window = m_hWnd;
      accessible_ = ComPtr<CAccessibleObject>(object);
    }
    return LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(accessible_.get()));
  }
  return COleControl::WindowProc(message, wp, lp);
}
