#include "platform/gdi/font_source.h"

#include "platform/gdi/qt_font_source.h"

namespace {

// Never destroyed: the Qt source's fonts must not outlive the application object at exit.
std::shared_ptr<FontSource>& CurrentSource() {
  static auto* source = new std::shared_ptr<FontSource>();
  return *source;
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
