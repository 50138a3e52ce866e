#include "platform/gdi/font_source.h"

#include "platform/gdi/qt_font_source.h"

namespace {

std::shared_ptr<FontSource>& CurrentSource() {
  static std::shared_ptr<FontSource> source;
  return source;
}

}  // namespace

FontSource::~FontSource() = default;

FontSource& GetFontSource() {
  auto& source = CurrentSource();
  if (!source) source = std::make_shared<QtFontSource>();
  return *source;
}

void SetFontSource(std::shared_ptr<FontSource> source) { CurrentSource() = std::move(source); }

void ResetFontSource() { CurrentSource().reset(); }
