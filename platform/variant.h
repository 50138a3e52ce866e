#pragma once
#include <string>
#include <variant>

#include "platform/bstr.h"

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
  long ToLong() const;
  bool ToBool() const;
  Bstr ToBstr() const;

 private:
  std::variant<std::monostate, long, double, bool, Bstr> v_;
};
