#pragma once
#include "platform/dialogs/dialog_template.h"

// The templates of the shared dialogs, and the ids of their controls.

// 281: the message box.
constexpr UINT IDD_MESSAGE_BOX = 281;
constexpr UINT IDC_MESSAGE_TEXT = 207;
constexpr UINT IDC_MESSAGE_BUTTON1 = 202;
constexpr UINT IDC_MESSAGE_BUTTON2 = 203;
const DialogTemplate& MessageBoxTemplate();

// 250: the tool tip of the editing view.
constexpr UINT IDD_TOOLTIP = 250;
const DialogTemplate& TooltipTemplate();

// 340: the busy dialog of a pending request; its pictures are bitmaps 341 and 342.
constexpr UINT IDD_BUSY = 340;
constexpr UINT IDC_BUSY_BLOCK = 296;
constexpr UINT IDC_BUSY_TRACK = 297;
constexpr UINT IDB_BUSY_TRACK = 341;
constexpr UINT IDB_BUSY_BLOCK = 342;
const DialogTemplate& BusyTemplate();

// 258: upload progress.
constexpr UINT IDD_UPLOAD_PROGRESS = 258;
constexpr UINT IDC_UPLOAD_TITLE = 208;
constexpr UINT IDC_UPLOAD_BAR = 240;
constexpr UINT IDC_UPLOAD_STATUS = 207;
const DialogTemplate& UploadProgressTemplate();

// 276: About, with the component's icon 1.
constexpr UINT IDD_ABOUT = 276;
constexpr UINT IDI_COMPONENT = 1;
const DialogTemplate& AboutTemplate();
