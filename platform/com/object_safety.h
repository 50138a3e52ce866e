#pragma once
#include "platform/com/unknown.h"

// The safety interface a script host asks a control for before it scripts or initialises it.
// No host of this layer asks (there is no script host in the process), so a control's answers
// change nothing here; the interface is declared so that a control can keep its answers.
constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
constexpr DWORD INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;

class IObjectSafety : public IUnknown {
 public:
  virtual HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) = 0;
  virtual HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) = 0;

 protected:
  ~IObjectSafety() = default;
};

extern const IID IID_IObjectSafety;
