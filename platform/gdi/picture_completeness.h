#pragma once
#include <cstddef>
#include <string_view>

#include "platform/windows_types.h"

// Whether the data of a "bmp", "gif" or "jpeg" picture runs to its end. The readers would turn a
// file cut short into a partly grey or black picture; a picture that did not arrive whole is
// refused instead. Other formats answer true.
bool IsPictureDataComplete(std::string_view format, const BYTE* data, size_t size);
