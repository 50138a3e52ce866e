#include "platform/gdi/font_source.h"

#include "platform/gdi/fixed_font_source.h"
#include "platform/gdi/internal/qt_font.h"
#include "platform/gdi/qt_font_source.h"

namespace {

// Never destroyed: the Qt source's fonts must not outlive the application object at exit.
std::shared_ptr<FontSource>& CurrentSource() {
  static auto* source = new std::shared_ptr<FontSource>();
  return *source;
}

// Until a GUI application object exists Qt's fonts cannot be used: text is measured with fixed
// metrics rather than not at all.
FontSource& FallbackSource() {
  static auto* source = new FixedFontSource();
  return *source;
}

}  // namespace

FontSource::~FontSource() = default;

FontSource& GetFontSource() {
  auto& source = CurrentSource();
  if (!source) {
    if (!QtFontsAvailable()) return FallbackSource();
    source = std::make_shared<QtFontSource>();
  }
  return *source;
}

void SetFontSource(std::shared_ptr<FontSource> source) { CurrentSource() = std::move(source); }

void ResetFontSource() { CurrentSource().reset(); }
