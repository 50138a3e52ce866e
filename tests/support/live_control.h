#pragma once
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "platform/com/control_site.h"
#include "platform/com/unknown.h"

// A control with its window inside a host widget, as a host makes it, and the events it fires.

class LiveControlSite : public ControlSite {
 public:
  bool userMode = true;
  bool inPage = false;
  HWND container = nullptr;
  RECT place{0, 0, 600, 300};
  bool GetAmbientUserMode() override { return userMode; }
  bool GetHostPageCookie(CString& out) override { return inPage; }
  HWND GetContainerWindow() override { return container; }
  RECT GetControlRect() override { return place; }
};

// One event as the host heard it: its name and its arguments as texts.
struct HeardEvent {
  std::string name;
  std::vector<std::string> args;
  bool operator==(const HeardEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HeardEvent& e) {
  out << e.name << "(";
  for (const std::string& a : e.args) out << "\"" << a << "\" ";
  return out << ")";
}

class LiveControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control is made after the reset: its constructor sets the process's temp folder.
    ProcessValues::Reset();
    control = ComPtr<CTarvoXEditorCtrl>::Attach(new CTarvoXEditorCtrl);
    host.resize(600, 300);
    site.container = AttachHostWidget(&host);
    control->SetClientSite(&site);
    control->AdviseEvents([this](DISPID id, const char* name, std::vector<Variant>& args) {
      if (id < 0) return;  // the ready state
      HeardEvent e{name, {}};
      for (const Variant& a : args) e.args.push_back(a.ToBstr().ToUtf8());
      heard.push_back(std::move(e));
      if (answer) answer(id, args);
    });
  }
  void TearDown() override {
    control->InPlaceDeactivate();
    control->SetClientSite(nullptr);
    ProcessValues::Reset();
  }
  // Loads the PARAM values, then makes the window.
  void Create(std::vector<std::pair<const char*, const char*>> params = {}) {
    PropertyBag bag;
    for (const auto& [name, value] : params) bag.Write(name, Variant(value));
    ASSERT_EQ(control->Load(bag), S_OK);
    ASSERT_EQ(control->OnActivateInPlace(TRUE, nullptr), S_OK);
    heard.clear();
  }
  std::string Text(const char* name) {
    Variant v;
    control->GetProperty(name, v);
    return v.ToBstr().ToUtf8();
  }
  // The buttons of the shown toolbar bands in order, each as "key:kind" ("|" between bands).
  std::string Buttons() {
    std::string out;
    for (const auto& band : control->activeBands) {
      if (band->kind != ToolbarBand::kToolbar) continue;
      if (!out.empty()) out += " |";
      for (const ToolbarButtonDef& b : band->buttons)
        out += b.kind == kKindSeparator ? " ," : " " + b.key.str() + ":" + std::to_string(b.kind);
    }
    return out;
  }
  ToolbarButtonDef* Button(const char* key) {
    for (const auto& band : control->activeBands)
      for (ToolbarButtonDef& b : band->buttons)
        if (b.key == key) return &b;
    return nullptr;
  }
  // A click on the button as its toolbar reports it: a check button toggles first.
  void Click(const char* key) {
    ToolbarButtonDef* b = Button(key);
    ASSERT_NE(b, nullptr) << key;
    for (const auto& band : control->activeBands)
      for (const ToolbarButtonDef& shown : band->buttons)
        if (&shown == b && b->toggle)
          band->toolbar->CheckButton(b->commandId, !band->toolbar->IsButtonChecked(b->commandId));
    control->SendMessage(WM_COMMAND, b->commandId, 0);
  }

  QWidget host;
  LiveControlSite site;
  ComPtr<CTarvoXEditorCtrl> control;
  std::vector<HeardEvent> heard;
  // Answers the by-reference arguments of an event, when set.
  std::function<void(DISPID, std::vector<Variant>&)> answer;
};
