/*
 * Converts raw bytes to and from text forms: base64, hexadecimal, an MD5 digest and UTF-8. Each
 * function checks its arguments, works out the buffer size, refuses lengths whose output size
 * would not fit an int, where that can happen, and sets the caller's outputs only once the buffer
 * is filled. A rejected call therefore leaves the out-parameters untouched.
 */
#include "foundation/encoders.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/md5.h"
#include "foundation/text_helpers.h"

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kBase64LineLength = 76;

// An invalid digit counts as 0.
int HexValue(char c) { return std::max(HexDigitValue(c), 0); }

}  // namespace

void Base64Encode(const void* bytes, int length, char** out, int* outLength, bool wrapLines) {
  if (length <= 0 || !bytes || !out || !outLength) return;
  const auto* in = static_cast<const unsigned char*>(bytes);
  const std::int64_t n = length;
  // Every started group of three bytes gives four characters, and each full line of 76 adds two
  // more. 57 bytes give 76 characters plus one CR LF, 78 in total. The sums are 64-bit so that
  // large lengths cannot overflow before the check.
  const std::int64_t encoded = 4 * ((n + 2) / 3);
  const std::int64_t total = encoded + (wrapLines ? 2 * (encoded / kBase64LineLength) : 0);
  if (total >= INT32_MAX) throw std::bad_alloc();
  // The documented size, or the exact one where that would not be enough.
  const std::int64_t size = std::max({n * 15 / 10, std::int64_t{30}, total}) + 1;
  // The zero fill also terminates the text, as size is at least one more than what is written.
  char* text = new char[static_cast<size_t>(size)]();
  char* p = text;
  int column = 0;
  auto emit = [&](char c) {
    *p++ = c;
    // The break follows the 76th character even when the text ends there, which is why the size
    // counts full lines and not the gaps between them.
    if (wrapLines && ++column == kBase64LineLength) {
      *p++ = '\r';
      *p++ = '\n';
      column = 0;
    }
  };
  for (std::int64_t i = 0; i < n; i += 3) {
    // Three bytes are packed into 24 bits and read out as four 6-bit indexes. "Man" is 4D616E,
    // giving 19, 22, 5, 46 and so "TWFu"; "M" alone gives 19, 16 and two pads, "TQ==".
    std::uint32_t group = static_cast<std::uint32_t>(in[i]) << 16;
    if (i + 1 < n) group |= static_cast<std::uint32_t>(in[i + 1]) << 8;
    if (i + 2 < n) group |= in[i + 2];
    emit(kBase64[(group >> 18) & 63]);
    emit(kBase64[(group >> 12) & 63]);
    emit(i + 1 < n ? kBase64[(group >> 6) & 63] : '=');
    emit(i + 2 < n ? kBase64[group & 63] : '=');
  }
  *out = text;
  *outLength = static_cast<int>(p - text);
}

void HexEncode(const void* bytes, int length, char** out, int* outLength) {
  if (length <= 0 || !bytes || !out || !outLength) return;
  // Keeps two digits a byte plus the terminator within an int.
  if (length > (INT32_MAX - 1) / 2) throw std::bad_alloc();
  const auto* in = static_cast<const unsigned char*>(bytes);
  char* text = new char[2 * static_cast<size_t>(length) + 1];
  for (int i = 0; i < length; ++i) {
    text[2 * i] = kHexDigits[in[i] >> 4];
    text[2 * i + 1] = kHexDigits[in[i] & 15];
  }
  text[2 * static_cast<size_t>(length)] = 0;
  *out = text;
  *outLength = 2 * length;
}

void HexDecode(const char* text, int length, unsigned char** out, int* outLength) {
  if (length < 2 || !text || !out || !outLength) return;
  // "4G7" has length 3, so n is 1: the pair "4G" becomes 40 hexadecimal, since G counts as 0, and
  // the 7 is dropped.
  const int n = length / 2;
  auto* data = new unsigned char[static_cast<size_t>(n) + 2]();
  for (int i = 0; i < n; ++i)
    data[i] = static_cast<unsigned char>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
  *out = data;
  *outLength = n;
}

char* Md5Hex(const void* bytes, int length) {
  // A length of 0 is accepted with a non-null pointer and gives the digest of empty input.
  if (!bytes || length < 0) return nullptr;
  Md5 md5;
  md5.Update(bytes, static_cast<size_t>(length));
  unsigned char digest[16];
  md5.Final(digest);
  char* text = new char[40]();
  for (int i = 0; i < 16; ++i) {
    text[2 * i] = kHexDigits[digest[i] >> 4];
    text[2 * i + 1] = kHexDigits[digest[i] & 15];
  }
  return text;
}

int Latin1ToUtf8(const void* bytes, char** out, int length, bool arrayAllocator) {
  // Null bytes are allowed with length 0, which still allocates and returns an empty terminated
  // string.
  if (length < 0 || !out || (!bytes && length > 0)) return 0;
  if (length > (INT32_MAX - 1) / 3) throw std::bad_alloc();
  const size_t size = 3 * static_cast<size_t>(length) + 1;
  char* text = arrayAllocator ? new char[size] : static_cast<char*>(std::malloc(size));
  // Only the malloc branch can arrive here with null; new throws by itself. The caller must
  // release with free or delete[] to match arrayAllocator.
  if (!text) throw std::bad_alloc();
  const auto* in = static_cast<const unsigned char*>(bytes);
  char* p = text;
  for (int i = 0; i < length; ++i) {
    unsigned char b = in[i];
    // Values from 80 hexadecimal up take two bytes: E9 becomes C3 A9.
    if (b < 0x80) {
      *p++ = static_cast<char>(b);
    } else {
      *p++ = static_cast<char>(0xC0 | (b >> 6));
      *p++ = static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  *p = 0;
  *out = text;
  return static_cast<int>(p - text);
}
