// Accessible objects carried through WM_GETOBJECT answers.
#include <map>

#include "platform/com/accessible.h"
#include "platform/user/wnd.h"

namespace {

// The answers not yet taken out, each holding one reference. A token is never reused.
std::map<LRESULT, IUnknown*>& Pending() {
  static std::map<LRESULT, IUnknown*> pending;
  return pending;
}
// Incremented before use, so the first token is 1. Zero stays free to mean "no object".
LRESULT lastToken = 0;

}  // namespace

LRESULT LresultFromObject(REFIID iid, WPARAM, IUnknown* object) {
  if (!object) return 0;
  IUnknown* held = nullptr;
  // The reference QueryInterface adds is the one the pending entry holds.
  if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&held))) || !held) return 0;
  LRESULT token = ++lastToken;
  Pending()[token] = held;
  return token;
}

HRESULT ObjectFromLresult(LRESULT result, REFIID iid, WPARAM, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  auto it = Pending().find(result);
  if (it == Pending().end()) return E_INVALIDARG;
  IUnknown* held = it->second;
  // The entry goes before the interface is asked for, so the token is spent even when iid is not
  // supported. Release comes last: until then the held reference keeps the object alive.
  Pending().erase(it);
  HRESULT hr = held->QueryInterface(iid, object);
  held->Release();
  return hr;
}

HRESULT AccessibleObjectFromWindow(HWND window, LONG objectId, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsWindow(window)) return E_INVALIDARG;
  LRESULT answer = SendMessage(window, WM_GETOBJECT, 0, objectId);
  // Tokens are positive, so zero or a negative answer carries no object.
  if (answer <= 0) return E_FAIL;
  return ObjectFromLresult(answer, iid, 0, object);
}
