#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gdi/font.h"

// Where the device contexts get their text measures. The process uses one source at a time: the
// Qt-backed one by default, or one with fixed metrics that tests select so that every extent is
// the same on any machine.
class FontSource {
 public:
  virtual ~FontSource();
  virtual TEXTMETRIC GetMetrics(const LOGFONT& font) = 0;
  // The advance width of a UTF-8 text on one line.
  virtual int GetTextWidth(const LOGFONT& font, std::string_view text, bool rightToLeft) = 0;
  // The same advance in 64ths of a pixel (kAdvanceUnits), not rounded: cut at break opportunities,
  // the pieces' advances add up to the whole text's, and GetTextWidth is the whole advance
  // rounded (AdvanceToPixels). A source that measures in whole pixels answers its width.
  virtual std::int64_t GetTextAdvance(const LOGFONT& font, std::string_view text, bool rightToLeft) {
    return std::int64_t{GetTextWidth(font, text, rightToLeft)} * kAdvanceUnits;
  }
  // A source that places each character itself answers its advance (every character the same);
  // 0 lets the text be shaped and drawn as one run.
  virtual int GetFixedAdvance(const LOGFONT& font) { return 0; }
};

FontSource& GetFontSource();
// Makes the source process-wide; a null source restores the Qt-backed one.
void SetFontSource(std::shared_ptr<FontSource> source);
void ResetFontSource();
