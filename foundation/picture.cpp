#include "foundation/picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/services/fetch.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/ole_picture.h"
#include "platform/gdi/picture_limits.h"
#include "platform/gdi/png_decoder.h"
#include "platform/gdi/screen.h"
#include "platform/system/file_system.h"

namespace {

constexpr int kHimetricPerInch = 2540;
// Enough of a picture file for its header: a JPEG's frame header may follow 64 KB of metadata.
constexpr size_t kHeaderBytes = size_t{128} << 10;
// What a fully transparent pixel became when the background was composited in: red 1, green 2,
// blue 3, as the bytes blue, green, red.
constexpr DWORD kCompositeBackground = 0x00010203;

struct MemoryReader {
  const BYTE* data;
  size_t size;
  size_t position;
};

// Copies at most the bytes that remain.
size_t ReadFromMemory(void* context, BYTE* out, size_t count) {
  auto* reader = static_cast<MemoryReader*>(context);
  size_t n = std::min(count, reader->size - reader->position);
  std::memcpy(out, reader->data + reader->position, n);
  reader->position += n;
  return n;
}

int PixelsPerInch(CDC* dc, int index) {
  int ppi = dc ? dc->GetDeviceCaps(index) : 0;
  return ppi > 0 ? ppi : GetScreenPixelsPerInch();
}

}  // namespace

Picture::Picture() = default;
Picture::~Picture() = default;

void Picture::Release() {
  picture.reset();
  width = height = 0;
  himetricWidth = himetricHeight = 0;
}

int Picture::LoadFromURL(const char* url, CDC* dc) {
  if (!url || !*url) {
    Release();
    return 0;
  }
  CString path = url;
  int result = FetchToLocalFile(owner, url, path, nullptr, identity);
  // Only what the request delivered: not a stale earlier download, nor the URL taken as a path.
  if (result != 1 || path.IsEmpty()) {
    Release();
    return 0;
  }
  return LoadFromFile(path, dc);
}

int Picture::LoadFromFile(const char* path, CDC* dc) {
  // Regular files only (a device or a pipe would never end), no larger than a picture within
  // the pixel budget can be, and read whole only once their header claims an allowed size.
  std::string bytes;
  std::uint64_t fileSize = 0;
  const std::uint64_t limit = std::min<std::uint64_t>(MaxPictureFileBytes(), 0x7FFFFFFF);
  bool ok = path && *path && ReadFileStart(path, kHeaderBytes, bytes, fileSize) &&
            fileSize <= limit &&
            IsClaimedPictureSizeAllowed(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  if (ok && fileSize > bytes.size())
    ok = ReadFileStart(path, static_cast<size_t>(limit) + 1, bytes, fileSize) && fileSize <= limit;
  if (!ok) {
    Release();
    return 0;
  }
  return LoadImageData(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()),
                       dc);
}

int Picture::LoadFromMemory(const BYTE* bytes, int size, CDC* dc) {
  return LoadImageData(bytes, size, dc);
}

int Picture::LoadImageData(const BYTE* bytes, int size, CDC* dc) {
  Release();
  dataSize = size > 0 ? size : 0;
  if (!bytes || size <= 0) return 0;
  picture = OleLoadPicture(bytes, static_cast<size_t>(size));
  if (!picture && !LoadPng(bytes, static_cast<size_t>(size))) return 0;
  himetricWidth = picture->get_Width();
  himetricHeight = picture->get_Height();
  width = MulDiv(himetricWidth, PixelsPerInch(dc, LOGPIXELSX), kHimetricPerInch);
  height = MulDiv(himetricHeight, PixelsPerInch(dc, LOGPIXELSY), kHimetricPerInch);
  return 1;
}

int Picture::LoadPng(const BYTE* bytes, size_t size) {
  if (!IsPngSignature(bytes, size)) return 0;
  MemoryReader reader{bytes, size, 0};
  CBitmap dib;
  if (!DecodePng(ReadFromMemory, &reader, &dib)) return 0;
  width = himetricWidth = dib.Width();
  height = himetricHeight = dib.Height();
  // The pixels keep their alpha, so transparent parts stay transparent; an opaque pixel of the
  // old background colour still comes out black.
  for (int y = 0; y < height; ++y) {
    DWORD* row = dib.GetDIBRow(y);
    for (int x = 0; x < width; ++x)
      if (row[x] == (0xFF000000u | kCompositeBackground)) row[x] = 0xFF000000u;
  }
  picture = OleCreatePictureIndirect(&dib);
  if (!picture) {
    Release();
    return 0;
  }
  return 1;
}

int Picture::Draw(const RECT* target, const RECT* source, CDC* dc, int x, int y) {
  if (!picture || !dc) return 0;
  long long left = x, top = y, drawWidth = width, drawHeight = height;
  if (target) {
    left = static_cast<long long>(target->left) + x;
    top = static_cast<long long>(target->top) + y;
    long long targetWidth = target->right - target->left;
    long long targetHeight = target->bottom - target->top;
    drawWidth = targetWidth;
    drawHeight = targetHeight;
    if (keepAspect && width > 0 && height > 0) {
      long long fitted = static_cast<long long>(height) * targetWidth / width;
      if (targetHeight < fitted)
        drawWidth = std::min(targetWidth, static_cast<long long>(width) * targetHeight / height);
      else
        drawHeight = fitted;
    }
  }
  long long sourceWidth = himetricWidth, sourceHeight = himetricHeight;
  if (source) {
    long long w = source->right - source->left;
    long long h = source->bottom - source->top;
    if (w < width && width > 0) sourceWidth = w * himetricWidth / width;
    if (h < height && height > 0) sourceHeight = h * himetricHeight / height;
  }
  RECT bounds{static_cast<LONG>(left), static_cast<LONG>(top),
              static_cast<LONG>(left + drawWidth), static_cast<LONG>(top + drawHeight)};
  picture->Render(dc, static_cast<int>(left), static_cast<int>(top), static_cast<int>(drawWidth),
                  static_cast<int>(drawHeight), 0, himetricHeight,
                  static_cast<LONG>(sourceWidth), -static_cast<LONG>(sourceHeight), &bounds);
  return 1;
}

int Picture::RenderToBitmap(CBitmap* out, CDC* dc, COLORREF& colour, int plain) {
  if (!out || !dc) return 0;
  out->DeleteObject();
  CDC memory;
  memory.CreateCompatibleDC(dc);
  // Without a picture there is nothing to render into, and the caller's colour stays.
  if (!out->CreateCompatibleBitmap(dc, width, height)) return 1;
  CBitmap* previous = memory.SelectObject(out);
  auto fillWithColour = [&] {
    memory.FillSolidRect(0, 0, width, height, colour);
    COLORREF realised = memory.GetPixel(0, 0);
    if (realised != CLR_INVALID) colour = realised;
  };
  if (plain) {
    fillWithColour();
    Draw(nullptr, nullptr, &memory, 0, 0);
  } else {
    CDC scratch;
    scratch.CreateCompatibleDC(dc);
    CBitmap drawn;
    drawn.CreateCompatibleBitmap(dc, width, height);
    CBitmap* scratchPrevious = scratch.SelectObject(&drawn);
    scratch.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    if (Draw(nullptr, nullptr, &scratch, 0, 0)) {
      fillWithColour();
      for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
          COLORREF c = scratch.GetPixel(px, py);
          if (c == RGB(255, 255, 255)) continue;
          if (c == 0) {
            memory.SetPixel(px, py, 0);
            continue;
          }
          int level = static_cast<int>(0.587 * GetGValue(c) + 0.114 * GetBValue(c) +
                                       0.299 * GetRValue(c)) % 256;
          BYTE grey = static_cast<BYTE>(level > 215 ? 255 : level + 40);
          memory.SetPixel(px, py, RGB(grey, grey, grey));
        }
      }
    }
    scratch.SelectObject(scratchPrevious);
  }
  memory.SelectObject(previous);
  return 1;
}
