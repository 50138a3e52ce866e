#include "editing/window/xhtml.h"

#include "platform/gdi/dc.h"

CXHTML::CXHTML() { document.owner = this; }

CXHTML::~CXHTML() = default;

CDC* CXHTML::GetDC() {
  if (!windowDC_) {
    auto dc = std::make_unique<CDC>();
    if (!dc->CreateCompatibleDC(nullptr)) return nullptr;
    windowDC_ = std::move(dc);
  }
  ++windowDCUsers_;
  return windowDC_.get();
}

void CXHTML::ReleaseDC(CDC* dc) {
  if (dc == windowDC_.get() && windowDCUsers_ > 0) --windowDCUsers_;
}
