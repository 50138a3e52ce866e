/*
 * Computes a text's advance by summing cached character advances, provided each pair of neighbours
 * is known to measure as its two parts. Characters and pairs are shaped on first need and
 * remembered, so the tables serve one face only. An empty result tells the caller to shape the
 * whole text itself.
 */
#include "platform/gdi/internal/ascii_advances.h"

#include <string>

std::int64_t AsciiAdvances::CharAdvance(int index, const Shape& shape) {
  std::int64_t& advance = chars_[static_cast<size_t>(index)];
  if (advance < 0) advance = shape(std::string(1, static_cast<char>(kFirst + index)));
  return advance;
}

bool AsciiAdvances::Additive(int before, int after, const Shape& shape) {
  // One row of 95 entries per first character: "fi" has indices 70 and 73, so its slot is 70 * 95
  // + 73 = 6723.
  Pair& pair = pairs_[static_cast<size_t>(before * kCount + after)];
  if (pair == kUnknown) {
    const char both[] = {static_cast<char>(kFirst + before), static_cast<char>(kFirst + after)};
    pair = shape(std::string_view(both, 2)) == CharAdvance(before, shape) + CharAdvance(after, shape)
               ? kAdditive
               : kJoined;
  }
  return pair == kAdditive;
}

std::optional<std::int64_t> AsciiAdvances::Advance(std::string_view text, const Shape& shape) {
  // Checked first, so that a text that is shaped whole costs no probes.
  for (char c : text) {
    // Without the unsigned cast, bytes from 0x80 up could turn negative where char is signed.
    const unsigned byte = static_cast<unsigned char>(c);
    if (byte < kFirst || byte >= kFirst + kCount) return std::nullopt;
  }
  std::int64_t sum = 0;
  // -1 means no character precedes, so the first one has no pair to check; an empty text sums to
  // 0.
  int before = -1;
  for (char c : text) {
    const int index = static_cast<unsigned char>(c) - kFirst;
    if (before >= 0 && !Additive(before, index, shape)) return std::nullopt;
    sum += CharAdvance(index, shape);
    before = index;
  }
  return sum;
}
