#pragma once
// Private to the platform layer's sources: the widget of a window the layer draws itself (a plain
// window, a dialog). Its events become the window's messages.
#include <QDialog>
#include <QWidget>

#include "platform/user/internal/window_input.h"

template <class QtBase>
class WindowWidget : public QtBase {
 public:
  WindowWidget(HWND window, QWidget* parent, Qt::WindowFlags flags, bool translateKeys)
      : QtBase(parent, flags), window_(window), translateKeys_(translateKeys) {
    this->setMouseTracking(true);
    this->setAttribute(Qt::WA_OpaquePaintEvent);
    this->setAutoFillBackground(false);
    this->setFocusPolicy(Qt::NoFocus);
  }

  HWND Window() const { return window_; }

 protected:
  bool event(QEvent* event) override {
    if (DeliverWindowEvent(window_, this, event, translateKeys_)) return true;
    return QtBase::event(event);
  }

 private:
  HWND window_;
  bool translateKeys_;
};

using PlainWindowWidget = WindowWidget<QWidget>;

// The flags of a top-level window's widget for its styles.
Qt::WindowFlags TopLevelWindowFlags(DWORD style, DWORD exStyle, bool owned);
