#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

// The framework string of the dialogs, the control and the web-service code: UTF-8 bytes in a
// std::string, with the operations those callers use. Positions and lengths count bytes;
// comparisons without case fold ASCII only (names), CompareNoCaseText folds Unicode (user text).
class CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text ? text : "") {}  // NOLINT: implicit like the original
  CString(const char* text, int count);
  CString(char c, int repeat = 1);
  CString(std::string text) : s_(std::move(text)) {}  // NOLINT
  CString(std::string_view text) : s_(text) {}         // NOLINT

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  // 0 for a position outside the text.
  char GetAt(int index) const;
  void SetAt(int index, char c);
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return s_.c_str(); }  // NOLINT
  const char* GetString() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }

  CString& operator=(const char* text);
  CString& operator+=(const CString& other) { s_ += other.s_; return *this; }
  CString& operator+=(const char* text) { if (text) s_ += text; return *this; }
  CString& operator+=(char c) { s_ += c; return *this; }
  CString& Append(const char* text, int count);

  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;      // ASCII folding
  int CompareNoCaseText(const char* text) const;  // Unicode folding

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* chars) const;
  CString SpanExcluding(const char* chars) const;

  CString& MakeUpper();  // ASCII
  CString& MakeLower();  // ASCII
  CString& MakeReverse();
  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char c);
  int Insert(int index, char c);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  // Without an argument: space, tab, CR, LF, vertical tab and form feed.
  CString& Trim();
  CString& Trim(char c);
  CString& Trim(const char* chars);
  CString& TrimLeft();
  CString& TrimLeft(char c);
  CString& TrimLeft(const char* chars);
  CString& TrimRight();
  CString& TrimRight(char c);
  CString& TrimRight(const char* chars);

  int Find(char c, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(const char* chars) const;
  // The next token after *start, skipping leading delimiters; *start becomes -1 at the end.
  CString Tokenize(const char* delimiters, int& start) const;

  // printf-style, in the "C" locale, with no limit on the result's length.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);

  // Direct writing: GetBuffer makes room for at least min bytes plus a terminator;
  // ReleaseBuffer(-1) takes the length up to the first zero byte.
  char* GetBuffer(int min = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int length = -1);

  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
  friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }

 private:
  std::string s_;
};

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
