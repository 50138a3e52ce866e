#pragma once
#include "platform/windows_types.h"

// The framework's control bars (its toolbar and rebar): their styles, kept apart from the
// window's own, and their window ids.
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_REBAR = 0xE804;
