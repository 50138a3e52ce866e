/*
 * Formats and parses numbers under one cached "C" locale. Formatting switches the calling thread's
 * locale around vsnprintf, while parsing passes the locale straight to strtod_l and strtol_l.
 */
#include "platform/c_locale.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Switches the calling thread to the "C" locale for its lifetime.
class ScopedCLocale {
 public:
  // uselocale returns the locale it replaces, which the destructor puts back on every return path.
  ScopedCLocale() : old_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(old_); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t old_;
};

}  // namespace

std::string FormatCV(const char* format, va_list args) {
  if (!format) return {};
  ScopedCLocale c;
  va_list measure;
  // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
  // second pass.
  va_copy(measure, args);
  int n = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // Covers a formatting error as well as an empty result.
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

std::string FormatC(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatCV(format, args);
  va_end(args);
  return out;
}

double ParseDoubleC(std::string_view text, size_t* consumed) {
  std::string copy(text);  // strtod needs a terminator
  char* end = nullptr;
  double value = strtod_l(copy.c_str(), &end, CLocale());
  if (consumed) *consumed = static_cast<size_t>(end - copy.c_str());
  return value;
}

int ParseIntC(std::string_view text, size_t* consumed) {
  std::string copy(text);
  char* end = nullptr;
  errno = 0;
  long value = strtol_l(copy.c_str(), &end, 10, CLocale());
  if (consumed) *consumed = static_cast<size_t>(end - copy.c_str());
  // Where long has 64 bits, "3000000000" parses in full and is cut to INT_MAX here.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
