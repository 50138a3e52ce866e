/*
 * Allocates, measures and frees length-prefixed UTF-16 strings, and converts them to and from
 * UTF-8, partly through the Bstr value type. Every allocation here ends in SysAllocStringLen; the
 * length functions and SysFreeString step back from the text pointer to the count it wrote, so
 * they accept only the start of such a string, or null.
 */
#include "platform/bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/text_encoding.h"

namespace {

std::uint32_t* Header(BSTR text) { return reinterpret_cast<std::uint32_t*>(text) - 1; }

}  // namespace

BSTR SysAllocStringLen(const char16_t* text, UINT units) {
  // Count, units and terminator: 3 units take 4 + 4 * 2 = 12 bytes, and the count stored is 6.
  size_t bytes = sizeof(std::uint32_t) + (static_cast<size_t>(units) + 1) * sizeof(char16_t);
  auto* block = static_cast<std::uint32_t*>(std::malloc(bytes));
  if (!block) return nullptr;
  *block = units * sizeof(char16_t);
  auto* chars = reinterpret_cast<char16_t*>(block + 1);
  if (text)
    std::memcpy(chars, text, units * sizeof(char16_t));
  else
    std::memset(chars, 0, units * sizeof(char16_t));
  chars[units] = 0;
  return chars;
}

BSTR SysAllocString(const char16_t* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char16_t>::length(text)));
}

BSTR SysAllocStringUtf8(std::string_view utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

void SysFreeString(BSTR text) {
  if (text) std::free(Header(text));
}

UINT SysStringByteLen(BSTR text) { return text ? *Header(text) : 0; }

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(char16_t); }

Bstr::Bstr(const char* utf8) : s_(utf8 ? Utf8ToUtf16(utf8) : std::u16string()) {}

Bstr Bstr::FromBSTR(BSTR text) {
  // The length comes from the stored count, so zero units inside the text survive.
  return Bstr(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
}

std::string Bstr::ToUtf8() const { return Utf16ToUtf8(s_); }

BSTR Bstr::Copy() const { return SysAllocStringLen(s_.data(), static_cast<UINT>(s_.size())); }
