/*
 * Copies C strings into new arrays, and cuts, trims and replaces text in the BSTR wrapper through
 * the string that wide() gives. A character outside the basic plane counts as two units.
 */
#include "foundation/bstr_helpers.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

char* StrDup(const char* text) {
  if (!text) return nullptr;
  size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

char16_t* ToWide(const char* text) {
  if (!text) return nullptr;
  std::u16string wide = Utf8ToUtf16(text);
  auto* copy = new char16_t[wide.size() + 1];
  std::char_traits<char16_t>::copy(copy, wide.data(), wide.size());
  copy[wide.size()] = 0;
  return copy;
}

void BstrTrim(Bstr& text, int side) {
  std::u16string& s = text.wide();
  // Text made only of spaces ends up empty on either side: find_first_not_of gives npos, which
  // erases everything, and find_last_not_of gives npos, which wraps to 0 when 1 is added.
  if (side == 1)
    s.erase(0, s.find_first_not_of(u' '));
  else
    s.erase(s.find_last_not_of(u' ') + 1);
}

void BstrDropLeft(Bstr& text, int n) {
  if (n <= 0) return;
  std::u16string& s = text.wide();
  s.erase(0, static_cast<size_t>(n));
}

void BstrDropRight(Bstr& text, int n) {
  if (n <= 0) return;
  std::u16string& s = text.wide();
  // With 5 units and n = 2, erasing starts at 3. Once n reaches the size it starts at 0, as the
  // unsigned subtraction would wrap for a larger n.
  s.erase(s.size() > static_cast<size_t>(n) ? s.size() - static_cast<size_t>(n) : 0);
}

void BstrLeft(const Bstr& text, int n, Bstr& out) {
  if (n <= 0) {
    out = Bstr();
    return;
  }
  out = Bstr(text.wide().substr(0, static_cast<size_t>(n)));
}

void BstrRight(const Bstr& text, int n, Bstr& out) {
  if (n <= 0) {
    out = Bstr();
    return;
  }
  const std::u16string& s = text.wide();
  size_t count = static_cast<size_t>(n);
  out = Bstr(s.size() > count ? s.substr(s.size() - count) : s);
}

void BstrReplaceAll(Bstr& text, const char16_t* search, const char16_t* replacement) {
  if (!search || !replacement || !*search) return;
  std::u16string_view from(search);
  std::u16string_view to(replacement);
  if (from == to) return;
  const std::u16string& in = text.wide();
  std::u16string out;
  size_t pos = 0;
  for (int round = 0; round < 10000; ++round) {
    size_t hit = in.find(from, pos);
    if (hit == std::u16string::npos) break;
    out.append(in, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  // What follows the last replaced hit is kept as it stands; with no hit that is the whole text.
  out.append(in, pos);
  text.wide() = std::move(out);
}
