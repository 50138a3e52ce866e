#pragma once
#include <string>
#include <string_view>

#include "platform/windows_types.h"

// The automation string: UTF-16 units with a 32-bit byte count stored just before the first
// unit, and a terminating zero unit. A null BSTR is an empty string.
using BSTR = char16_t*;

BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, UINT units);  // text may be null: zero-filled
BSTR SysAllocStringUtf8(std::string_view utf8);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);      // UTF-16 units
UINT SysStringByteLen(BSTR text);  // bytes

// The reference-counted wrapper the helpers take ("the BSTR wrapper"), as a value type. Its
// length and positions count UTF-16 units.
class Bstr {
 public:
  Bstr() = default;
  Bstr(const char* utf8);  // NOLINT: implicit like the original
  Bstr(std::u16string text) : s_(std::move(text)) {}  // NOLINT
  static Bstr FromBSTR(BSTR text);

  int length() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  const std::u16string& wide() const { return s_; }
  std::u16string& wide() { return s_; }
  std::string ToUtf8() const;
  BSTR Copy() const;  // a new BSTR; the caller frees it

  friend bool operator==(const Bstr& a, const Bstr& b) { return a.s_ == b.s_; }
  friend bool operator!=(const Bstr& a, const Bstr& b) { return a.s_ != b.s_; }

 private:
  std::u16string s_;
};
