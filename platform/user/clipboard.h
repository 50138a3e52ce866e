#pragma once
#include <string>

#include "platform/user/global_memory.h"
#include "platform/user/messages.h"

// The clipboard over Qt's. Between OpenClipboard and CloseClipboard a window empties it and puts
// blocks on it; CloseClipboard hands them to the system clipboard at once.
//
// CF_TEXT holds NUL-terminated UTF-8 text and is the system's plain text (text/plain as UTF-8,
// offered to other programs as UTF8_STRING and text/plain;charset=utf-8); CF_UNICODETEXT is the
// same text as NUL-terminated UTF-16. A registered format "Name" travels as the MIME type
// "application/x-quillnote-name" (lower case, blanks as "-") holding the block's text up to its NUL.
// Pictures (CF_BITMAP), file lists (CF_HDROP) and the CF_HTML description of "HTML Format" as
// other programs offer it (text/html) belong here when the paste code needs them.

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;
constexpr UINT CF_HDROP = 15;

// The same id for the same name (ASCII case ignored) for the life of the process, from 0xC000 on;
// 0 for an empty name.
UINT RegisterClipboardFormat(const char* name);
// The name of a registered format; 0 for any other id.
int GetClipboardFormatName(UINT format, char* buffer, int size);
// The MIME type a format travels as; empty when it has none.
std::string ClipboardMimeType(UINT format);

// FALSE while the clipboard is open already, or without an application object.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes the block (freed by the clipboard). Answers it, or null when the clipboard is not open.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
// A block the clipboard owns, valid until CloseClipboard; null when the format is not there.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
