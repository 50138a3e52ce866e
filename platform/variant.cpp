/*
 * Reads a Variant out as a type code, number, boolean or text by testing which alternative it
 * holds, with zero, false or an empty string for an empty one; ToBool builds on ToLong and so
 * follows its conversions.
 */
#include "platform/variant.h"

#include <cmath>
#include <limits>

#include "platform/c_locale.h"

namespace {

// Truncated; NaN gives 0 and values past the range of long its nearest end, since converting
// them as they are is undefined.
long DoubleToLong(double d) {
  if (std::isnan(d)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<long>::max());
  // With a 64-bit long the maximum rounds up to 2^63 as a double, which no longer fits, so
  // equality must be caught too.
  if (d >= kMax) return std::numeric_limits<long>::max();
  if (d <= static_cast<double>(std::numeric_limits<long>::min()))
    return std::numeric_limits<long>::min();
  return static_cast<long>(d);
}

}  // namespace

VARTYPE Variant::Type() const {
  // Indexed by the alternative held, so the order must match that of the types in v_.
  static constexpr VARTYPE kTypes[] = {VT_EMPTY, VT_I4, VT_R8, VT_BOOL, VT_BSTR};
  return kTypes[v_.index()];
}

long Variant::ToLong() const {
  if (auto* l = std::get_if<long>(&v_)) return *l;
  if (auto* d = std::get_if<double>(&v_)) return DoubleToLong(*d);
  // True is -1, the value of VARIANT_TRUE.
  if (auto* b = std::get_if<bool>(&v_)) return *b ? -1 : 0;
  if (auto* s = std::get_if<Bstr>(&v_)) return ParseIntC(s->ToUtf8());
  return 0;
}

bool Variant::ToBool() const { return ToLong() != 0; }

Bstr Variant::ToBstr() const {
  if (auto* l = std::get_if<long>(&v_)) return Bstr(FormatC("%ld", *l).c_str());
  // %g keeps six significant digits: 1234567.0 becomes "1.23457e+06".
  if (auto* d = std::get_if<double>(&v_)) return Bstr(FormatC("%g", *d).c_str());
  if (auto* b = std::get_if<bool>(&v_)) return Bstr(*b ? "True" : "False");
  if (auto* s = std::get_if<Bstr>(&v_)) return *s;
  return Bstr();
}
