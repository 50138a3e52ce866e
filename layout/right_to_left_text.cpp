#include "layout/right_to_left_text.h"

#include "platform/text_encoding.h"

bool IsRightToLeftCodePoint(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) ||    // Hebrew to Arabic Extended-A
         (c >= 0xFB1D && c <= 0xFDFF) ||    // Hebrew and Arabic presentation forms
         (c >= 0xFE70 && c <= 0xFEFE) ||    // Arabic presentation forms B (not U+FEFF)
         (c >= 0x10800 && c <= 0x10FFF) ||  // Cypriot to the Arabic extensions
         (c >= 0x1E800 && c <= 0x1EFFF);    // Mende Kikakui, Adlam, Arabic mathematics
}

bool HasRightToLeftChars(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = Utf8SequenceLength(text.substr(i));
    if (length < 2) {
      ++i;
      continue;
    }
    char32_t c = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (IsRightToLeftCodePoint(c)) return true;
    i += static_cast<size_t>(length);
  }
  return false;
}
