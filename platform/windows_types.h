#pragma once
#include <cstdint>

// The plain value types the engine's calls are written with.
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using LPCSTR = const char*;
using LPSTR = char*;
using WCHAR = char16_t;
using LPCWSTR = const char16_t*;

// A window handle: opaque to the engine; the window layer gives it meaning.
struct HWND__;
using HWND = HWND__*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
