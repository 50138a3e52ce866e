#pragma once
#include "platform/bstr.h"

// The engine's own growable string: UTF-8 bytes in one C-heap buffer that always ends with a zero
// byte at the current length. Positions, counts and lengths are byte offsets. Growth doubles the
// needed length, so text built one character at a time stays cheap. An empty string holds no
// buffer until its first write: the capacity it reports is what that write allocates, and
// GetBuffer gives a shared zero byte, so a direct writer sets the length first (SetLength).
class StrBuf {
 public:
  explicit StrBuf(int length = 0);
  StrBuf(const char* text);  // NOLINT: implicit, texts are passed where strings are taken
  StrBuf(const StrBuf& other);
  StrBuf(StrBuf&& other) noexcept;
  ~StrBuf();

  StrBuf& operator=(const StrBuf& other) { return Assign(other); }
  StrBuf& operator=(StrBuf&& other) noexcept;
  StrBuf& operator=(const char* text) { return Assign(text); }

  // Assignment and conversion; a null argument leaves the string unchanged.
  StrBuf& Assign(const char* text);
  StrBuf& Assign(const StrBuf& other);
  void AssignBytes(const char* bytes, int count);
  void AssignWide(const char16_t* text);  // UTF-16, zero-terminated
  void AssignBstr(BSTR text);
  BSTR ToBSTR() const;  // a new BSTR of the text up to the first zero; the caller frees it
  // Valid UTF-8 stays; every byte outside a valid sequence is taken as Latin-1.
  void ConvertToUtf8();
  char* DupBuffer() const;  // new[] copy, or null for an empty string; the caller delete[]s it
  // Takes over the other's buffer; the other is left without one, empty, capacity 0.
  StrBuf& TakeFrom(StrBuf& other);
  // printf-style in the "C" locale; any length.
  StrBuf& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void Append(const char* text);
  void Append(const StrBuf& other);
  void AppendChar(char c);
  void AppendBytes(const char* bytes, int count);  // zero bytes included
  // count -1 (or any negative) = the whole C string; a larger count stops at its end.
  void Insert(int position, const char* text, int count = -1);
  void InsertChar(int position, char c);

  void Delete(int position, int count);
  void DeleteUpTo(int index);  // removes 0..index inclusive
  int Truncate(int length);
  void Empty();
  int SetLength(int length);  // the content is discarded when the buffer has to grow
  // Room for capacity bytes, the text kept: appends up to that length allocate nothing.
  void Reserve(int capacity);
  // Gives back the room beyond the text: the capacity becomes the length. The text and its
  // changed mark stay.
  void FreeExtra();
  void SyncLength();          // after the buffer was written directly
  // Space, tab, CR and LF, plus `extra` when it is not 0.
  void Trim(char extra = 0);
  void TrimLeft(char extra = 0);
  void TrimRight(char extra = 0);

  char* GetBuffer();
  const char* GetBuffer() const;
  char* PtrAt(int index);  // index == length gives the terminator; outside: the start
  char GetAt(int position) const;
  int GetLength() const { return length_; }
  int GetCapacity() const { return capacity_; }
  bool IsEmpty() const { return length_ == 0; }
  bool IsBlank() const;
  bool Equals(const char* text) const;
  bool NotEquals(const char* text) const;
  int CompareNoCase(const char* text) const;  // Unicode case folding
  // flag 1: exact bytes; flag 0: Unicode case folding. -1 when not found.
  int Find(const char* text, int start = 0, int exact = 1) const;
  StrBuf Left(int count) const;
  StrBuf Right(int count) const;
  void CopyTailTo(int count, StrBuf& other) const;
  void MakeLower();  // Unicode lower case; the length may change
  void XmlEscape();
  // Appends the bytes with "&", "<", ">" and the double quote as entities and the controls XML
  // cannot hold as U+FFFD; with spaceOption every space that follows a space becomes "&#160;".
  void AppendXmlEscaped(const char* bytes, int count, bool spaceOption = false);
  int ReplaceAll(const char* search, const char* replacement, int exact);

  // Whether the text holds right-to-left marks: characters of a right-to-left script (in an
  // 8-bit code page they read as "?", hence the name).
  bool HasQuestionOrExclamation() const;
  // The first change of writing direction, neutral characters (blanks, digits, brackets, "/",
  // "\\", "?", "!") passed over: 1 when right-to-left text comes first, 2 when left-to-right
  // text does, 0 when the direction never changes. *index gets the byte index of the character
  // that changes it.
  int FindDirectionChange(int* index) const;

  // Every change of the text sets the mark to 0xFF; its readers clear the bits they keep.
  unsigned char GetChangedMark() const { return changedMark_; }
  void ClearChangedBits(unsigned char bits) { changedMark_ &= static_cast<unsigned char>(~bits); }

 private:
  void Grow(int length);
  void Allocate(int length);
  bool Owns(const char* p) const;
  void InsertBytes(int position, const char* bytes, int count);
  // Every change ends here (or in Delete and TakeFrom, which mark the change themselves).
  void Terminate() {
    buffer_[length_] = 0;
    changedMark_ = 0xFF;
  }
  int FindMatch(const char* text, int start, int exact, int* matchLength) const;

  char* buffer_ = nullptr;
  int length_ = 0;
  int capacity_ = 0;
  unsigned char changedMark_ = 0xFF;
};
