#pragma once
#include <memory>

#include "platform/gdi/font_source.h"

// Measures with the installed fonts through Qt.
class QtFontSource : public FontSource {
 public:
  QtFontSource();
  ~QtFontSource() override;

  TEXTMETRIC GetMetrics(const LOGFONT& font) override;
  int GetTextWidth(const LOGFONT& font, std::string_view text, bool rightToLeft) override;

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};
