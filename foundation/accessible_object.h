#pragma once
#include <functional>

#include "platform/bstr.h"
#include "platform/com/accessible.h"
#include "platform/cstring.h"

// The accessible object the control window and the editing window answer WM_GETOBJECT with: a
// name, a value, a description, a default action, a role and a state, and the screen rectangle
// of its window, read whenever a reader asks (so it follows the window as it moves). An object
// that describes an editing area also gives its text and caret. Made with no reference; whoever
// keeps it adds one.
class CAccessibleObject : public IAccessible, public IAccessibleEditText {
 public:
  CAccessibleObject();
  virtual ~CAccessibleObject() = default;

  // What the editing area's object reads: its whole text, the caret's byte offset in it and the
  // selection's ends (equal when nothing is selected).
  struct EditText {
    CString text;
    long caret = 0;
    long selectionStart = 0;
    long selectionEnd = 0;
  };

  Bstr name{"Custom Accessible Object"};
  Bstr value{"No Value"};
  Bstr description;
  Bstr defaultAction{"Press"};
  LONG role = ROLE_SYSTEM_PUSHBUTTON;
  LONG state = STATE_SYSTEM_HOTTRACKED;
  // The window whose screen rectangle is the object's location; none gives an empty one.
  HWND window = nullptr;
  // Set for an editing area: IAccessibleEditText is answered only then.
  std::function<EditText()> editText;

  // IUnknown
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override;
  // IDispatch: no type information; nothing is reached by name.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, void** info) override;
  HRESULT GetIDsOfNames(REFIID iid, const char* const* names, UINT count, LCID locale,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                 Variant* result, EXCEPINFO* exception, UINT* argumentError) override;
  // IAccessible
  HRESULT get_accParent(IDispatch** parent) override;
  HRESULT get_accChildCount(long* count) override;
  HRESULT get_accChild(Variant child, IDispatch** result) override;
  HRESULT get_accName(Variant child, BSTR* out) override;
  HRESULT get_accValue(Variant child, BSTR* out) override;
  HRESULT get_accDescription(Variant child, BSTR* out) override;
  HRESULT get_accRole(Variant child, Variant* out) override;
  HRESULT get_accState(Variant child, Variant* out) override;
  HRESULT get_accHelp(Variant child, BSTR* out) override;
  HRESULT get_accHelpTopic(BSTR* helpFile, Variant child, long* topic) override;
  HRESULT get_accKeyboardShortcut(Variant child, BSTR* out) override;
  HRESULT get_accFocus(Variant* child) override;
  HRESULT get_accSelection(Variant* children) override;
  HRESULT get_accDefaultAction(Variant child, BSTR* out) override;
  HRESULT accSelect(long flags, Variant child) override { return S_OK; }
  HRESULT accLocation(long* left, long* top, long* width, long* height, Variant child) override;
  HRESULT accNavigate(long direction, Variant start, Variant* end) override;
  HRESULT accHitTest(long left, long top, Variant* child) override;
  HRESULT accDoDefaultAction(Variant child) override { return S_OK; }
  HRESULT put_accName(Variant child, BSTR) override { return S_OK; }
  HRESULT put_accValue(Variant child, BSTR) override { return S_OK; }
  // IAccessibleEditText
  HRESULT get_text(CString* text) override;
  HRESULT get_caretOffset(long* offset) override;
  HRESULT get_selection(long* start, long* end) override;

 private:
  LONG refs_ = 0;
};

// Whether a WM_GETOBJECT request asks for the window's own object (its client area or the
// window itself); other objects (the caret, the scroll bars) are the system's.
inline bool IsOwnAccessibleObjectRequest(LPARAM objectId) {
  const LONG id = static_cast<LONG>(objectId);
  return id == OBJID_CLIENT || id == OBJID_WINDOW;
}
