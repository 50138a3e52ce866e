// CSS font families as the faces the document draws with.
#include <string>

#include "editing/document/document.h"
#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

namespace {
constexpr const char* kGenericFamilies[5] = {"serif", "sans-serif", "cursive", "fantasy",
                                             "monospace"};
constexpr const char* kFallbackFace = "Times New Roman";
}  // namespace

// 1 means family now names a face chosen for an entry. 0 means it was left alone after a partial
// match, or fell back. For "Foo, courier" with no face like Foo installed, the second entry gives
// "Courier New".
int DOCUMENT::MapFontFamily(CString& family) const {
  // The added comma ends the last name like the others.
  const std::string list = family.str() + ",";
  for (size_t start = 0, comma; (comma = list.find(',', start)) != std::string::npos;
       start = comma + 1) {
    CString item(list.substr(start, comma - start).c_str());
    item.Trim();
    std::string name = item.str();
    Unquote(name.data());
    // Unquoting in place cannot shorten the std::string, so the result is read again up to its
    // terminator.
    item = name.c_str();
    if (item.IsEmpty()) continue;
    const std::string& face = item.str();
    if (AsciiEqualsNoCase(face, "courier")) {
      family = "Courier New";
      return 1;
    }
    for (int i = 0; i < 5; ++i) {
      if (AsciiEqualsNoCase(face, kGenericFamilies[i])) {
        family = genericFonts[i];
        return 1;
      }
    }
    for (const CString& installed : installedFonts) {
      if (AsciiEqualsNoCase(installed.str(), face)) {
        family = item;
        return 1;
      }
    }
    if (AsciiEqualsNoCase(face, "times")) {
      family = kFallbackFace;
      return 1;
    }
    const std::string lower = AsciiLower(face);
    for (const CString& installed : installedFonts) {
      // Part of an installed name is enough: "Aria" stops at "Arial", and later entries are not
      // tried.
      if (AsciiLower(installed.str()).find(lower) != std::string::npos) return 0;
    }
  }
  family = kFallbackFace;
  return 0;
}
