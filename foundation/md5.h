#pragma once
#include <cstddef>
#include <cstdint>

// The MD5 message digest of RFC 1321.
class Md5 {
 public:
  Md5() { Init(); }
  virtual ~Md5() = default;

  void Init();
  void Update(const void* bytes, size_t length);
  // Pads, appends the bit count and writes the 16 digest bytes; Init before reusing the state.
  void Final(unsigned char digest[16]);

 private:
  void Transform(const unsigned char block[64]);

  unsigned char block_[64];
  std::uint32_t bitCount_[2];  // low word first
  std::uint32_t state_[4];     // A, B, C, D
};
