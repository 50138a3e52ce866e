/*
 * Finds a picture resource by id and type, decodes it with QImage and copies its pixels into a
 * bitmap.
 */
#include "platform/user/resource_images.h"

#include <QImage>
#include <cstring>
#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/system/resources.h"

namespace {

BOOL LoadImageResource(UINT id, int type, CBitmap* bitmap) {
  if (!bitmap) return FALSE;
  HRSRC resource = FindResource(std::to_string(id).c_str(), type);
  if (!resource) return FALSE;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(LoadResource(resource)),
                          static_cast<int>(SizeofResource(resource))))
    return FALSE;
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The old picture is released only after the new one has decoded, so a failed lookup or decode
  // keeps it.
  bitmap->DeleteObject();
  if (!bitmap->CreateDIBSection(image.width(), image.height())) return FALSE;
  // Copied row by row, as the two sides may pad their rows differently; a pixel takes 4 bytes.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(bitmap->GetDIBRow(y), image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
  return TRUE;
}

}  // namespace

BOOL LoadBitmapResource(UINT id, CBitmap* bitmap) { return LoadImageResource(id, RT_BITMAP, bitmap); }
BOOL LoadIconResource(UINT id, CBitmap* bitmap) { return LoadImageResource(id, RT_ICON, bitmap); }
