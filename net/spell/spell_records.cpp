/*
 * Picks dictionaries out of a list by their codes, ignoring ASCII case: several by a
 * comma-separated filter, or the first one that matches a single code.
 */
#include "net/spell/spell_records.h"

#include <algorithm>
#include <string>

#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

std::vector<SpellDictionary> FilterDictionaries(const std::vector<SpellDictionary>& dictionaries,
                                                const CString& filter) {
  std::vector<std::string> codes;
  std::string_view rest = filter.str();
  // " NL, ,en-US" gives "nl" and "en-us": pieces are trimmed and blank ones dropped. A filter of
  // nothing but commas and blanks therefore leaves no codes and lets every dictionary through.
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view code = TrimBlanks(rest.substr(0, comma));
    if (!code.empty()) codes.push_back(AsciiLower(code));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (codes.empty()) return dictionaries;
  std::vector<SpellDictionary> kept;
  for (const SpellDictionary& d : dictionaries)
    if (std::find(codes.begin(), codes.end(), AsciiLower(d.code.str())) != codes.end())
      kept.push_back(d);
  return kept;
}

int FindDictionary(const std::vector<SpellDictionary>& dictionaries, const CString& code) {
  for (size_t i = 0; i < dictionaries.size(); ++i)
    if (AsciiEqualsNoCase(dictionaries[i].code.str(), code.str())) return static_cast<int>(i);
  return -1;
}
