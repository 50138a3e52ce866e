/*
 * Installs a modal hook for its lifetime that notes each dialog in the order shown and answers it
 * at once.
 */
#include "tests/support/shown_boxes.h"

#include "foundation/dialogs/dialog_templates.h"
#include "foundation/dialogs/message_box_dlg.h"
#include "platform/dialogs/modal_hook.h"

ShownBoxes::ShownBoxes(int answer, unsigned cancelTemplate) {
  // The hook holds this, so the object must stay in place and clear the hook when it goes.
  SetModalHook([this, answer, cancelTemplate](const ModalRequest& request) {
    Box box;
    box.templateId = request.templateId;
    box.title = request.caption;
    box.text = request.text;
    // The cast gives null for other dialogs, which keep the request's caption and text.
    if (auto* message = dynamic_cast<CMessageBoxDlg*>(request.dialog)) {
      box.title = message->title.str();
      box.text = message->text.str();
    }
    boxes_.push_back(box);
    return cancelTemplate && request.templateId == cancelTemplate ? IDCANCEL : answer;
  });
}

ShownBoxes::~ShownBoxes() { SetModalHook(nullptr); }

std::vector<ShownBoxes::Box> ShownBoxes::messages() const {
  std::vector<Box> out;
  for (const Box& b : boxes_)
    if (b.templateId == IDD_MESSAGE_BOX) out.push_back(b);
  return out;
}
