/*
 * Runs an embedded control between its host and the class derived from it. Host calls by name are
 * resolved in the class's dispatch map and go through Invoke, while events and property notices
 * travel the other way through two sink lists. Loading, saving and resetting all pass through
 * DoPropExchange, each with its own exchange object. The window is made on activation and
 * destroyed by deactivation or the last Release, so text and properties are kept in the object and
 * methods test m_hWnd before they touch the window.
 */
#include "platform/com/ole_control.h"

#include "platform/com/accessible.h"
#include "platform/user/window_dc.h"

namespace {

int liveControls = 0;

const DispatchTable& EmptyDispatchTable() {
  static const DispatchTable table;
  return table;
}

}  // namespace

int LiveControlCount() { return liveControls; }

COleControl::COleControl() {
  ++liveControls;
  InstallAccessibleObjectBridge();  // the control's window and those inside it describe themselves
}

COleControl::~COleControl() { --liveControls; }

// --- IUnknown / IDispatch ------------------------------------------------------------------------

HRESULT COleControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // Both identifiers give the same pointer, cast to IDispatch because the caller gets a bare void*
  // and the IDispatch part need not start where the CWnd part does.
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG COleControl::AddRef() { return static_cast<ULONG>(++refs_); }

ULONG COleControl::Release() {
  LONG left = --refs_;
  if (left == 0) {
    // The window goes first, while the object is whole and its handlers can run.
    refs_ = 1;
    // With the count put back to 1, a handler that pairs AddRef with Release during destruction
    // goes 1, 2, 1 and does not reach zero and delete the object a second time.
    if (m_hWnd) DestroyWindow();
    refs_ = 0;
    delete this;
  }
  return static_cast<ULONG>(left);
}

HRESULT COleControl::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT COleControl::GetTypeInfo(UINT, LCID, void** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT COleControl::GetIDsOfNames(REFIID, const char* const* names, UINT count, LCID, DISPID* ids) {
  return GetDispatchMap().GetIDsOfNames(names, count, ids);
}

HRESULT COleControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                            Variant* result, EXCEPINFO* exception, UINT*) {
  AddRef();  // a member that makes the host let go finishes first
  // The result is kept in a local because the Release below may delete this object.
  HRESULT hr = GetDispatchMap().Invoke(*this, id, flags, params, result, exception);
  Release();
  return hr;
}

const DispatchTable& COleControl::GetDispatchMap() const { return EmptyDispatchTable(); }

const EventTable& COleControl::GetEventMap() const {
  static const EventTable table;
  return table;
}

HRESULT COleControl::GetProperty(const char* name, Variant& value) {
  DISPID id = GetDispatchMap().FindName(name);
  if (id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  // No EXCEPINFO is passed, so a getter that throws shows up only as DISP_E_EXCEPTION, without its
  // description.
  return Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &value, nullptr, nullptr);
}

HRESULT COleControl::SetProperty(const char* name, const Variant& value) {
  DISPID id = GetDispatchMap().FindName(name);
  if (id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  DISPPARAMS params{{value}};
  return Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

HRESULT COleControl::CallMethod(const char* name, std::vector<Variant> args, Variant* result) {
  DISPID id = GetDispatchMap().FindName(name);
  if (id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
  DISPPARAMS params{std::move(args)};
  return Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

// --- Connection points ---------------------------------------------------------------------------

DWORD COleControl::AdviseEvents(EventSink sink) { return sink ? events_.Advise(std::move(sink)) : 0; }
BOOL COleControl::UnadviseEvents(DWORD cookie) { return events_.Unadvise(cookie); }
DWORD COleControl::AdvisePropertyNotify(PropertyNotifySink sink) {
  return propertySinks_.Advise(std::move(sink));
}
BOOL COleControl::UnadvisePropertyNotify(DWORD cookie) { return propertySinks_.Unadvise(cookie); }

void COleControl::FireEvent(DISPID id, std::vector<Variant>& args) {
  const char* name = GetEventMap().NameOf(id);
  // The stock event has a name even when the class does not declare it; other undeclared events
  // reach the sinks with an empty name, not null.
  if (!name) name = id == DISPID_READYSTATECHANGE ? "ReadyStateChange" : "";
  AddRef();
  events_.ForEach([&](const EventSink& sink) {
    // Each sink works on a copy that starts with what earlier sinks wrote. If the first changes an
    // argument from 1 to 5, the second receives 5, and the caller ends with the last accepted
    // values.
    std::vector<Variant> theirs = args;
    try {
      sink(id, name, theirs);
    } catch (...) {
      return;  // what a failing sink wrote is not taken
    }
    // A sink that added or removed arguments has its whole list dropped, so the caller can rely on
    // the count it passed in.
    if (theirs.size() == args.size()) args = std::move(theirs);
  });
  Release();
}

void COleControl::FireReadyStateChange() {
  std::vector<Variant> args{Variant(static_cast<long>(readyState_))};
  FireEvent(DISPID_READYSTATECHANGE, args);
}

void COleControl::InternalSetReadyState(LONG state) {
  if (state == readyState_) return;
  // Stored before firing, so a sink that asks GetReadyState already sees the new state.
  readyState_ = state;
  FireReadyStateChange();
}

BOOL COleControl::BoundPropertyRequestEdit(DISPID id) {
  bool allowed = true;
  propertySinks_.ForEach([&](const PropertyNotifySink& sink) {
    // The first refusal settles the answer and later sinks are not asked; a sink without this
    // callback has no say.
    if (!allowed || !sink.onRequestEdit) return;
    try {
      // Compared with S_OK because S_FALSE, which refuses, would also pass SUCCEEDED. When the
      // sink throws, the assignment does not happen and the edit stays allowed.
      allowed = sink.onRequestEdit(id) == S_OK;
    } catch (...) {
    }
  });
  return allowed;
}

void COleControl::BoundPropertyChanged(DISPID id) {
  propertySinks_.ForEach([&](const PropertyNotifySink& sink) {
    if (!sink.onChanged) return;
    try {
      sink.onChanged(id);
    } catch (...) {
    }
  });
}

// --- The container ------------------------------------------------------------------------------

void COleControl::SetClientSite(ControlSite* site) { site_ = site; }

// Without a site, the ambient calls answer as ControlSite's defaults do: user mode TRUE, an empty
// name and no font.
BOOL COleControl::AmbientUserMode() { return site_ ? site_->GetAmbientUserMode() : TRUE; }

CString COleControl::AmbientDisplayName() { return site_ ? site_->GetAmbientDisplayName() : CString(); }

BOOL COleControl::AmbientFont(LOGFONT& font) { return site_ && site_->GetAmbientFont(font); }

void COleControl::SetText(const char* text) {
  text_ = text ? text : "";
  // With no window yet the text is only stored, and OnActivateInPlace passes it on when it creates
  // one.
  if (m_hWnd) SetWindowText(text_);
}

// --- Persistence ---------------------------------------------------------------------------------

void COleControl::DoPropExchange(CPropExchange* exchange) {
  ExchangeVersion(exchange, 0);
  ExchangeStockProps(exchange);
}

BOOL COleControl::ExchangeVersion(CPropExchange* exchange, DWORD versionDefault, BOOL convert) {
  return exchange->ExchangeVersion(versionLoaded_, versionDefault, convert);
}

void COleControl::ExchangeStockProps(CPropExchange*) {}

void COleControl::OnResetState() {
  CResetPropExchange reset;
  DoPropExchange(&reset);
}

HRESULT COleControl::Load(PropertyBag& bag) {
  CPropBagExchange exchange(bag, TRUE);
  DoPropExchange(&exchange);
  // Cleared after the exchange, so changes flagged while properties are being loaded do not leave
  // a freshly loaded control marked as modified.
  modified_ = false;
  return S_OK;
}

HRESULT COleControl::Save(PropertyBag& bag, BOOL clearDirty) {
  CPropBagExchange exchange(bag, FALSE);
  DoPropExchange(&exchange);
  if (clearDirty) modified_ = false;
  return S_OK;
}

HRESULT COleControl::LoadStream(const std::string& bytes) {
  PropertyBag bag;
  // Decoding goes into a local bag first, so a malformed stream is rejected before any property
  // has been touched.
  if (!DecodePropertyStream(bytes, bag)) return E_FAIL;
  return Load(bag);
}

HRESULT COleControl::SaveStream(std::string& bytes, BOOL clearDirty) {
  PropertyBag bag;
  HRESULT hr = Save(bag, clearDirty);
  if (SUCCEEDED(hr)) bytes = EncodePropertyStream(bag);
  return hr;
}

HRESULT COleControl::InitNew() {
  OnResetState();
  modified_ = false;
  return S_OK;
}

// --- Activation and painting ---------------------------------------------------------------------

HRESULT COleControl::OnActivateInPlace(BOOL uiActivate, MSG*) {
  // An existing window is kept as it is; a repeated call can only add the UI-active state.
  if (!m_hWnd) {
    HWND container = site_ ? site_->GetContainerWindow() : nullptr;
    if (!container || !IsWindow(container)) return E_FAIL;
    CRect place(site_->GetControlRect());
    if (!CreateEx(0, nullptr, text_, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  place, CWnd::FromHandle(container), 0))
      return E_FAIL;
  }
  if (uiActivate) uiActive_ = true;
  return S_OK;
}

void COleControl::SetRectInContainer(const RECT& rect) {
  // MoveWindow takes a width and height: {10, 20, 110, 70} becomes position 10, 20 and size 100 by
  // 50.
  if (m_hWnd) MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void COleControl::InPlaceDeactivate() {
  uiActive_ = false;
  if (m_hWnd) DestroyWindow();
}

// The bounds serve as the invalid area too, so OnDraw is asked for the whole picture.
void COleControl::DrawContent(CDC* dc, const CRect& bounds) { OnDraw(dc, bounds, bounds); }

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

DWORD COleControl::GetControlFlags() { return 1; }

void COleControl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  OnDraw(&dc, client, CRect(dc.m_ps.rcPaint));
}
