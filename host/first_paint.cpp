#include "host/first_paint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "host/host_window.h"

namespace {

// The editing view is the first large widget painted below the control window (which itself is
// the editor area's child): its paint ends the first screen.
class FirstPaintFilter : public QObject {
 public:
  FirstPaintFilter(HostWindow& window, const QElapsedTimer& sinceStart)
      : QObject(&window), window_(window), sinceStart_(sinceStart) {}

  bool eventFilter(QObject* target, QEvent* event) override {
    if (done_ || event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    QWidget* area = window_.editorArea();
    if (!widget || !widget->parentWidget() || widget->parentWidget() == area ||
        !area->isAncestorOf(widget) || widget->width() * widget->height() * 2 < area->width() * area->height())
      return false;
    done_ = true;
    // The rest of this paint pass goes first.
    QTimer::singleShot(0, &window_, [this] {
      std::printf("first paint: %.1f ms\n", sinceStart_.nsecsElapsed() / 1e6);
      std::fflush(stdout);
      window_.close();
    });
    return false;
  }

 private:
  HostWindow& window_;
  const QElapsedTimer& sinceStart_;
  bool done_ = false;
};

}  // namespace

void WatchFirstPaint(HostWindow& window, const QElapsedTimer& sinceStart) {
  qApp->installEventFilter(new FirstPaintFilter(window, sinceStart));
}
