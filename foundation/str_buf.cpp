/*
 * Keeps a byte string in one heap block and edits, searches and converts it there. A block has
 * capacity_ + 1 bytes, the extra one for the closing zero, and a null buffer_ goes with length 0
 * whatever the capacity says. Writers set the new length through Grow, which keeps the text, or
 * Allocate, which may drop it, and then copy their bytes in. Writers that may be given a piece of
 * this same string ask Owns first and copy that piece aside. Conversions and replacements build
 * their result in a separate string and store it at the end.
 */
#include "foundation/str_buf.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/text_helpers.h"
#include "platform/c_locale.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_escape.h"

namespace {


// Characters that neither start nor end a run of the bidi mark test.
// Characters that take the direction of the text around them. "?" and "!" are among them: a
// question in a right-to-left paragraph is no change of direction.
bool IsDirectionNeutral(char32_t c) {
  // The range test comes first because the casts keep only the low byte: U+0120 would otherwise
  // pass as a space. Zero is excluded because strchr finds the terminator of its own list.
  return c < 0x80 && (IsBlank(static_cast<char>(c)) || (c >= '0' && c <= '9') ||
                      (c != 0 && std::strchr("()/[\\]{}?!", static_cast<char>(c))));
}

// Capacity for a needed length n: twice n, held within the 32-bit length field.
int Doubled(int n) { return n > INT_MAX / 2 ? INT_MAX : 2 * n; }

// Tests against the room left before adding, since the sum itself could overflow int. The first
// argument must not be negative.
int Total(int a, size_t b) {
  if (b > static_cast<size_t>(INT_MAX - a)) throw std::length_error("StrBuf: text too long");
  return a + static_cast<int>(b);
}

int CheckedLength(size_t n) { return Total(0, n); }

// The case-folded form of the character at text[i]; *size receives its length in bytes.
// ASCII and bytes outside a valid sequence stand for themselves.
std::string FoldAt(std::string_view text, size_t i, size_t* size) {
  // The size handed back is at least 1, so loops that advance by it always move on.
  unsigned char b = static_cast<unsigned char>(text[i]);
  int n = b < 0x80 ? 1 : Utf8SequenceLength(text.substr(i));
  if (n <= 1) {
    *size = 1;
    return std::string(1, AsciiToLower(static_cast<char>(b)));
  }
  *size = static_cast<size_t>(n);
  return Utf8FoldCase(text.substr(i, *size));
}

std::string FoldText(std::string_view text) {
  std::string out;
  size_t size;
  for (size_t i = 0; i < text.size(); i += size) out += FoldAt(text, i, &size);
  return out;
}

// Length of `text` at `pos` that folds to `needle`, or 0 when it does not match there.
size_t FoldedMatchAt(std::string_view text, size_t pos, std::string_view needle) {
  // Two positions run side by side: q counts bytes of the original text, k bytes of the folded
  // needle. They drift apart when folding changes a character's length: the three-byte Kelvin sign
  // matches the needle "k" and gives 3.
  size_t q = pos;
  size_t k = 0;
  while (k < needle.size()) {
    if (q >= text.size()) return 0;
    unsigned char b = static_cast<unsigned char>(text[q]);
    if (b < 0x80) {
      if (AsciiToLower(static_cast<char>(b)) != needle[k]) return 0;
      ++k;
      ++q;
      continue;
    }
    size_t size;
    std::string folded = FoldAt(text, q, &size);
    // The compare is cut off at the needle's end, so a character whose folded form is longer than
    // what remains of the needle is a mismatch, not a partial match.
    if (needle.compare(k, folded.size(), folded) != 0) return 0;
    k += folded.size();
    q += size;
  }
  return q - pos;
}

// What GetBuffer gives for a string without a buffer: one zero byte, shared by all of them. A
// writer sets a length first (SetLength), which allocates.
char* EmptyBuffer() {
  static char empty[1] = {0};
  return empty;
}

}  // namespace

// A positive length gives that many zero bytes, because calloc clears the block: 5 gives length 5,
// capacity 10 and 11 bytes allocated. A length of 0 or less only notes capacity 10 for the first
// write.
StrBuf::StrBuf(int length) {
  length_ = length < 0 ? 0 : length;
  capacity_ = length_ == 0 ? 10 : Doubled(length_);
  if (length_ == 0) return;
  buffer_ = static_cast<char*>(std::calloc(static_cast<size_t>(capacity_) + 1, 1));
  if (!buffer_) throw std::bad_alloc();
}

// Null counts as empty text. "abc" gets capacity 6 in a block of 7 bytes, so three more bytes fit
// without a new allocation.
StrBuf::StrBuf(const char* text) {
  int n = text ? CheckedLength(std::strlen(text)) : 0;
  capacity_ = n == 0 ? 10 : Doubled(n);
  if (n == 0) return;
  buffer_ = static_cast<char*>(std::malloc(static_cast<size_t>(capacity_) + 1));
  if (!buffer_) throw std::bad_alloc();
  std::memcpy(buffer_, text, static_cast<size_t>(n));
  length_ = n;
  Terminate();
}

// The capacity is worked out anew from the other's length, not copied, so spare room in the source
// is not carried over. Zero bytes inside the text are copied too.
StrBuf::StrBuf(const StrBuf& other) {
  Allocate(other.length_);
  if (other.length_ > 0) std::memcpy(buffer_, other.buffer_, static_cast<size_t>(other.length_));
}

// The source must give up its pointer, or both destructors would free the same block. It stays
// usable: its next write allocates a new buffer.
StrBuf::StrBuf(StrBuf&& other) noexcept
    : buffer_(other.buffer_), length_(other.length_), capacity_(other.capacity_) {
  other.buffer_ = nullptr;
  other.length_ = 0;
  other.capacity_ = 0;
}

StrBuf::~StrBuf() { std::free(buffer_); }

// TakeFrom returns the emptied source, so *this is returned separately here.
StrBuf& StrBuf::operator=(StrBuf&& other) noexcept {
  TakeFrom(other);
  return *this;
}

// Sets the length and keeps the text, moving it to a larger block if needed. Bytes between the old
// and the new length are not filled in; the caller writes them. With capacity 10 and a buffer, a
// length of 11 leads to capacity 22. A negative length is ignored.
void StrBuf::Grow(int length) {
  if (length < 0) return;
  if (!buffer_ && length == 0) {
    length_ = 0;
    changedMark_ = 0xFF;
    return;
  }
  if (capacity_ < length || !buffer_) {
    // The first buffer takes the capacity the empty string was given when that is enough.
    int capacity = !buffer_ && capacity_ >= length ? capacity_ : Doubled(length);
    // The result goes to a local first: when realloc fails the old block is still valid and stays
    // owned by buffer_. With a null buffer_ realloc simply allocates.
    char* p = static_cast<char*>(std::realloc(buffer_, static_cast<size_t>(capacity) + 1));
    if (!p) throw std::bad_alloc();
    buffer_ = p;
    capacity_ = capacity;
  }
  length_ = length;
  Terminate();
}

// Sets the length for callers that overwrite the whole text. A block that is too small is freed
// rather than resized, which spares copying the old bytes but loses them; one that is large enough
// is reused. Callers must therefore have saved any source that lies inside it.
void StrBuf::Allocate(int length) {
  if (length < 0) return;
  if (capacity_ < length || capacity_ == 0) {
    std::free(buffer_);
    buffer_ = nullptr;
    capacity_ = length == 0 ? 20 : Doubled(length);
  }
  length_ = length;
  if (!buffer_) {
    if (length == 0) {
      changedMark_ = 0xFF;
      return;
    }
    buffer_ = static_cast<char*>(std::malloc(static_cast<size_t>(capacity_) + 1));
    if (!buffer_) {
      // The old block may already be freed, so the fields are put into a consistent empty state
      // before the exception leaves.
      length_ = capacity_ = 0;
      throw std::bad_alloc();
    }
  }
  Terminate();
}

// A source inside our own buffer would be moved or freed by a growth; callers copy it first.
bool StrBuf::Owns(const char* p) const {
  if (!buffer_ || !p) return false;
  // Compared as integers because ordering pointers into unrelated blocks has no defined result.
  // The end is inclusive: the terminator's place belongs to the block as well.
  auto at = reinterpret_cast<std::uintptr_t>(p);
  auto begin = reinterpret_cast<std::uintptr_t>(buffer_);
  return at >= begin && at <= begin + static_cast<std::uintptr_t>(capacity_);
}

StrBuf& StrBuf::Assign(const char* text) {
  if (!text) return *this;
  int n = CheckedLength(std::strlen(text));
  // Declared outside the condition so that the copy lives until the memcpy below has read from it.
  std::string copy;
  if (Owns(text)) text = copy.assign(text, static_cast<size_t>(n)).c_str();
  Allocate(n);
  if (n > 0) std::memcpy(buffer_, text, static_cast<size_t>(n));
  return *this;
}

StrBuf& StrBuf::Assign(const StrBuf& other) {
  if (&other == this) return *this;
  Allocate(other.length_);
  if (other.length_ > 0) std::memcpy(buffer_, other.buffer_, static_cast<size_t>(other.length_));
  return *this;
}

// A count of 0 empties the string, even with null bytes; a null pointer with a positive count, or
// a negative count, changes nothing.
void StrBuf::AssignBytes(const char* bytes, int count) {
  if (count < 0 || (!bytes && count > 0)) return;
  std::string copy;
  if (Owns(bytes)) bytes = copy.assign(bytes, static_cast<size_t>(count)).data();
  Grow(count);
  if (count > 0) std::memmove(buffer_, bytes, static_cast<size_t>(count));
}

void StrBuf::AssignWide(const char16_t* text) {
  if (!text) return;
  std::string utf8 = Utf16ToUtf8(text);
  AssignBytes(utf8.data(), CheckedLength(utf8.size()));
}

void StrBuf::AssignBstr(BSTR text) {
  if (!text) return;
  // The length comes from the BSTR's byte count, two bytes per UTF-16 unit, so zero units inside
  // the text do not end it.
  std::string utf8 = Utf16ToUtf8(std::u16string_view(text, SysStringByteLen(text) / 2));
  AssignBytes(utf8.data(), CheckedLength(utf8.size()));
}

BSTR StrBuf::ToBSTR() const {
  BSTR result = SysAllocStringUtf8(GetBuffer());
  if (!result) throw std::bad_alloc();
  return result;
}

void StrBuf::ConvertToUtf8() {
  std::string_view text(GetBuffer(), static_cast<size_t>(length_));
  if (IsValidUtf8(text)) return;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  size_t i = 0;
  while (i < text.size()) {
    int n = Utf8SequenceLength(text.substr(i));
    if (n > 0) {
      out.append(text.substr(i, static_cast<size_t>(n)));
      i += static_cast<size_t>(n);
      continue;
    }
    // A stray byte becomes the two-byte UTF-8 form of the code point with the same number: 0xE9
    // gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    auto b = static_cast<unsigned char>(text[i++]);
    out += static_cast<char>(0xC0 | (b >> 6));
    out += static_cast<char>(0x80 | (b & 0x3F));
  }
  AssignBytes(out.data(), CheckedLength(out.size()));
}

char* StrBuf::DupBuffer() const {
  if (length_ == 0) return nullptr;
  char* copy = new char[static_cast<size_t>(length_) + 1];
  std::memcpy(copy, buffer_, static_cast<size_t>(length_) + 1);
  return copy;
}

// The self test keeps the string from freeing the buffer it is about to take. Both strings are
// marked as changed, as both texts may now differ.
StrBuf& StrBuf::TakeFrom(StrBuf& other) {
  if (&other == this) return other;
  std::free(buffer_);
  buffer_ = other.buffer_;
  length_ = other.length_;
  capacity_ = other.capacity_;
  other.buffer_ = nullptr;
  other.length_ = 0;
  other.capacity_ = 0;
  changedMark_ = other.changedMark_ = 0xFF;
  return other;
}

StrBuf& StrBuf::Format(const char* format, ...) {
  if (!format) return *this;
  va_list args;
  va_start(args, format);
  // The text is formatted completely before Allocate touches the buffer, so an argument may point
  // into this very string.
  std::string text = FormatCV(format, args);
  va_end(args);
  int n = CheckedLength(text.size());
  Allocate(n);
  if (n > 0) std::memcpy(buffer_, text.data(), static_cast<size_t>(n));
  return *this;
}

void StrBuf::Append(const char* text) {
  if (text) AppendBytes(text, CheckedLength(std::strlen(text)));
}

void StrBuf::Append(const StrBuf& other) { AppendBytes(other.GetBuffer(), other.length_); }

// The common case writes in place. Otherwise Grow adds one to the length and sets the terminator
// behind it, and the character goes into the gap at length_ - 1.
void StrBuf::AppendChar(char c) {
  if (buffer_ && length_ < capacity_) {
    buffer_[length_++] = c;
    Terminate();
    return;
  }
  Grow(Total(length_, 1));
  buffer_[length_ - 1] = c;
}

void StrBuf::AppendBytes(const char* bytes, int count) {
  if (!bytes || count <= 0) return;
  // Written as a subtraction so that the test cannot overflow, which length_ + count could.
  if (buffer_ && count <= capacity_ - length_) {
    // No growth, so a source inside the text stays where it is.
    std::memmove(buffer_ + length_, bytes, static_cast<size_t>(count));
    length_ += count;
    Terminate();
    return;
  }
  std::string copy;
  if (Owns(bytes)) bytes = copy.assign(bytes, static_cast<size_t>(count)).data();
  int old = length_;
  Grow(Total(old, static_cast<size_t>(count)));
  std::memcpy(buffer_ + old, bytes, static_cast<size_t>(count));
}

// The text ends at its first zero byte even when count is larger; InsertChar goes around this and
// can insert a zero.
void StrBuf::Insert(int position, const char* text, int count) {
  if (!text || count == 0) return;
  size_t n = count < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(count));
  InsertBytes(position, text, CheckedLength(n));
}

void StrBuf::InsertChar(int position, char c) { InsertBytes(position, &c, 1); }

// A position outside the text is moved to the nearer end. Inserting "XY" at 1 in "abcd" grows the
// length to 6, moves "bcd" from 1 to 3 and fills the gap: "aXYbcd". The tail must move before the
// new bytes are copied, or they would overwrite it.
void StrBuf::InsertBytes(int position, const char* bytes, int count) {
  if (count <= 0) return;
  if (position < 0) position = 0;
  if (position > length_) position = length_;
  std::string copy;
  if (Owns(bytes)) bytes = copy.assign(bytes, static_cast<size_t>(count)).data();
  int old = length_;
  Grow(Total(old, static_cast<size_t>(count)));
  std::memmove(buffer_ + position + count, buffer_ + position, static_cast<size_t>(old - position));
  std::memcpy(buffer_ + position, bytes, static_cast<size_t>(count));
}

void StrBuf::Delete(int position, int count) {
  if (count <= 0 || position < 0 || position >= length_) return;
  if (count > length_ - position) count = length_ - position;
  // The extra byte brings the terminator along. Deleting 2 bytes at 1 from "abcdef" moves "def"
  // and its zero to 1, leaving "adef".
  std::memmove(buffer_ + position, buffer_ + position + count,
               static_cast<size_t>(length_ - position - count) + 1);
  length_ -= count;
  changedMark_ = 0xFF;
}

void StrBuf::DeleteUpTo(int index) {
  if (index < 0) return;
  // Also catches very large indexes, for which index + 1 below would overflow. In "abc", index 1
  // leaves "c" and index 2 leaves nothing.
  if (index >= length_ - 1) {
    Empty();
    return;
  }
  Delete(0, index + 1);
}

// Only shortens; a longer or negative length changes nothing. The return value is the length asked
// for, not the length the string ends up with.
int StrBuf::Truncate(int length) {
  if (length >= 0 && length < length_) {
    length_ = length;
    Terminate();
  }
  return length;
}

// The block and its capacity are kept for reuse. Without a buffer, Terminate would write through a
// null pointer, hence the test.
void StrBuf::Empty() {
  length_ = 0;
  if (buffer_) Terminate();
}

// When the block is large enough its bytes stay as they are, including any beyond the old length,
// so a caller that lengthens the string must fill them. Returns 0 only for a negative length.
int StrBuf::SetLength(int length) {
  if (length < 0) return 0;
  if (capacity_ < length || !buffer_) {
    Allocate(length);
  } else {
    length_ = length;
    Terminate();
  }
  return 1;
}

// Takes the capacity as given, without doubling. A string without a buffer gets at least the
// capacity it already reports: asking for 5 when it reports 10 allocates for 10.
void StrBuf::Reserve(int capacity) {
  if (capacity <= capacity_ && (buffer_ || capacity == 0)) return;
  if (capacity < capacity_) capacity = capacity_;
  char* p = static_cast<char*>(std::realloc(buffer_, static_cast<size_t>(capacity) + 1));
  if (!p) throw std::bad_alloc();
  buffer_ = p;
  capacity_ = capacity;
  // Terminate is avoided on purpose here because it would also raise the changed mark.
  buffer_[length_] = 0;  // the text itself is unchanged
}

void StrBuf::FreeExtra() {
  if (!buffer_ || capacity_ <= length_) return;
  // A smaller block is cut from the same place: nothing is copied.
  if (char* p = static_cast<char*>(std::realloc(buffer_, static_cast<size_t>(length_) + 1))) {
    buffer_ = p;
    capacity_ = length_;
  }
}

void StrBuf::SyncLength() {
  if (!buffer_) return;
  // Bounded by the allocation, in case the writer overran the terminator.
  length_ = static_cast<int>(strnlen(buffer_, static_cast<size_t>(capacity_)));
  // The length may equal the capacity here; the terminator then lands in the one extra byte of the
  // block.
  Terminate();
}

void StrBuf::Trim(char extra) {
  TrimLeft(extra);
  TrimRight(extra);
}

// The "::" picks the character test over the member IsBlank, which looks at the whole text. With
// nothing to trim, Delete gets a count of 0 and the changed mark stays; TrimRight gets the same
// from Truncate.
void StrBuf::TrimLeft(char extra) {
  int n = 0;
  while (n < length_ && (::IsBlank(buffer_[n]) || (extra != 0 && buffer_[n] == extra))) ++n;
  Delete(0, n);
}

void StrBuf::TrimRight(char extra) {
  int n = length_;
  while (n > 0 && (::IsBlank(buffer_[n - 1]) || (extra != 0 && buffer_[n - 1] == extra))) --n;
  Truncate(n);
}

char* StrBuf::GetBuffer() { return buffer_ ? buffer_ : EmptyBuffer(); }

const char* StrBuf::GetBuffer() const { return buffer_ ? buffer_ : ""; }

char* StrBuf::PtrAt(int index) {
  if (!buffer_) return EmptyBuffer();
  if (index >= 0 && index <= length_) return buffer_ + index;
  return buffer_;
}

char StrBuf::GetAt(int position) const {
  return (position < 0 || position >= length_) ? 0 : buffer_[position];
}

bool StrBuf::IsBlank() const {
  for (int i = 0; i < length_; ++i)
    if (!::IsBlank(buffer_[i])) return false;
  return true;
}

// Null is neither equal nor unequal: this and NotEquals both return false for it. Both compare up
// to the first zero byte only, whereas CompareNoCase takes null as the empty text.
bool StrBuf::Equals(const char* text) const {
  return text && std::strcmp(GetBuffer(), text) == 0;
}

bool StrBuf::NotEquals(const char* text) const {
  return text && std::strcmp(GetBuffer(), text) != 0;
}

int StrBuf::CompareNoCase(const char* text) const {
  return Utf8CompareNoCase(GetBuffer(), text ? text : "");
}

int StrBuf::Find(const char* text, int start, int exact) const {
  int matchLength;
  return FindMatch(text, start, exact, &matchLength);
}

// Without case, a match may differ in byte length from the search text ("K" and the Kelvin
// sign), so the length found is handed back for ReplaceAll.
int StrBuf::FindMatch(const char* text, int start, int exact, int* matchLength) const {
  if (!text || !*text) return -1;
  if (start < 0) start = 0;
  std::string_view hay(GetBuffer(), static_cast<size_t>(length_));
  std::string_view needle(text);
  if (exact) {
    // The size test must come first, since the unsigned subtraction would wrap for a needle longer
    // than the text. With 5 bytes of text and a needle of 3, the last possible start is 2.
    if (needle.size() > hay.size() || static_cast<size_t>(start) > hay.size() - needle.size())
      return -1;
    size_t at = hay.find(needle, static_cast<size_t>(start));
    if (at == std::string_view::npos) return -1;
    *matchLength = static_cast<int>(needle.size());
    return static_cast<int>(at);
  }
  // The needle is folded once, while the text is folded character by character at each start
  // position tried. An empty needle was turned away above, so a length of 0 can only mean no
  // match.
  std::string folded = FoldText(needle);
  for (size_t p = static_cast<size_t>(start); p < hay.size(); ++p) {
    size_t n = FoldedMatchAt(hay, p, folded);
    if (n > 0) {
      *matchLength = static_cast<int>(n);
      return static_cast<int>(p);
    }
  }
  return -1;
}

StrBuf StrBuf::Left(int count) const {
  StrBuf result;
  if (count > 0) result.AssignBytes(GetBuffer(), count < length_ ? count : length_);
  return result;
}

// The count is in bytes and is capped at the length: 2 from "hello" starts at offset 3 and gives
// "lo". As in Left, a cut may fall inside a multi-byte character.
StrBuf StrBuf::Right(int count) const {
  StrBuf result;
  if (count > 0) {
    int n = count < length_ ? count : length_;
    result.AssignBytes(GetBuffer() + length_ - n, n);
  }
  return result;
}

void StrBuf::CopyTailTo(int count, StrBuf& other) const {
  int n = count < length_ ? count : length_;
  if (n <= 0) return;
  // The tail is copied aside because other may be this string. For "hello" and count 3, Allocate
  // would put the terminator at index 3, inside the tail that starts at 2. A count of 0 or less
  // leaves other as it was.
  std::string tail(buffer_ + length_ - n, static_cast<size_t>(n));
  other.Allocate(n);
  std::memcpy(other.buffer_, tail.data(), tail.size());
}

void StrBuf::MakeLower() {
  std::string_view text(GetBuffer(), static_cast<size_t>(length_));
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    // ASCII letters keep their one-byte size, so they can be changed in place; the general path
    // below may change the length and needs a second string.
    for (int i = 0; i < length_; ++i) buffer_[i] = AsciiToLower(buffer_[i]);
    return;
  }
  // Lower-case each run of valid UTF-8; stray bytes are kept as they are, not replaced.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t run = i;
    while (run < text.size()) {
      int n = Utf8SequenceLength(text.substr(run));
      if (n == 0) break;
      run += static_cast<size_t>(n);
    }
    if (run > i) {
      out += Utf8ToLower(text.substr(i, run - i));
      i = run;
    } else {
      out += text[i++];
    }
  }
  AssignBytes(out.data(), CheckedLength(out.size()));
}

void StrBuf::XmlEscape() {
  if (length_ == 0) return;
  // Entities are longer than the characters they replace, so the result is built in a new string,
  // whose buffer then replaces this one.
  StrBuf result;
  result.AppendXmlEscaped(buffer_, length_);
  TakeFrom(result);
}

void StrBuf::AppendXmlEscaped(const char* bytes, int count, bool spaceOption) {
  if (!bytes || count <= 0) return;
  std::string copy;
  // The appends below may move the buffer while bytes is still being read, so a source inside it
  // is copied first.
  if (Owns(bytes)) bytes = copy.assign(bytes, static_cast<size_t>(count)).data();
  int plain = 0;  // start of the bytes not yet appended
  for (int i = 0; i < count; ++i) {
    const char c = bytes[i];
    // The cast matters where char is signed: bytes of multi-byte characters would be negative and
    // would not be skipped.
    if (static_cast<unsigned char>(c) > '>') continue;  // nothing above '>' is escaped
    const char* entity = nullptr;
    switch (c) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case ' ':
        // Looks at the source bytes, not at the output: of three spaces in a row the first stays
        // and the next two become entities. A space appended before this call does not count.
        if (spaceOption && i > 0 && bytes[i - 1] == ' ') entity = "&#160;";
        break;
      default:
        if (IsControlXmlCannotHold(c)) entity = kXmlReplacementCharacter.data();
        break;
    }
    if (!entity) continue;
    // Plain bytes are appended in runs, not singly. For "a<b" this adds "a" when the "<" is met,
    // then its entity, and the call after the loop adds "b".
    AppendBytes(bytes + plain, i - plain);
    Append(entity);
    plain = i + 1;
  }
  AppendBytes(bytes + plain, count - plain);
}

int StrBuf::ReplaceAll(const char* search, const char* replacement, int exact) {
  if (!search || !*search || !replacement) return 0;
  // One pass: the result is built beside the text, which stays as it is while it is searched
  // (either argument may point into it).
  std::string_view with(replacement);
  int count = 0;
  int matchLength = 0;
  int copied = 0;
  std::string out;
  for (int pos = FindMatch(search, 0, exact, &matchLength); pos >= 0;
       pos = FindMatch(search, copied, exact, &matchLength)) {
    out.append(buffer_ + copied, static_cast<size_t>(pos - copied));
    out.append(with);
    copied = pos + matchLength;
    ++count;
  }
  // Without a match the text, its buffer and the changed mark are left alone.
  if (count == 0) return 0;
  out.append(buffer_ + copied, static_cast<size_t>(length_ - copied));
  AssignBytes(out.data(), CheckedLength(out.size()));
  return count;
}

bool StrBuf::HasQuestionOrExclamation() const {
  return buffer_ && HasRightToLeftChars(std::string_view(buffer_, static_cast<size_t>(length_)));
}

int StrBuf::FindDirectionChange(int* index) const {
  int kind = 0;  // 1: right to left, 2: left to right
  std::string_view text(GetBuffer(), static_cast<size_t>(length_));
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    char32_t c = CodePointAt(text, i, &length);
    if (!IsDirectionNeutral(c)) {
      // The first character that is not neutral fixes the direction, and the first one that
      // disagrees ends the scan. For "abc (" followed by a Hebrew letter, "a" sets 2, the blank
      // and bracket are passed over, and the letter gives index 5 and the result 2. When 0 is
      // returned, *index is not written.
      int k = IsRightToLeftCodePoint(c) ? 1 : 2;
      if (kind == 0) {
        kind = k;
      } else if (k != kind) {
        if (index) *index = static_cast<int>(i);
        return kind;
      }
    }
    i += length;
  }
  return 0;
}
