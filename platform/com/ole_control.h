#pragma once
#include <string>
#include <vector>

#include "platform/com/control_site.h"
#include "platform/com/dispatch.h"
#include "platform/com/prop_exchange.h"
#include "platform/com/property_bag.h"
#include "platform/com/sink_list.h"
#include "platform/gdi/dc.h"
#include "platform/user/wnd.h"

// What a host connects to hear a control's events: the event's DISPID, its name in the class's
// event table and its arguments in declared order. By-reference arguments are written in place
// and read back by the control when the sink returns. A sink that throws is passed over: what
// it wrote is dropped and the control never sees the exception.
using EventSink = std::function<void(DISPID id, const char* name, std::vector<Variant>& args)>;

// What a host connects to hear of changed bound properties: OnRequestEdit answers S_OK to let
// the property change (S_FALSE refuses); OnChanged tells that it did.
struct PropertyNotifySink {
  std::function<HRESULT(DISPID)> onRequestEdit;
  std::function<void(DISPID)> onChanged;
};

// An embedded control: an automation object with a window of its own, persistent properties,
// events, ambient properties from its container and a ready state. A class declares its members
// in a DispatchMap and its events in an EventTable, and handles the messages of its window like
// any CWnd. It is made with one reference (its factory's or its maker's); the last Release
// destroys its window, while the object is whole, and then the object.
class COleControl : public CWnd, public IDispatch {
 public:
  COleControl();
  ~COleControl() override;

  // --- IUnknown / IDispatch ---
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetTypeInfoCount(UINT* count) override;  // 0: the layer keeps no type library
  HRESULT GetTypeInfo(UINT index, LCID locale, void** info) override;
  HRESULT GetIDsOfNames(REFIID iid, const char* const* names, UINT count, LCID locale,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                 Variant* result, EXCEPINFO* exception, UINT* argumentError) override;
  // The members and events the class declares (empty here).
  virtual const DispatchTable& GetDispatchMap() const;
  virtual const EventTable& GetEventMap() const;

  // By name, for hosts: a property's value, a property set, a method call.
  HRESULT GetProperty(const char* name, Variant& value);
  HRESULT SetProperty(const char* name, const Variant& value);
  HRESULT CallMethod(const char* name, std::vector<Variant> args, Variant* result = nullptr);

  // --- Connection points ---
  DWORD AdviseEvents(EventSink sink);
  BOOL UnadviseEvents(DWORD cookie);
  DWORD AdvisePropertyNotify(PropertyNotifySink sink);
  BOOL UnadvisePropertyNotify(DWORD cookie);

  // --- The container ---
  // The site stays the host's; null takes the control out of its container.
  void SetClientSite(ControlSite* site);
  ControlSite* GetClientSite() const { return site_; }
  BOOL AmbientUserMode();
  CString AmbientDisplayName();
  BOOL AmbientFont(LOGFONT& font);

  // --- Persistence, as the container calls it ---
  // Loading and saving run DoPropExchange; saving writes every property. LoadStream takes only a
  // whole, well-formed stream (E_FAIL otherwise, with nothing loaded). InitNew resets.
  HRESULT Load(PropertyBag& bag);
  HRESULT Save(PropertyBag& bag, BOOL clearDirty);
  HRESULT LoadStream(const std::string& bytes);
  HRESULT SaveStream(std::string& bytes, BOOL clearDirty);
  HRESULT InitNew();
  BOOL IsModified() const { return modified_; }

  // --- Activation ---
  // Makes the control window, when there is none, in the site's container window at the site's
  // rectangle (visible); with uiActivate the control also becomes UI-active. Answers E_FAIL when
  // there is no container window or the window cannot be made.
  virtual HRESULT OnActivateInPlace(BOOL uiActivate, MSG* msg);
  BOOL IsUIActive() const { return uiActive_; }
  BOOL IsInPlaceActive() const { return m_hWnd != nullptr; }
  // The container moved or sized the control.
  void SetRectInContainer(const RECT& rect);
  // Destroys the control window (the object stays, with its properties).
  void InPlaceDeactivate();
  // Draws the control into any device context (printing, a picture of it): OnDraw with bounds.
  void DrawContent(CDC* dc, const CRect& bounds);

  // --- The ready state ---
  LONG GetReadyState() const { return readyState_; }

 protected:
  // The control's painting; by default nothing.
  virtual void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid);
  // Flags describing how the control paints; not read by the layer (which never paints a
  // control windowless or flicker-free). The framework's default is clipPaintDC (1).
  virtual DWORD GetControlFlags();
  virtual void DoPropExchange(CPropExchange* exchange);
  // The reset: DoPropExchange through a CResetPropExchange.
  virtual void OnResetState();
  // The version exchange of DoPropExchange; the version loaded is kept.
  BOOL ExchangeVersion(CPropExchange* exchange, DWORD versionDefault, BOOL convert = TRUE);
  // The stock properties' exchange: this layer's controls persist no stock property, so nothing
  // is exchanged.
  void ExchangeStockProps(CPropExchange* exchange);

  void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified != FALSE; }
  // Fires an event to every sink, in order; by-reference arguments come back in args.
  void FireEvent(DISPID id, std::vector<Variant>& args);
  // The stock ReadyStateChange event with the ready state.
  void FireReadyStateChange();
  // Sets the ready state; ReadyStateChange fires when it changed.
  void InternalSetReadyState(LONG state);
  // Asks the property sinks whether the property may change (TRUE when none refuses), and tells
  // them that it did.
  BOOL BoundPropertyRequestEdit(DISPID id);
  void BoundPropertyChanged(DISPID id);
  // The stock Text (caption) of the control, also its window text.
  void SetText(const char* text);
  const CString& InternalGetText() const { return text_; }

  void OnPaint() override;

 private:
  LONG refs_ = 1;
  ControlSite* site_ = nullptr;
  SinkList<EventSink> events_;
  SinkList<PropertyNotifySink> propertySinks_;
  LONG readyState_ = READYSTATE_COMPLETE;
  bool modified_ = false;
  bool uiActive_ = false;
  DWORD versionLoaded_ = 0;
  CString text_;
};

// How many control objects live in the process (a module may unload only at 0).
int LiveControlCount();
