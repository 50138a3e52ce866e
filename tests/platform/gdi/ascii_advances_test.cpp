#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/internal/ascii_advances.h"

namespace {

// A face where every character is 10 wide and "fi" joins into one glyph 12 wide.
struct JoiningFace {
  int calls = 0;
  std::int64_t operator()(std::string_view text) {
    ++calls;
    std::int64_t advance = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const bool joins = text.compare(i, 2, "fi") == 0;
      advance += joins ? 12 : 10;
      if (joins) ++i;
    }
    return advance;
  }
};

}  // namespace

TEST(AsciiAdvances, AddsUpOnlyWhatShapesAsItsCharacters) {
  JoiningFace face;
  const AsciiAdvances::Shape shape = [&face](std::string_view text) { return face(text); };
  AsciiAdvances advances;
  EXPECT_EQ(advances.Advance("if f", shape), 40);
  const int probes = face.calls;  // "i", "f", " " and the pairs "if", "f ", " f"
  EXPECT_EQ(advances.Advance("if f f", shape), 60);
  EXPECT_EQ(face.calls, probes);  // nothing new met: nothing shaped
  // A joined pair, a byte outside printable ASCII or a control character: no answer.
  for (std::string_view whole : {"fit", "caf\xC3\xA9", "a\tb", "\x7F"})
    EXPECT_FALSE(advances.Advance(whole, shape).has_value()) << whole;
  EXPECT_EQ(advances.Advance("", shape), 0);
}
