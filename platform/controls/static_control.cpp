/*
 * Shows a text or a picture in a QLabel, which sits inside a scroll area when the style has
 * WS_VSCROLL. Alignment, wrapping and frame are fixed from the style at creation; later messages
 * change only the text or the picture. CStatic is a thin sender of those messages, and the
 * picture's pointer is kept on the label itself, so the window record needs no field for it.
 */
#include "platform/controls/static_control.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/internal/qt_handles.h"

namespace {

// The type is a number in the low bits, not a set of flags, so it is compared as a whole after
// masking.
DWORD TypeOf(DWORD style) { return style & SS_TYPEMASK; }
bool IsPicture(DWORD style) { return TypeOf(style) == SS_BITMAP || TypeOf(style) == SS_ICON; }

QLabel* LabelOf(QWidget* widget) {
  // The window's widget is either the label or the scroll area around it, depending on how
  // MakeStatic built it.
  if (auto* label = qobject_cast<QLabel*>(widget)) return label;
  if (auto* area = qobject_cast<QScrollArea*>(widget)) return qobject_cast<QLabel*>(area->widget());
  return nullptr;
}

Qt::Alignment AlignmentOf(DWORD style) {
  Qt::Alignment vertical = (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
  switch (TypeOf(style)) {
    case SS_CENTER: return Qt::AlignHCenter | vertical;
    case SS_RIGHT: return Qt::AlignRight | vertical;
    default: return Qt::AlignLeft | vertical;
  }
}

QWidget* MakeStatic(WindowRecord& record, QWidget* parent) {
  // Made without a parent, because only the style decides whether the window's parent or the
  // scroll area will own it.
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(AlignmentOf(record.style));
  label->setWordWrap(!IsPicture(record.style) && TypeOf(record.style) != SS_LEFTNOWORDWRAP);
  if (!IsPicture(record.style)) label->setText(ToQString(record.text));
  if (record.style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  if (!(record.style & WS_VSCROLL)) {
    label->setParent(parent);
    return label;
  }
  // A text that may not fit (taller than its place, or a word wider) scrolls instead of being cut.
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  // Lets the label follow the width of the visible area, so that its text wraps there; setWidget
  // then hands the label to the area.
  area->setWidgetResizable(true);
  area->setWidget(label);
  area->setFocusPolicy(Qt::NoFocus);
  return area;
}

// The picture a caller gave (STM_GETIMAGE answers it), kept on the label.
CBitmap* PictureOf(QLabel* label) {
  return static_cast<CBitmap*>(label->property("qn_picture").value<void*>());
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  WindowRecord* record = FindWindowRecord(window);
  QLabel* label = record ? LabelOf(record->widget) : nullptr;
  if (!label) return ControlDefault(window, message, wp, lp);
  switch (message) {
    case WM_SETTEXT: {
      LRESULT result = ControlDefault(window, message, wp, lp);
      // A picture static leaves its label alone, since setting a text would remove the picture.
      if (!IsPicture(record->style)) label->setText(ToQString(reinterpret_cast<const char*>(lp)));
      return result;
    }
    case STM_SETIMAGE: {
      auto* bitmap = reinterpret_cast<CBitmap*>(lp);
      // Read before the property is overwritten, as it is the answer. The label holds a bare
      // pointer and deletes neither bitmap; they stay the caller's.
      CBitmap* previous = PictureOf(label);
      label->setProperty("qn_picture", QVariant::fromValue<void*>(bitmap));
      // Without a usable picture the label is emptied and the window keeps its size.
      if (!bitmap || !bitmap->IsValid()) {
        label->clear();
        return reinterpret_cast<LRESULT>(previous);
      }
      QImage image = BitmapDataOf(*bitmap)->image;
      // The label gets its own pixmap, so drawing into the bitmap later does not show until it is
      // set again.
      label->setPixmap(QPixmap::fromImage(image));
      // A picture static takes the size of its picture, keeping its top-left corner.
      if (!(record->style & SS_CENTERIMAGE)) {
        RECT r;
        // GetWindowRect answers in screen coordinates, but a child is moved in its parent's: with
        // the parent's client area at 300, 200, a static at 310, 220 must be moved to 10, 20.
        GetWindowRect(window, &r);
        POINT at{r.left, r.top};
        if (record->parent) ScreenToClient(record->parent, &at);
        MoveWindow(window, at.x, at.y, image.width(), image.height(), TRUE);
      }
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(PictureOf(label));
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterStaticClass() {
  RegisterControlClass(WC_STATIC, StaticProc, MakeStatic, [] { return std::make_unique<CStatic>(); });
}

BOOL CStatic::Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class must be registered before a window of it can be made.
  InitCommonControls();
  return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

CBitmap* CStatic::SetBitmap(CBitmap* bitmap) {
  // Answers the pointer given before, or null the first time.
  return reinterpret_cast<CBitmap*>(
      ::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

CBitmap* CStatic::GetBitmap() const {
  return reinterpret_cast<CBitmap*>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP));
}
