#include "foundation/system_values.h"

#include <cstring>
#include <random>

#include "platform/system/time_zone.h"
#include "platform/system/uuid.h"
#include "platform/text_encoding.h"

namespace {

// A version-4 UUID from the standard library's generator, so that ids made without the system's
// help still differ from each other.
UUID RandomUuid() {
  std::random_device device;
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
  UUID uuid{};
  for (unsigned char& b : uuid.bytes) b = static_cast<unsigned char>(generator());
  uuid.bytes[6] = static_cast<unsigned char>((uuid.bytes[6] & 0x0F) | 0x40);
  uuid.bytes[8] = static_cast<unsigned char>((uuid.bytes[8] & 0x3F) | 0x80);
  return uuid;
}

}  // namespace

void CreateGuidString(char* out) {
  if (!out) return;
  UUID uuid{};
  std::string text;
  if (UuidCreate(&uuid) != RPC_S_OK || UuidToString(uuid, text) != RPC_S_OK || text.size() != 36) {
    UuidToString(RandomUuid(), text);
  }
  for (char& c : text) c = AsciiToUpper(c);
  std::memcpy(out, text.c_str(), 37);
}

void GetTimeZoneName(std::string& out) { out = GetTimeZoneStandardName(); }
