/*
 * Checks the Base64, hex and Latin-1 encoders and the MD5 digest against known results. The
 * encoders hand back buffers they allocate, with a length that leaves out the closing zero, and
 * the caller frees them. That is done with delete[], except for the Latin1ToUtf8 form that needs
 * free. The Base64 and Md5Of helpers copy such a buffer into a string, check its closing zero and
 * release it, so the tables of cases can compare plain strings.
 */
#include "foundation/encoders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/md5.h"

namespace {

std::string Base64(const std::string& bytes, bool wrap = true) {
  char* out = nullptr;
  int length = -1;
  Base64Encode(bytes.data(), static_cast<int>(bytes.size()), &out, &length, wrap);
  std::string text(out, static_cast<size_t>(length));
  EXPECT_EQ(out[length], 0);
  delete[] out;
  return text;
}

std::string Md5Of(const std::string& bytes) {
  char* hex = Md5Hex(bytes.data(), static_cast<int>(bytes.size()));
  std::string text(hex);
  EXPECT_EQ(hex[32], 0);
  delete[] hex;
  return text;
}

}  // namespace

TEST(Base64Encode, EncodesWithPaddingAndLineBreaks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abc", "YWJj"},
      {"ab", "YWI="},
      {"a", "YQ=="},
      {std::string("\x00\xFF\xFE", 3), "AP/+"},
  };
  for (const Case& c : cases) EXPECT_EQ(Base64(c.in), c.out);

  // 57 bytes fill a line of exactly 76 characters, and a full line gets its break even at the end
  // of the text: 78 in all. The 58th byte adds a group of four after the break, with no second
  // break, which makes 82.
  std::string line57 = Base64(std::string(57, 'x'));
  ASSERT_EQ(line57.size(), 78u);
  EXPECT_EQ(line57.substr(76), "\r\n");
  std::string line58 = Base64(std::string(58, 'x'));
  ASSERT_EQ(line58.size(), 82u);
  EXPECT_EQ(line58.substr(76, 2), "\r\n");
  EXPECT_EQ(line58.substr(80), "==");
  // Two full lines, each with its own break: 2 * 78 = 156.
  std::string two = Base64(std::string(114, 'x'));
  ASSERT_EQ(two.size(), 156u);
  EXPECT_EQ(two.substr(76, 2), "\r\n");
  EXPECT_EQ(two.substr(154), "\r\n");
}

TEST(Base64Encode, HeaderFormHasNoLineBreaks) {
  // 101 bytes make 34 groups of three, the last one padded, so 136 characters. That is longer than
  // a 76-character line, so a break would show up here.
  std::string credentials = std::string(60, 'u') + ":" + std::string(40, 'p');
  std::string text = Base64(credentials, false);
  EXPECT_EQ(text.size(), 4 * ((credentials.size() + 2) / 3));
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(Base64("abc", false), "YWJj");
}

TEST(Encoders, EmptyInputLeavesTheOutputsAlone) {
  // The pointer to a local and the length 77 are markers: if a call wrote to its outputs, they
  // would change. Nothing is allocated, so nothing is freed.
  char sentinel = 0;
  char* out = &sentinel;
  int length = 77;
  Base64Encode("abc", 0, &out, &length);
  Base64Encode("abc", -3, &out, &length);
  HexEncode("abc", 0, &out, &length);
  EXPECT_EQ(out, &sentinel);
  EXPECT_EQ(length, 77);
  unsigned char byte = 0;
  unsigned char* data = &byte;
  // A single digit forms no pair, so it counts as empty input.
  HexDecode("A", 1, &data, &length);
  EXPECT_EQ(data, &byte);
  EXPECT_EQ(length, 77);
  EXPECT_EQ(Latin1ToUtf8("\xE9", &out, -1), 0);
  EXPECT_EQ(out, &sentinel);
  EXPECT_EQ(Md5Hex(nullptr, 3), nullptr);
}

TEST(HexEncode, WritesUpperCaseDigits) {
  char* out = nullptr;
  int length = 0;
  // The length is passed because the first byte is zero and would end a C string.
  HexEncode("\x00\xAB\x1F", 3, &out, &length);
  EXPECT_STREQ(out, "00AB1F");
  EXPECT_EQ(length, 6);
  delete[] out;
}

// A bad digit counts as zero, so "4G" gives 0x40 and "zz00" gives two zero bytes. An odd last
// digit is dropped: "ABC" gives only 0xAB.
TEST(HexDecode, DecodesPairsAndForgivesBadDigits) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"4a4B", "\x4A\x4B"},
      {"4G", "\x40"},
      {"ABC", "\xAB"},
      {"zz00", std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    unsigned char* out = nullptr;
    int length = 0;
    HexDecode(c.text, static_cast<int>(std::strlen(c.text)), &out, &length);
    ASSERT_EQ(length, static_cast<int>(c.bytes.size())) << c.text;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.bytes) << c.text;
    // Two zero bytes follow the data and are not part of the length.
    EXPECT_EQ(out[length], 0);
    EXPECT_EQ(out[length + 1], 0);
    delete[] out;
  }
}

// Empty text has a digest of its own; it is a null pointer that gives null.
TEST(Md5Hex, MatchesTheReferenceVectors) {
  struct Case {
    std::string in, digest;
  } cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"1234567890123456789012345678901234567890"
       "1234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},  // crosses a block
      {std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21"},
  };
  for (const Case& c : cases) EXPECT_EQ(Md5Of(c.in), c.digest) << c.in.substr(0, 20);
}

TEST(Md5, UpdatesInPiecesGiveTheSameDigest) {
  // Pieces that straddle the 56- and 64-byte boundaries of the padding.
  std::string text(200, 'q');
  // MD5 works on blocks of 64 bytes, so an unfinished block must be kept between updates. A cut at
  // 55 leaves nine bytes to be filled by the second piece, 64 leaves none, and 119 is one block
  // and 55 bytes.
  for (size_t cut : {1u, 55u, 56u, 63u, 64u, 65u, 119u}) {
    Md5 md5;
    md5.Update(text.data(), cut);
    md5.Update(text.data() + cut, text.size() - cut);
    unsigned char digest[16];
    md5.Final(digest);
    char* whole = Md5Hex(text.data(), static_cast<int>(text.size()));
    char hex[33];
    // Each call writes two digits and a zero, which the next pair overwrites; the last zero lands
    // in hex[32].
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02X", digest[i]);
    EXPECT_STREQ(hex, whole) << cut;
    delete[] whole;
  }
}

// Bytes below 0x80 stay single and the others become two bytes, so the output can be twice as long
// as the input. The return value is the output length.
TEST(Latin1ToUtf8, ConvertsEveryByte) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\xE9", "\xC3\xA9"},
      {"A", "A"},
      {"\x80\xFF", "\xC2\x80\xC3\xBF"},
      {"\xC3\xA9", "\xC3\x83\xC2\xA9"},  // never taken as multibyte text
      {"", ""},
  };
  for (const Case& c : cases) {
    char* out = nullptr;
    int length = Latin1ToUtf8(c.in.data(), &out, static_cast<int>(c.in.size()));
    EXPECT_EQ(std::string(out, length), c.out);
    EXPECT_EQ(out[length], 0);
    delete[] out;
  }
  char* heap = nullptr;
  // With false as the last argument the buffer comes from the C heap, hence free instead of
  // delete[].
  Latin1ToUtf8("\xE9", &heap, 1, false);
  EXPECT_STREQ(heap, "\xC3\xA9");
  std::free(heap);
}
