#include "platform/variant.h"

#include "platform/c_locale.h"

long Variant::ToLong() const {
  if (auto* l = std::get_if<long>(&v_)) return *l;
  if (auto* d = std::get_if<double>(&v_)) return static_cast<long>(*d);
  if (auto* b = std::get_if<bool>(&v_)) return *b ? -1 : 0;
  if (auto* s = std::get_if<Bstr>(&v_)) return ParseIntC(s->ToUtf8());
  return 0;
}

bool Variant::ToBool() const { return ToLong() != 0; }

Bstr Variant::ToBstr() const {
  if (auto* l = std::get_if<long>(&v_)) return Bstr(FormatC("%ld", *l).c_str());
  if (auto* d = std::get_if<double>(&v_)) return Bstr(FormatC("%g", *d).c_str());
  if (auto* b = std::get_if<bool>(&v_)) return Bstr(*b ? "True" : "False");
  if (auto* s = std::get_if<Bstr>(&v_)) return *s;
  return Bstr();
}
