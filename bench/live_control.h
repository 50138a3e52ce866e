/*
 * The constructor gives the site its container window before the control sees the site, then loads
 * the page through a property bag and activates; the destructor deactivates before detaching the
 * site.
 */
#pragma once
// A live control of the benchmarks: in a host widget, its window made, its Value the page.
#include <QWidget>

#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/com/control_site.h"

struct LiveControl {
  class Site : public ControlSite {
   public:
    HWND container = nullptr;
    HWND GetContainerWindow() override { return container; }
    RECT GetControlRect() override { return RECT{0, 0, 800, 600}; }
  };
  QWidget host;
  Site site;
  // Declared last, so this reference is released before the site and host are destroyed.
  ComPtr<CTarvoXEditorCtrl> control = ComPtr<CTarvoXEditorCtrl>::Attach(new CTarvoXEditorCtrl);
  explicit LiveControl(const std::string& page) {
    host.resize(800, 600);
    site.container = AttachHostWidget(&host);
    control->SetClientSite(&site);
    PropertyBag bag;
    bag.Write("Value", Variant(page.c_str()));
    control->Load(bag);
    control->OnActivateInPlace(TRUE, nullptr);
  }
  ~LiveControl() {
    control->InPlaceDeactivate();
    control->SetClientSite(nullptr);
  }
};

