#pragma once
#include "platform/system/registry.h"

// The size of the buffer RegGetOrSetString fills: a value is cut to 199 bytes and a zero.
constexpr int kRegStringBufferSize = 200;

// nameAndValue holds the value name on entry and the value's text on success (it must hold
// kRegStringBufferSize bytes). Reads the value under root\subKey; when it is missing and a
// default is given, the default is written as REG_SZ (the key made when needed) and returned.
// 1 with the text, 0 when there is no value and no default. Reading needs no write access.
int RegGetOrSetString(char* nameAndValue, const char* subKey, const char* defaultValue, HKEY root);
