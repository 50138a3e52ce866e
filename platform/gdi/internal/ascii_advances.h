#pragma once
// Private to the platform layer's sources.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// The advances of one face for texts of printable ASCII, added up from the advances of their
// characters instead of shaping each text. That is exact only where shaping changes nothing
// between neighbours: kerning is off in every face, but a face may still join letters (the
// ligatures "fi", "ffl"). So each pair of neighbours met is shaped once as a pair; a text holding
// a pair that does not measure as its two characters, or any byte outside printable ASCII, gets
// no answer and is shaped whole. A ligature of more letters starts with such a pair in the faces
// that have one.
//
// Invariants: an advance of -1 and a pair of kUnknown are not measured yet; a measured advance is
// the face's shaped advance of that one character; a pair is kAdditive exactly when the face
// shapes those two characters as the sum of their advances.
class AsciiAdvances {
 public:
  // Shapes a short text with the face: its advance in 64ths of a pixel.
  using Shape = std::function<std::int64_t(std::string_view)>;

  // The advance of the text when it is printable ASCII with only additive pairs; the
  // characters and pairs met for the first time are shaped through `shape`.
  std::optional<std::int64_t> Advance(std::string_view text, const Shape& shape);

 private:
  static constexpr int kFirst = 0x20, kCount = 0x7F - 0x20;
  enum Pair : std::uint8_t { kUnknown, kAdditive, kJoined };

  std::int64_t CharAdvance(int index, const Shape& shape);
  bool Additive(int before, int after, const Shape& shape);

  std::array<std::int64_t, kCount> chars_ = MakeUnknown();
  std::array<Pair, kCount * kCount> pairs_{};

  static std::array<std::int64_t, kCount> MakeUnknown() {
    std::array<std::int64_t, kCount> unknown;
    unknown.fill(-1);
    return unknown;
  }
};
