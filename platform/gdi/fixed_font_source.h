#pragma once
#include <cstddef>

#include "platform/gdi/font_source.h"

// Every character the same advance, every font the same ascent and descent, whatever the request:
// layout numbers become exact on any machine. A character is one UTF-8 sequence.
class FixedFontSource : public FontSource {
 public:
  explicit FixedFontSource(int advance = 8, int ascent = 12, int descent = 4);

  TEXTMETRIC GetMetrics(const LOGFONT& font) override;
  int GetTextWidth(const LOGFONT& font, std::string_view text, bool rightToLeft) override;
  int GetFixedAdvance(const LOGFONT& font) override { return advance_; }

 private:
  int advance_;
  int ascent_;
  int descent_;
};

// The end of the character starting at a byte position.
size_t NextCharacterEnd(std::string_view text, size_t position);
// The number of characters (UTF-8 sequences; a stray byte counts as one) in a text.
int CountCharacters(std::string_view text);
