#pragma once
#include <string>
#include <variant>

#include "platform/bstr.h"

// The automation value's type codes, with their Windows values.
using VARTYPE = unsigned short;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_LPSTR = 30;  // an 8-bit text; a Variant never holds one

using VARIANT_BOOL = short;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The automation value: empty, a 32-bit integer, a double, a boolean or a string. Converting a
// value to text gives its decimal form ("C" locale) or the string itself.
class Variant {
 public:
  Variant() = default;
  Variant(int value) : v_(static_cast<long>(value)) {}     // NOLINT
  Variant(long value) : v_(value) {}                       // NOLINT
  Variant(double value) : v_(value) {}                     // NOLINT
  Variant(bool value) : v_(value) {}                       // NOLINT
  Variant(const char* utf8) : v_(Bstr(utf8)) {}            // NOLINT
  Variant(Bstr value) : v_(std::move(value)) {}            // NOLINT

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
  bool IsString() const { return std::holds_alternative<Bstr>(v_); }
  // VT_EMPTY, VT_I4, VT_R8, VT_BOOL or VT_BSTR.
  VARTYPE Type() const;
  long ToLong() const;
  bool ToBool() const;
  Bstr ToBstr() const;

  friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, long, double, bool, Bstr> v_;
};
