#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi/font_source.h"

// Measures with the installed fonts through Qt.
class QtFontSource : public FontSource {
 public:
  QtFontSource();
  ~QtFontSource() override;

  TEXTMETRIC GetMetrics(const LOGFONT& font) override;
  int GetTextWidth(const LOGFONT& font, std::string_view text, bool rightToLeft) override;
  std::int64_t GetTextAdvance(const LOGFONT& font, std::string_view text, bool rightToLeft) override;
  // How many texts were shaped so far: asked again while kept, a text is not shaped again.
  size_t ShapedCount() const;

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};
