/*
 * Implements a byte string over one std::string, s_. Signed positions and counts pass a range
 * check or Clamp before they reach std::string, and search results leave through ToIndex, so a
 * miss reads as -1. The trimming overloads funnel into the two that take a character set. Raw
 * writing takes two steps: GetBuffer or GetBufferSetLength hands out the storage, then
 * ReleaseBuffer settles the length.
 */
#include "platform/cstring.h"

#include <algorithm>
#include <cstring>

#include "platform/c_locale.h"
#include "platform/text_encoding.h"

namespace {

const char kWhitespace[] = " \t\r\n\v\f";

// Keeps substr and insert from throwing std::out_of_range: with size 5, -2 gives 0 and 9 gives 5.
size_t Clamp(int value, size_t size) {
  if (value < 0) return 0;
  return std::min(static_cast<size_t>(value), size);
}

int ToIndex(size_t pos) { return pos == std::string::npos ? -1 : static_cast<int>(pos); }

}  // namespace

CString::CString(const char* text, int count) {
  // The count is an upper bound: strnlen stops at an earlier NUL, so the text needs no terminator
  // within count bytes.
  if (text && count > 0) s_.assign(text, strnlen(text, static_cast<size_t>(count)));
}

CString::CString(char c, int repeat) : s_(repeat > 0 ? static_cast<size_t>(repeat) : 0, c) {}

char CString::GetAt(int index) const {
  return (index >= 0 && static_cast<size_t>(index) < s_.size()) ? s_[index] : '\0';
}

void CString::SetAt(int index, char c) {
  if (index >= 0 && static_cast<size_t>(index) < s_.size()) s_[index] = c;
}

CString& CString::operator=(const char* text) {
  s_ = text ? text : "";
  return *this;
}

CString& CString::Append(const char* text, int count) {
  // Unlike the counted constructor, this copies exactly count bytes, NULs included, so the caller
  // must have that many readable.
  if (text && count > 0) s_.append(text, static_cast<size_t>(count));
  return *this;
}

int CString::Compare(const char* text) const { return std::strcmp(s_.c_str(), text ? text : ""); }

int CString::CompareNoCase(const char* text) const {
  // As strcmp of the two folded to lower case, a NUL ending either, without copying them.
  const char* own = s_.c_str();
  if (!text) text = "";
  for (;; ++own, ++text) {
    // Going through unsigned char orders bytes from 0x80 up after ASCII, as strcmp does.
    const int a = static_cast<unsigned char>(AsciiToLower(*own));
    const int b = static_cast<unsigned char>(AsciiToLower(*text));
    if (a != b || a == 0) return a - b;
  }
}

int CString::CompareNoCaseText(const char* text) const {
  return Utf8CompareNoCase(s_, text ? text : "");
}

CString CString::Mid(int first) const { return CString(s_.substr(Clamp(first, s_.size()))); }

CString CString::Mid(int first, int count) const {
  size_t start = Clamp(first, s_.size());
  // Because start never exceeds the size, the subtraction cannot wrap: Mid(2, 10) of "hello"
  // clamps the count to 3 and gives "llo".
  return CString(s_.substr(start, Clamp(count, s_.size() - start)));
}

CString CString::Left(int count) const { return CString(s_.substr(0, Clamp(count, s_.size()))); }

CString CString::Right(int count) const {
  size_t n = Clamp(count, s_.size());
  return CString(s_.substr(s_.size() - n));
}

CString CString::SpanIncluding(const char* chars) const {
  // When every byte is in the set, n is npos and substr returns the whole text; a null set matches
  // nothing and gives an empty result.
  size_t n = s_.find_first_not_of(chars ? chars : "");
  return CString(s_.substr(0, n));
}

CString CString::SpanExcluding(const char* chars) const {
  size_t n = s_.find_first_of(chars ? chars : "");
  return CString(s_.substr(0, n));
}

CString& CString::MakeUpper() {
  for (char& c : s_) c = AsciiToUpper(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : s_) c = AsciiToLower(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

int CString::Replace(char from, char to) {
  int count = 0;
  for (char& c : s_)
    if (c == from) {
      c = to;
      ++count;
    }
  return count;
}

int CString::Replace(const char* from, const char* to) {
  // An empty search text would match at pos without advancing it, and the loop below would never
  // end.
  if (!from || !*from) return 0;
  std::string_view f(from);
  std::string_view t(to ? to : "");
  int count = 0;
  std::string out;
  size_t pos = 0;
  // Building the result apart from s_ keeps replacements from being searched again: "aa" to "a" in
  // "aaaa" hits at 0 and 2 and gives "aa", count 2.
  for (size_t hit; (hit = s_.find(f, pos)) != std::string::npos; pos = hit + f.size()) {
    out.append(s_, pos, hit - pos);
    out += t;
    ++count;
  }
  if (count) {
    out.append(s_, pos);
    s_ = std::move(out);
  }
  return count;
}

int CString::Remove(char c) {
  size_t before = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char c) {
  s_.insert(Clamp(index, s_.size()), 1, c);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  if (text) s_.insert(Clamp(index, s_.size()), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index >= 0 && count > 0 && static_cast<size_t>(index) < s_.size())
    s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }
CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }

CString& CString::TrimLeft(char c) {
  const char chars[2] = {c, '\0'};
  return TrimLeft(chars);
}

CString& CString::TrimRight(char c) {
  const char chars[2] = {c, '\0'};
  return TrimRight(chars);
}

CString& CString::TrimLeft(const char* chars) {
  // If only trimmed characters remain, the search gives npos and min turns it into the full size,
  // which empties the text.
  s_.erase(0, std::min(s_.find_first_not_of(chars ? chars : ""), s_.size()));
  return *this;
}

CString& CString::TrimRight(const char* chars) {
  // For "ab  " and a space, last is 1 and the erase starts at 2; with nothing to keep it starts at
  // 0.
  size_t last = s_.find_last_not_of(chars ? chars : "");
  s_.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

int CString::Find(char c, int start) const {
  if (start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
  return ToIndex(s_.find(c, static_cast<size_t>(start)));
}

int CString::Find(const char* text, int start) const {
  if (!text || start < 0 || static_cast<size_t>(start) > s_.size()) return -1;
  return ToIndex(s_.find(text, static_cast<size_t>(start)));
}

int CString::ReverseFind(char c) const { return ToIndex(s_.rfind(c)); }

int CString::FindOneOf(const char* chars) const {
  return ToIndex(s_.find_first_of(chars ? chars : ""));
}

CString CString::Tokenize(const char* delimiters, int& start) const {
  std::string_view d(delimiters ? delimiters : "");
  if (start < 0 || static_cast<size_t>(start) >= s_.size()) {
    start = -1;
    return CString();
  }
  size_t first = s_.find_first_not_of(d, static_cast<size_t>(start));
  if (first == std::string::npos) {
    start = -1;
    return CString();
  }
  size_t end = s_.find_first_of(d, first);
  if (end == std::string::npos) end = s_.size();
  // Steps past the delimiter but not past the end. With "a,b" and ",", start goes 0, 2, 3 while
  // "a" and "b" are returned; the next call sets -1.
  start = static_cast<int>(std::min(end + 1, s_.size()));
  return CString(s_.substr(first, end - first));
}

void CString::FormatV(const char* format, va_list args) { s_ = FormatCV(format, args); }

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The formatted text is complete before s_ changes, so an argument may point into this string.
  s_ += FormatCV(format, args);
  va_end(args);
}

char* CString::GetBuffer(int min) {
  // Only grows, filling with zero bytes that let ReleaseBuffer(-1) find the end of a shorter
  // write. Until then GetLength counts the filler too.
  if (min > 0 && static_cast<size_t>(min) > s_.size()) s_.resize(static_cast<size_t>(min));
  return s_.data();
}

char* CString::GetBufferSetLength(int length) {
  s_.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return s_.data();
}

void CString::ReleaseBuffer(int length) {
  // An explicit length can only shorten the text; it is capped at the current size.
  if (length < 0)
    s_.resize(std::strlen(s_.c_str()));
  else
    s_.resize(std::min(static_cast<size_t>(length), s_.size()));
}
