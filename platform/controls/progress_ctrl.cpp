/*
 * Shows a range and a position on a QProgressBar and answers the PBM_ messages. ProgressProc reads
 * the bar's numbers from a property of the widget, changes them and stores them through Apply,
 * which also clamps the position and updates the picture. CProgressCtrl holds none of these
 * numbers: its methods send messages, so callers of the class and senders of raw messages work on
 * one state. The window class must be registered before a bar is created, which is why Create
 * starts with InitCommonControls.
 */
#include "platform/controls/progress_ctrl.h"

#include <QProgressBar>
#include <algorithm>

#include "platform/controls/common_controls.h"
#include "platform/controls/internal/control_support.h"

namespace {

// The bar's values as its callers set them; the widget only shows them.
struct BarState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
};

// Reads the list by place, so its order (low, high, position, step) must match the one Apply
// writes. Without the property the bar has the default range, position and step.
BarState StateOf(QProgressBar* bar) {
  QVariant v = bar->property("qn_state");
  return v.isValid() ? BarState{v.toList()[0].toInt(), v.toList()[1].toInt(), v.toList()[2].toInt(),
                                v.toList()[3].toInt()}
                     : BarState{};
}

// An inverted range collapses onto low, because std::clamp needs ordered bounds: low 10, high 5,
// position 7 gives position 10 and a widget range of 10 to 11.
void Apply(QProgressBar* bar, BarState s) {
  s.pos = std::clamp(s.pos, s.low, std::max(s.low, s.high));
  bar->setProperty("qn_state", QVariantList{s.low, s.high, s.pos, s.step});
  // Qt shows an empty range as "busy": the widget keeps one value more, never reached.
  bar->setRange(s.low, s.high > s.low ? s.high : s.low + 1);
  bar->setValue(s.pos);
}

int Move(QProgressBar* bar, int pos) {
  BarState s = StateOf(bar);
  int previous = s.pos;
  s.pos = pos;
  Apply(bar, s);
  return previous;
}

// Answers the old limits packed into 16 bits each, so larger ones lose their upper bits. Apply
// pulls the position into the new range: 80 becomes 50 when 0 to 100 shrinks to 0 to 50.
LRESULT SetRange(QProgressBar* bar, int low, int high) {
  BarState s = StateOf(bar);
  LRESULT previous = MAKELPARAM(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
  s.low = low;
  s.high = high;
  Apply(bar, s);
  return previous;
}

QWidget* MakeProgress(WindowRecord& record, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setTextVisible(false);
  bar->setOrientation((record.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  bar->setFocusPolicy(Qt::NoFocus);
  Apply(bar, BarState{});
  return bar;
}

LRESULT ProgressProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  auto* bar = ControlWidget<QProgressBar>(window);
  if (!bar) return ControlDefault(window, message, wp, lp);
  switch (message) {
    case PBM_SETRANGE:
      // The SHORT casts bring back the sign of each half: a low word of 0xFFF6 is -10.
      return SetRange(bar, static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp)));
    case PBM_SETRANGE32:
      return SetRange(bar, static_cast<int>(wp), static_cast<int>(lp));
    case PBM_GETRANGE:
      return wp ? StateOf(bar).low : StateOf(bar).high;
    case PBM_SETPOS:
      return Move(bar, static_cast<int>(wp));
    case PBM_GETPOS:
      return StateOf(bar).pos;
    case PBM_DELTAPOS:
      return Move(bar, StateOf(bar).pos + static_cast<int>(wp));
    case PBM_SETSTEP: {
      BarState s = StateOf(bar);
      int previous = s.step;
      s.step = static_cast<int>(wp);
      Apply(bar, s);
      return previous;
    }
    case PBM_STEPIT: {
      // Stepping past the end wraps to the start, as the system's bar does.
      BarState s = StateOf(bar);
      // With range 0 to 100 and step 10, position 95 gives 105 and wraps to 5, while 90 gives
      // exactly 100 and stays there. A negative step does not wrap; Apply stops it at low.
      int next = s.pos + s.step;
      if (next > s.high) next = s.low + (next - s.high);
      return Move(bar, next);
    }
    default:
      return ControlDefault(window, message, wp, lp);
  }
}

}  // namespace

void RegisterProgressClass() {
  RegisterControlClass(PROGRESS_CLASS, ProgressProc, MakeProgress,
                       [] { return std::make_unique<CProgressCtrl>(); });
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(PROGRESS_CLASS, "", style, rect, parent, id);
}

void CProgressCtrl::SetRange(short low, short high) {
  ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)));
}
void CProgressCtrl::SetRange32(int low, int high) {
  ::SendMessage(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(low), high);
}
void CProgressCtrl::GetRange(int& low, int& high) const {
  // One message for each limit, as the two full ints would not fit the packed form that setting a
  // range answers with.
  low = static_cast<int>(::SendMessage(m_hWnd, PBM_GETRANGE, TRUE));
  high = static_cast<int>(::SendMessage(m_hWnd, PBM_GETRANGE, FALSE));
}
int CProgressCtrl::SetPos(int pos) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(pos)));
}
int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS)); }
int CProgressCtrl::OffsetPos(int delta) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_DELTAPOS, static_cast<WPARAM>(delta)));
}
int CProgressCtrl::SetStep(int step) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(step)));
}
int CProgressCtrl::StepIt() { return static_cast<int>(::SendMessage(m_hWnd, PBM_STEPIT)); }
