#pragma once
// A control as a host makes it: a container widget, a site in user mode, PARAM values loaded,
// then the control window made in place. Torn down with the test.
#include <QWidget>
#include <utility>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/com/property_bag.h"

class HostSite : public ControlSite {
 public:
  bool userMode = true;
  bool inPage = false;
  CString cookie;
  HWND container = nullptr;
  RECT place{0, 0, 400, 300};
  bool GetAmbientUserMode() override { return userMode; }
  bool GetHostPageCookie(CString& out) override {
    out = cookie;
    return inPage;
  }
  HWND GetContainerWindow() override { return container; }
  RECT GetControlRect() override { return place; }
};

class LiveControl {
 public:
  LiveControl() {
    host.resize(400, 300);
    site.container = AttachHostWidget(&host);
    control->SetClientSite(&site);
  }
  ~LiveControl() {
    control->InPlaceDeactivate();
    control->SetClientSite(nullptr);
  }
  // Loads the PARAM values, then makes the window; false when either failed.
  bool Create(const std::vector<std::pair<const char*, const char*>>& params = {}) {
    PropertyBag bag;
    for (const auto& [name, value] : params) bag.Write(name, Variant(value));
    return control->Load(bag) == S_OK && control->OnActivateInPlace(TRUE, nullptr) == S_OK;
  }
  CTarvoXEditorCtrl* operator->() const { return control.get(); }

  QWidget host;
  HostSite site;
  ComPtr<CTarvoXEditorCtrl> control = ComPtr<CTarvoXEditorCtrl>::Attach(new CTarvoXEditorCtrl);
};
