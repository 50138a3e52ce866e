/*
 * Moves data between global memory blocks and Qt's clipboard, one open session at a time. A block
 * that is set is turned into bytes at once and held as pending; closing builds a single QMimeData
 * from all pending formats. Reads bypass the pending data and ask Qt directly, so data set in a
 * session cannot be read back before it is closed. Blocks accepted or handed out gather in the
 * session's list and are freed together on closing.
 */
#include "platform/user/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>
#include <map>
#include <vector>

#include "platform/text_encoding.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;

// The two members grow together and nothing is removed, so an id stays a valid index: the third
// name registered gets 0xC002 and sits at names[2].
struct Formats {
  std::map<std::string, UINT> ids;  // by lower-cased name
  std::vector<std::string> names;   // index: id - kFirstRegistered
};

// Built on first use, so a format can be registered even while other files' static objects are
// still being initialised.
Formats& Registered() {
  static Formats formats;
  return formats;
}

struct Session {
  bool open = false;
  // Lets a close with nothing pending still clear the system clipboard.
  bool emptied = false;
  std::map<UINT, std::string> pending;  // what CloseClipboard hands over, as bytes
  std::vector<HGLOBAL> blocks;          // blocks given or handed out during the session
};

Session session;

QClipboard* SystemClipboard() {
  // Qt's clipboard needs a GUI application; a plain QCoreApplication, or none, gives null here.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

bool IsText(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }

// The block's contents up to its terminator, as UTF-8.
std::string BlockText(UINT format, HGLOBAL block) {
  size_t size = GlobalSize(block);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  std::string text;
  if (format == CF_UNICODETEXT) {
    std::u16string units;
    // Stops before an odd last byte: a block of 5 bytes yields at most the units at 0 and 2.
    for (size_t i = 0; i + 1 < size; i += 2) {
      char16_t u;
      std::memcpy(&u, bytes + i, 2);
      if (!u) break;
      units += u;
    }
    text = Utf16ToUtf8(units);
  } else {
    // The bound matters for a block that carries no NUL: the text then ends with the block.
    text.assign(bytes, strnlen(bytes, size));
  }
  GlobalUnlock(block);
  return text;
}

// Relies on blocks being zero-filled: the extra terminator bytes are never written, only left
// zero. They also keep the size above 0 for empty data, which GlobalAlloc would otherwise refuse.
HGLOBAL NewBlock(const void* data, size_t size, size_t terminator) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size + terminator);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  session.blocks.push_back(block);
  return block;
}

void FreeSessionBlocks() {
  for (HGLOBAL block : session.blocks) GlobalFree(block);
  session.blocks.clear();
}

}  // namespace

UINT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  Formats& formats = Registered();
  std::string key = AsciiLower(name);
  auto found = formats.ids.find(key);
  if (found != formats.ids.end()) return found->second;
  UINT id = kFirstRegistered + static_cast<UINT>(formats.names.size());
  formats.ids.emplace(key, id);
  // Keeps the spelling of the first registration; later ones that differ only in case get the same
  // id and leave it unchanged.
  formats.names.push_back(name);
  return id;
}

int GetClipboardFormatName(UINT format, char* buffer, int size) {
  Formats& formats = Registered();
  if (format < kFirstRegistered || format - kFirstRegistered >= formats.names.size()) return 0;
  if (!buffer || size <= 0) return 0;
  const std::string& name = formats.names[format - kFirstRegistered];
  // Leaves room for the NUL: with size 5, "HTML Format" is cut to "HTML" and the answer is 4.
  size_t n = name.size() < static_cast<size_t>(size - 1) ? name.size() : static_cast<size_t>(size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

std::string ClipboardMimeType(UINT format) {
  if (IsText(format)) return "text/plain";
  Formats& formats = Registered();
  if (format < kFirstRegistered || format - kFirstRegistered >= formats.names.size()) return {};
  // "HTML Format" ends up as the suffix "html-format".
  std::string mime = "application/x-quillnote-" + AsciiLower(formats.names[format - kFirstRegistered]);
  for (char& c : mime)
    if (c == ' ' || c == '\t') c = '-';
  return mime;
}

BOOL OpenClipboard(HWND) {
  if (session.open || !SystemClipboard()) return FALSE;
  session.open = true;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!session.open) return FALSE;
  session.emptied = true;
  session.pending.clear();
  return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
  if (!session.open || !block) return nullptr;
  std::string mime = ClipboardMimeType(format);
  session.blocks.push_back(block);
  if (mime.empty()) return nullptr;
  // The contents are copied now, so later writes to the block do not reach the clipboard. Setting
  // a format again replaces its earlier bytes.
  session.pending[format] = BlockText(format, block);
  return block;
}

BOOL CloseClipboard() {
  if (!session.open) return FALSE;
  QClipboard* clipboard = SystemClipboard();
  if (clipboard && (session.emptied || !session.pending.empty())) {
    auto* data = new QMimeData;
    // The map runs in ascending id order, so when both text formats are pending CF_UNICODETEXT
    // (13) follows CF_TEXT (1) and its text is the one that stays.
    for (auto& [format, bytes] : session.pending) {
      if (IsText(format))
        data->setText(QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())));
      else
        data->setData(QString::fromStdString(ClipboardMimeType(format)),
                      QByteArray(bytes.data(), static_cast<int>(bytes.size())));
    }
    // Qt takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data);
  }
  // Must come before the reset, which would drop the list of blocks still to be freed.
  FreeSessionBlocks();
  session = Session{};
  return TRUE;
}

HGLOBAL GetClipboardData(UINT format) {
  QClipboard* clipboard = SystemClipboard();
  if (!session.open || !clipboard) return nullptr;
  const QMimeData* data = clipboard->mimeData();
  if (!data) return nullptr;
  if (format == CF_TEXT) {
    if (!data->hasText()) return nullptr;
    QByteArray text = data->text().toUtf8();
    return NewBlock(text.constData(), static_cast<size_t>(text.size()), 1);
  }
  if (format == CF_UNICODETEXT) {
    if (!data->hasText()) return nullptr;
    QString text = data->text();
    // QString counts UTF-16 units, hence two bytes each: "ab" makes a block of 4 + 2 bytes.
    return NewBlock(text.utf16(), static_cast<size_t>(text.size()) * 2, 2);
  }
  std::string mime = ClipboardMimeType(format);
  if (mime.empty() || !data->hasFormat(QString::fromStdString(mime))) return nullptr;
  QByteArray bytes = data->data(QString::fromStdString(mime));
  return NewBlock(bytes.constData(), static_cast<size_t>(bytes.size()), 1);
}

// Needs no open session, unlike GetClipboardData.
BOOL IsClipboardFormatAvailable(UINT format) {
  QClipboard* clipboard = SystemClipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return FALSE;
  if (IsText(format)) return data->hasText();
  std::string mime = ClipboardMimeType(format);
  return !mime.empty() && data->hasFormat(QString::fromStdString(mime));
}
