#pragma once

// Byte encoders over raw buffers. Every buffer they return is allocated with new[] and belongs
// to the caller, who releases it with delete[]. Null out-pointers make a call do nothing.

// Standard base64 with "=" padding. With wrapLines a CR LF follows every 76th character (MIME);
// without it the text is one line, as an HTTP header needs. For length <= 0 the outputs are
// left as they were.
void Base64Encode(const void* bytes, int length, char** out, int* outLength,
                  bool wrapLines = true);

// Two upper-case hexadecimal digits a byte, high half first; nothing for length <= 0.
void HexEncode(const void* bytes, int length, char** out, int* outLength);

// Pairs of hexadecimal digits to bytes; other characters count as 0 and an odd last character
// is ignored. The buffer holds two zero bytes after the data. Nothing for length < 2.
void HexDecode(const char* text, int length, unsigned char** out, int* outLength);

// The MD5 digest as 32 upper-case hexadecimal digits in a zero-filled 40-byte buffer; null
// for null bytes or a negative length.
char* Md5Hex(const void* bytes, int length);

// Every byte taken as a Latin-1 character, written as UTF-8 and zero-terminated. The buffer is
// new[]-allocated when arrayAllocator is set, else malloc-allocated. Returns the UTF-8 length;
// nothing is done (and 0 returned) for a negative length.
int Latin1ToUtf8(const void* bytes, char** out, int length, bool arrayAllocator = true);
