#pragma once
// Answers the modal dialogs of a test by template: a scripted dialog's handler runs inside it
// (pressing its buttons) and answers the button to press last, or 0 when it ended the dialog;
// message boxes are recorded and answered with OK; any other dialog is recorded and cancelled.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/dialogs/dialog_templates.h"
#include "foundation/dialogs/message_box_dlg.h"
#include "platform/controls/control_styles.h"
#include "platform/dialogs/modal_hook.h"

class DialogScript {
 public:
  using Handler = std::function<int(CDialog&)>;

  DialogScript() {
    SetModalHook([this](const ModalRequest& request) -> int {
      if (auto* box = dynamic_cast<CMessageBoxDlg*>(request.dialog)) {
        boxes.push_back({box->title.str(), box->text.str()});
        return IDOK;
      }
      shown.push_back(request.templateId);
      auto handler = handlers.find(request.templateId);
      if (handler == handlers.end() || !request.dialog) return IDCANCEL;
      return handler->second(*request.dialog);
    });
  }
  ~DialogScript() { SetModalHook(nullptr); }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  void On(UINT templateId, Handler handler) { handlers[templateId] = std::move(handler); }

  // A click on the dialog's control.
  static void Press(CDialog& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                       reinterpret_cast<LPARAM>(item ? item->m_hWnd : nullptr));
  }
  // What a person's change of a control sends its dialog.
  static void Notify(CDialog& dialog, int id, WORD notification) {
    CWnd* item = dialog.GetDlgItem(id);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), notification),
                       reinterpret_cast<LPARAM>(item ? item->m_hWnd : nullptr));
  }
  static CString ItemText(CDialog& dialog, int id) {
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
  }

  struct Box {
    std::string title;
    std::string text;
  };
  std::vector<Box> boxes;
  std::vector<UINT> shown;  // the templates of the other dialogs, in order
  std::map<UINT, Handler> handlers;
};
