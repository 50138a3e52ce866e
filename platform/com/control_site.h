#pragma once
#include "platform/cstring.h"
#include "platform/gdi/font.h"
#include "platform/gdi/geometry.h"
#include "platform/user/messages.h"

// The container's side of an embedded control, which the host implements: the ambient
// properties, the page the control sits in, and the window and place where the control's own
// window is made when it is activated in place. Every answer has the value a container that
// says nothing gives.
class ControlSite {
 public:
  virtual ~ControlSite() = default;

  // The ambient UserMode: false while the container is being designed (DISPID_AMBIENT_USERMODE).
  virtual bool GetAmbientUserMode() { return true; }
  // The ambient DisplayName (DISPID_AMBIENT_DISPLAYNAME).
  virtual CString GetAmbientDisplayName() { return CString(); }
  // The ambient Font (DISPID_AMBIENT_FONT); false when the container gives none.
  virtual bool GetAmbientFont(LOGFONT& font) { return false; }
  // True, with the page's cookie (empty when it has none), when the control sits in an HTML page.
  virtual bool GetHostPageCookie(CString& cookie) { return false; }
  // The container's window (the parent of the control window; null: none yet) and the control's
  // rectangle in its client coordinates.
  virtual HWND GetContainerWindow() { return nullptr; }
  virtual RECT GetControlRect() { return RECT{0, 0, 100, 50}; }
};
