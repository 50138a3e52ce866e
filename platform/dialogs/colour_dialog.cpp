/*
 * Asks for a colour, first through the modal hook and, if that does not answer, through Qt's
 * colour dialog. Both paths write rgbResult only on acceptance, so a cancelled choice keeps the
 * caller's value.
 */
#include "platform/dialogs/colour_dialog.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QThread>

#include "platform/user/messages.h"
#include "platform/dialogs/modal_hook.h"
#include "platform/user/internal/window_record.h"

BOOL ChooseColor(CHOOSECOLOR& choice) {
  COLORREF colour = (choice.Flags & CC_RGBINIT) ? choice.rgbResult : 0;
  ModalRequest request;
  request.kind = "colour dialog";
  request.owner = choice.hwndOwner;
  request.flags = choice.Flags;
  request.colour = &colour;
  int answer = 0;
  // The hook comes before the application and thread checks, so it can answer without a
  // QApplication.
  if (AskModalHook(request, &answer)) {
    if (answer != IDOK) return FALSE;
    choice.rgbResult = colour & 0xFFFFFF;
    return TRUE;
  }
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) return FALSE;
  WindowRecord* ownerRecord = FindWindowRecord(choice.hwndOwner);
  QWidget* parent = ownerRecord && ownerRecord->widget ? ownerRecord->widget->window() : nullptr;
  // Red is the low byte of a COLORREF: 0x00FF8000 unpacks to red 0, green 128, blue 255.
  const QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  const QColor chosen = QColorDialog::getColor(initial, parent);
  if (!chosen.isValid()) return FALSE;
  choice.rgbResult = static_cast<COLORREF>(chosen.red()) |
                     (static_cast<COLORREF>(chosen.green()) << 8) |
                     (static_cast<COLORREF>(chosen.blue()) << 16);
  return TRUE;
}
