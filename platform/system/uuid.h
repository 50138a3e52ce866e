#pragma once
#include <string>

// UUIDs from the system (libuuid), shaped like the RPC calls.
struct UUID {
  unsigned char bytes[16];
};

using RPC_STATUS = long;
constexpr RPC_STATUS RPC_S_OK = 0;
constexpr RPC_STATUS RPC_S_UUID_NO_ADDRESS = 1739;

RPC_STATUS UuidCreate(UUID* uuid);
// The standard text form: 36 characters, lower-case hexadecimal digits and hyphens.
RPC_STATUS UuidToString(const UUID& uuid, std::string& text);

// While set, UuidCreate reports failure (for tests of the callers' fallback).
void SetUuidCreateFailsForTests(bool fails);
