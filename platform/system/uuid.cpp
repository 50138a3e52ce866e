/*
 * Wraps libuuid's random UUIDs and their text form, with a switch that makes creation fail.
 */
#include "platform/system/uuid.h"

#include <uuid/uuid.h>

#include <atomic>
#include <cstring>

namespace {
std::atomic<bool> failForTests{false};
}

RPC_STATUS UuidCreate(UUID* uuid) {
  // On failure the caller's UUID is left unchanged.
  if (!uuid || failForTests) return RPC_S_UUID_NO_ADDRESS;
  uuid_t value;
  uuid_generate_random(value);
  std::memcpy(uuid->bytes, value, sizeof uuid->bytes);
  return RPC_S_OK;
}

RPC_STATUS UuidToString(const UUID& uuid, std::string& text) {
  uuid_t value;
  std::memcpy(value, uuid.bytes, sizeof uuid.bytes);
  // 36 characters and the terminating zero, which the assignment below leaves out.
  char buffer[37];
  uuid_unparse_lower(value, buffer);
  text.assign(buffer, 36);
  return RPC_S_OK;
}

void SetUuidCreateFailsForTests(bool fails) { failForTests = fails; }
