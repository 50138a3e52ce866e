/*
 * Presents one window to accessibility clients as a single element with no parent or children to
 * report. The getters read the object's public fields at the time of the call and ignore the child
 * argument, so the owner changes what a reader sees by assigning to those fields. The editText
 * callback decides whether the edit-text interface is offered, and each text query calls it anew.
 * The last Release deletes the object, so it must be made with new.
 */
#include "foundation/accessible_object.h"

#include "platform/user/wnd.h"

CAccessibleObject::CAccessibleObject() = default;

// IUnknown is answered through the IAccessible base, so it yields the same pointer each time, as
// COM identity requires. The casts matter because the two interface bases lie at different
// addresses within the object.
HRESULT CAccessibleObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
    *object = static_cast<IAccessible*>(this);
  else if (iid == IID_IAccessibleEditText && editText)
    *object = static_cast<IAccessibleEditText*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG CAccessibleObject::Release() {
  // The count is kept in a local because refs_ is gone once the object is deleted.
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT CAccessibleObject::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
HRESULT CAccessibleObject::GetTypeInfo(UINT, LCID, void** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT CAccessibleObject::GetIDsOfNames(REFIID, const char* const*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT CAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, Variant*, EXCEPINFO*,
                                  UINT*) {
  return E_NOTIMPL;
}

HRESULT CAccessibleObject::get_accParent(IDispatch** parent) {
  if (parent) *parent = nullptr;
  return S_OK;
}
HRESULT CAccessibleObject::get_accChildCount(long* count) {
  if (count) *count = 0;
  return S_OK;
}
HRESULT CAccessibleObject::get_accChild(Variant, IDispatch** result) {
  if (result) *result = nullptr;
  return S_OK;
}

namespace {

// Under COM the caller frees the string it receives, so it gets Copy() and not the member itself.
// A null out is an error here, while get_accRole and get_accState skip it and succeed.
HRESULT CopyOut(const Bstr& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = text.Copy();
  return S_OK;
}

}  // namespace

HRESULT CAccessibleObject::get_accName(Variant, BSTR* out) { return CopyOut(name, out); }
HRESULT CAccessibleObject::get_accValue(Variant, BSTR* out) { return CopyOut(value, out); }
HRESULT CAccessibleObject::get_accDescription(Variant, BSTR* out) { return CopyOut(description, out); }
HRESULT CAccessibleObject::get_accDefaultAction(Variant, BSTR* out) { return CopyOut(defaultAction, out); }

HRESULT CAccessibleObject::get_accRole(Variant, Variant* out) {
  if (out) *out = Variant(static_cast<long>(role));
  return S_OK;
}
HRESULT CAccessibleObject::get_accState(Variant, Variant* out) {
  if (out) *out = Variant(static_cast<long>(state));
  return S_OK;
}
HRESULT CAccessibleObject::get_accHelp(Variant, BSTR* out) {
  if (out) *out = nullptr;
  return S_OK;
}
HRESULT CAccessibleObject::get_accHelpTopic(BSTR* helpFile, Variant, long* topic) {
  if (helpFile) *helpFile = nullptr;
  if (topic) *topic = 0;
  return S_OK;
}
HRESULT CAccessibleObject::get_accKeyboardShortcut(Variant, BSTR* out) {
  if (out) *out = nullptr;
  return S_OK;
}
HRESULT CAccessibleObject::get_accFocus(Variant* child) {
  if (child) *child = Variant();
  return S_OK;
}
HRESULT CAccessibleObject::get_accSelection(Variant* children) {
  if (children) *children = Variant();
  return S_OK;
}

// Screen corners become a position and a size: a window from (100, 50) to (500, 350) gives 100,
// 50, 400, 300. Without a window the zeroed rectangle gives four zeros.
HRESULT CAccessibleObject::accLocation(long* left, long* top, long* width, long* height, Variant) {
  RECT r{};
  if (window) GetWindowRect(window, &r);
  if (left) *left = r.left;
  if (top) *top = r.top;
  if (width) *width = r.right - r.left;
  if (height) *height = r.bottom - r.top;
  return S_OK;
}

HRESULT CAccessibleObject::accNavigate(long, Variant, Variant* end) {
  if (end) *end = Variant();
  return S_OK;
}
// The point is not tested: with no children, the answer is the object itself.
HRESULT CAccessibleObject::accHitTest(long, long, Variant* child) {
  if (child) *child = Variant(static_cast<long>(CHILDID_SELF));
  return S_OK;
}

HRESULT CAccessibleObject::get_text(CString* text) {
  if (!text || !editText) return E_FAIL;
  *text = editText().text;
  return S_OK;
}
HRESULT CAccessibleObject::get_caretOffset(long* offset) {
  if (!offset || !editText) return E_FAIL;
  *offset = editText().caret;
  return S_OK;
}
HRESULT CAccessibleObject::get_selection(long* start, long* end) {
  if (!start || !end || !editText) return E_FAIL;
  // One call supplies both ends, so they describe the same state of the text.
  const EditText t = editText();
  *start = t.selectionStart;
  *end = t.selectionEnd;
  return S_OK;
}
