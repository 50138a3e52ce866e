#pragma once
#include "control/tarvo_xeditor_ctrl.h"

// Fuzzed pages name pictures and style sheets at any address: every fetch of the control goes
// to a proxy on a closed loopback port, so nothing leaves the machine.
inline void KeepOffline(CTarvoXEditorCtrl& control) {
  control.EnableProxy = TRUE;
  control.Proxy = "127.0.0.1";
  control.ProxyPort = 1;
  control.ReadSystemProxySettings();
}
