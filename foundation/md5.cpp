/*
 * Computes a 16-byte MD5 digest of input that may arrive in pieces. Init sets the starting state,
 * Update gathers bytes into a 64-byte block and runs Transform on each full one, and Final pads,
 * appends the length and writes the digest. The block's fill level is not stored but derived from
 * the bit count. Final alters the state, so another message needs Init first.
 */
#include "foundation/md5.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// K[i] = floor(|sin(i + 1)| * 2^32), exact in double precision.
const std::array<std::uint32_t, 64>& SineTable() {
  static const std::array<std::uint32_t, 64> table = [] {
    std::array<std::uint32_t, 64> k{};
    for (int i = 0; i < 64; ++i)
      k[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    return k;
  }();
  return table;
}

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must be 1 to 31, as a shift by 32 is undefined; kShift holds 4 to 23.
std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void StoreLittleEndian(std::uint32_t value, unsigned char* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

void Md5::Init() {
  std::memset(block_, 0, sizeof block_);
  bitCount_[0] = bitCount_[1] = 0;
  state_[0] = 0x67452301;
  state_[1] = 0xEFCDAB89;
  state_[2] = 0x98BADCFE;
  state_[3] = 0x10325476;
}

void Md5::Transform(const unsigned char block[64]) {
  const auto& k = SineTable();
  std::uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    // Built from single bytes, so the host's byte order and alignment do not matter.
    m[i] = static_cast<std::uint32_t>(block[4 * i]) |
           (static_cast<std::uint32_t>(block[4 * i + 1]) << 8) |
           (static_cast<std::uint32_t>(block[4 * i + 2]) << 16) |
           (static_cast<std::uint32_t>(block[4 * i + 3]) << 24);
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    f += a + k[i] + m[g];
    a = d;
    d = c;
    c = b;
    // b still holds its old value, already copied to c.
    b += RotateLeft(f, kShift[i]);
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void Md5::Update(const void* bytes, size_t length) {
  const auto* in = static_cast<const unsigned char*>(bytes);
  // Bytes waiting in block_: after 70 bytes the count is 560 bits, and 70 & 63 gives 6.
  size_t used = (bitCount_[0] >> 3) & 63;
  std::uint64_t bits = (static_cast<std::uint64_t>(bitCount_[1]) << 32) | bitCount_[0];
  bits += static_cast<std::uint64_t>(length) << 3;
  bitCount_[0] = static_cast<std::uint32_t>(bits);
  bitCount_[1] = static_cast<std::uint32_t>(bits >> 32);
  while (length > 0) {
    size_t take = 64 - used < length ? 64 - used : length;
    std::memcpy(block_ + used, in, take);
    used += take;
    in += take;
    length -= take;
    if (used == 64) {
      Transform(block_);
      used = 0;
    }
  }
}

void Md5::Final(unsigned char digest[16]) {
  unsigned char count[8];
  // Saved before padding, because Update counts the padding too.
  StoreLittleEndian(bitCount_[0], count);
  StoreLittleEndian(bitCount_[1], count + 4);
  size_t used = (bitCount_[0] >> 3) & 63;
  static const unsigned char kPadding[64] = {0x80};
  // Fills up to 56 modulo 64, leaving 8 bytes for the length: 3 used bytes take 53, while 60 take
  // 60 and run into another block.
  Update(kPadding, used < 56 ? 56 - used : 120 - used);
  Update(count, 8);
  for (int i = 0; i < 4; ++i) StoreLittleEndian(state_[i], digest + 4 * i);
}
