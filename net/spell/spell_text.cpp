/*
 * Steps through UTF-8 text by code point, so that the service's offsets can be matched to bytes;
 * FoldedForRun alone works byte by byte.
 */
#include "net/spell/spell_text.h"

#include "platform/text_encoding.h"

namespace {

// Moves on by at least one byte, so the loops below end on malformed text too.
size_t NextCodePoint(std::string_view text, size_t at) {
  const int length = Utf8SequenceLength(text.substr(at));
  return at + (length > 0 ? static_cast<size_t>(length) : 1);
}

}  // namespace

long long CountCodePoints(std::string_view text) {
  long long count = 0;
  for (size_t at = 0; at < text.size(); at = NextCodePoint(text, at)) ++count;
  return count;
}

// In "aéb", index 2 is byte 3, index 3 is the size, 4, and index 4 gives npos.
size_t BytePositionOf(std::string_view text, long long index) {
  if (index < 0) return std::string_view::npos;
  size_t at = 0;
  for (; index > 0 && at < text.size(); --index) at = NextCodePoint(text, at);
  return index > 0 ? std::string_view::npos : at;
}

void BlankOutside(std::string& text, long long first, long long last) {
  std::string out;
  out.reserve(text.size());
  long long index = 0;
  for (size_t at = 0; at < text.size(); ++index) {
    const size_t next = NextCodePoint(text, at);
    // A three-byte character outside the range shrinks to one blank, so byte positions change
    // while code point offsets hold.
    if (index >= first && index < last)
      out.append(text, at, next - at);
    else
      out += ' ';
    at = next;
  }
  text = std::move(out);
}

std::string FoldedForRun(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!blank) out += ' ';
      blank = true;
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      out += c;
      blank = false;
    }
  }
  return out;
}
