// CSS font families as the faces the document draws with.
#include <gtest/gtest.h>

#include "tests/support/test_document.h"

TEST(MapFontFamily, TheFirstItemThatDecidesGivesTheFace) {
  TestDocument test;
  DOCUMENT& d = test.window.document;
  d.installedFonts = {"DejaVu Sans", "Liberation Serif", "\xE5\xAE\x8B\xE4\xBD\x93"};
  d.genericFonts[0] = "Liberation Serif";
  d.genericFonts[4] = "DejaVu Sans Mono";
  struct Case {
    const char* family;
    const char* face;
    int mapped;
  } cases[] = {
      {"'courier', serif", "Courier New", 1},
      {"serif", "Liberation Serif", 1},
      {" \"MONOSPACE\" ", "DejaVu Sans Mono", 1},
      {"Nothing Here, dejavu sans", "dejavu sans", 1},  // an installed name, any case
      {"\xE5\xAE\x8B\xE4\xBD\x93", "\xE5\xAE\x8B\xE4\xBD\x93", 1},  // a CJK face name
      {"times", "Times New Roman", 1},
      {"DejaVu, Liberation Serif", "DejaVu, Liberation Serif", 0},  // part of an installed name
      {"Nothing, Else", "Times New Roman", 0},
      {"", "Times New Roman", 0},
  };
  for (const Case& c : cases) {
    CString family = c.family;
    EXPECT_EQ(d.MapFontFamily(family), c.mapped) << c.family;
    EXPECT_EQ(family, c.face) << c.family;
  }
}
