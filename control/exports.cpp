/*
 * Turns a host's plain C calls into calls on one control object. QnCreateEditor pairs the control
 * with a HostSite, through which the host's state flows back: QnShowEditor, QnMoveEditor and
 * QnSetAmbient store the widget, rectangle and ambient values there, and the control reads them
 * through the ControlSite overrides. Properties cross as texts or integers wrapped in Variants,
 * singly or through a temporary PropertyBag.
 */
#include "control/exports.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/com/class_factory.h"
#include "platform/com/control_site.h"

namespace {

COleObjectFactory controlFactory(CTarvoXEditorCtrl::kProgID,
                                 []() -> COleControl* { return new CTarvoXEditorCtrl(); });

// The host's side: its widget as the container window and the place it gave the editor.
class HostSite : public ControlSite {
 public:
  HWND container = nullptr;
  RECT place{0, 0, 100, 50};
  bool userMode = true;
  bool inPage = false;
  CString pageCookie;
  bool GetAmbientUserMode() override { return userMode; }
  bool GetHostPageCookie(CString& cookie) override {
    cookie = pageCookie;
    return inPage;
  }
  HWND GetContainerWindow() override { return container; }
  RECT GetControlRect() override { return place; }
};

}  // namespace

// Members are destroyed in reverse order, so the site goes before the control's reference;
// QnReleaseEditor therefore takes the site away from the control before the delete.
struct QnEditor {
  ComPtr<COleControl> control;
  HostSite site;
};

extern "C" {

QnEditor* QnCreateEditor(const char* progId) {
  COleObjectFactory* factory = COleObjectFactory::Find(progId);
  if (!factory) return nullptr;
  auto* editor = new QnEditor;
  editor->control = factory->CreateInstance();
  if (!editor->control) {
    delete editor;
    return nullptr;
  }
  // The control gets a pointer into this heap block, so the QnEditor must stay at its address
  // until SetClientSite(nullptr).
  editor->control->SetClientSite(&editor->site);
  return editor;
}

void QnReleaseEditor(QnEditor* editor) {
  if (!editor) return;
  editor->control->InPlaceDeactivate();
  editor->control->SetClientSite(nullptr);
  delete editor;
}

int QnCanUnloadNow(void) { return COleObjectFactory::CanUnloadNow() == S_OK ? 0 : 1; }

int QnLoadProperties(QnEditor* editor, const char* const* names, const char* const* values,
                     int count) {
  // A zero count may come with null lists; the control then loads from an empty bag.
  if (!editor || count < 0 || (count > 0 && (!names || !values))) return E_INVALIDARG;
  PropertyBag bag;
  for (int i = 0; i < count; ++i) {
    if (!names[i]) continue;
    bag.Write(names[i], Variant(values[i] ? values[i] : ""));
  }
  return editor->control->Load(bag);
}

int QnSaveProperties(QnEditor* editor, QnPropertyCallback callback, void* context) {
  if (!editor || !callback) return E_INVALIDARG;
  PropertyBag bag;
  // Save fills the whole bag first, so after a failure the callback has not run at all.
  const HRESULT hr = editor->control->Save(bag, FALSE);
  if (FAILED(hr)) return hr;
  for (const auto& [name, value] : bag.Items())
    callback(context, name.GetString(), value.ToBstr().ToUtf8().c_str());
  return S_OK;
}

int QnSetTextProperty(QnEditor* editor, const char* name, const char* value) {
  if (!editor || !name) return E_INVALIDARG;
  return editor->control->SetProperty(name, Variant(value ? value : ""));
}

int QnSetIntProperty(QnEditor* editor, const char* name, long value) {
  if (!editor || !name) return E_INVALIDARG;
  return editor->control->SetProperty(name, Variant(value));
}

char* QnGetTextProperty(QnEditor* editor, const char* name) {
  if (!editor || !name) return nullptr;
  Variant value;
  if (FAILED(editor->control->GetProperty(name, value))) return nullptr;
  const std::string text = value.ToBstr().ToUtf8();
  // malloc pairs with the free in QnFreeText; the extra byte holds the terminator, so "True" takes
  // 5. A failed allocation also answers null.
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void QnFreeText(char* text) { std::free(text); }

int QnShowEditor(QnEditor* editor, void* hostWidget, int x, int y, int width, int height) {
  if (!editor || !hostWidget) return E_INVALIDARG;
  editor->site.container = AttachHostWidget(static_cast<QWidget*>(hostWidget));
  // Edges, not sizes: x 10 and width 300 give left 10 and right 310. The site is filled in before
  // activation, when the control may ask for it.
  editor->site.place = RECT{x, y, x + width, y + height};
  return editor->control->OnActivateInPlace(TRUE, nullptr);
}

void QnMoveEditor(QnEditor* editor, int x, int y, int width, int height) {
  if (!editor) return;
  editor->site.place = RECT{x, y, x + width, y + height};
  editor->control->SetRectInContainer(editor->site.place);
}

void QnSetAmbient(QnEditor* editor, int userMode, const char* pageCookie) {
  if (!editor) return;
  editor->site.userMode = userMode != 0;
  // Null and empty differ: "" still means in a page, with an empty cookie.
  editor->site.inPage = pageCookie != nullptr;
  editor->site.pageCookie = pageCookie ? pageCookie : "";
}

unsigned QnAdviseEvents(QnEditor* editor, QnEventCallback callback, void* context) {
  if (!editor || !callback) return 0;
  return editor->control->AdviseEvents(
      [callback, context](DISPID id, const char* name, std::vector<Variant>& args) {
        // The texts are all in place before any pointer is taken, since a growing vector moves its
        // strings and could leave earlier pointers dangling.
        std::vector<std::string> texts;
        for (const Variant& arg : args) texts.push_back(arg.ToBstr().ToUtf8());
        std::vector<const char*> pointers;
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        callback(context, static_cast<int>(id), name, static_cast<int>(pointers.size()),
                 pointers.data());
      });
}

int QnUnadviseEvents(QnEditor* editor, unsigned cookie) {
  return editor && editor->control->UnadviseEvents(cookie) ? 0 : 1;
}

}  // extern "C"
