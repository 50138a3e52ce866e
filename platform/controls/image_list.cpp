/*
 * Keeps image lists in a map from handle to data and produces the pictures that controls draw.
 * Each call looks its handle up again, so an unknown or destroyed handle gives a failure value
 * instead of a dangling pointer. Added pictures are cut or scaled to the list's size and stored
 * with their transparency; the background colour is applied only when an image is fetched.
 * CImageList owns one handle and forwards to these functions.
 */
#include "platform/controls/image_list.h"

#include <QPainter>
#include <map>
#include <memory>
#include <vector>

#include "platform/controls/internal/image_list_images.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/internal/qt_handles.h"
#include "platform/user/resource_images.h"

// Reached only through Find: an HIMAGELIST has this pointer type but holds a counter value, and
// must never be dereferenced.
struct ImageListData {
  int cx = 16;
  int cy = 16;
  COLORREF background = CLR_NONE;
  std::vector<QImage> images;  // each cx by cy, premultiplied ARGB
};

namespace {

// The live lists by handle; handles count up and are never given twice.
std::map<HIMAGELIST, std::unique_ptr<ImageListData>>& Lists() {
  static std::map<HIMAGELIST, std::unique_ptr<ImageListData>> lists;
  return lists;
}
// Incremented before use, so the first handle is 1 and null never names a list.
std::uintptr_t lastHandle = 0;

ImageListData* Find(HIMAGELIST list) {
  auto it = Lists().find(list);
  return it == Lists().end() ? nullptr : it->second.get();
}

int AddImages(ImageListData& data, QImage picture) {
  int first = static_cast<int>(data.images.size());
  // A picture is a strip only if its height matches and its width divides evenly. In a 16 by 16
  // list, 48 by 16 gives three images, while 40 by 16 gives one, squeezed to 16 by 16.
  int count = picture.width() % data.cx == 0 && picture.height() == data.cy ? picture.width() / data.cx : 1;
  for (int i = 0; i < count; ++i) {
    QImage image = count == 1 ? picture : picture.copy(i * data.cx, 0, data.cx, data.cy);
    if (image.width() != data.cx || image.height() != data.cy)
      image = image.scaled(data.cx, data.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    data.images.push_back(image.convertToFormat(kBitmapFormat));
  }
  return first;
}

}  // namespace

// The flags and the two counts are ignored; the image vector grows as needed.
HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx < 1 || cy < 1 || cx > 256 || cy > 256) return nullptr;
  auto handle = reinterpret_cast<HIMAGELIST>(++lastHandle);
  auto data = std::make_unique<ImageListData>();
  data->cx = cx;
  data->cy = cy;
  Lists()[handle] = std::move(data);
  return handle;
}

// Destroying a list twice, or passing null, finds no entry and answers FALSE.
BOOL ImageList_Destroy(HIMAGELIST list) { return Lists().erase(list) ? TRUE : FALSE; }

int ImageList_AddMasked(HIMAGELIST list, CBitmap* bitmap, COLORREF mask) {
  ImageListData* data = Find(list);
  if (!data || !bitmap || !bitmap->IsValid()) return -1;
  QImage picture = BitmapDataOf(*bitmap)->image.convertToFormat(kBitmapFormat);
  for (int y = 0; y < picture.height(); ++y) {
    // scanLine detaches the image from shared data, so the caller's bitmap stays unchanged.
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if ((FromPixel(row[x]) & 0xFFFFFF) == (mask & 0xFFFFFF)) row[x] = 0;
  }
  // Masking comes before any scaling, since smooth scaling blends neighbouring colours and an
  // exact match would then miss the blended pixels.
  return AddImages(*data, std::move(picture));
}

int ImageList_AddResourceIcon(HIMAGELIST list, UINT iconId) {
  ImageListData* data = Find(list);
  CBitmap icon;
  if (!data || !LoadIconResource(iconId, &icon)) return -1;
  QImage image = BitmapDataOf(icon)->image;
  // Scaled here first so that AddImages takes the icon as a single image. A 32 by 16 icon in a 16
  // by 16 list would otherwise be split into two.
  if (image.width() != data->cx || image.height() != data->cy)
    image = image.scaled(data->cx, data->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return AddImages(*data, std::move(image));
}

int ImageList_GetImageCount(HIMAGELIST list) {
  ImageListData* data = Find(list);
  return data ? static_cast<int>(data->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  ImageListData* data = Find(list);
  if (!data) return FALSE;
  if (cx) *cx = data->cx;
  if (cy) *cy = data->cy;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
  ImageListData* data = Find(list);
  // The same answer as for a list without a background, so CLR_NONE does not prove that the list
  // is missing.
  if (!data) return CLR_NONE;
  COLORREF before = data->background;
  data->background = colour;
  return before;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  ImageListData* data = Find(list);
  return data ? data->background : CLR_NONE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  ImageListData* data = Find(list);
  if (!data) return FALSE;
  if (index == -1) {
    data->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(data->images.size())) return FALSE;
  // Later images move down by one: after removing index 1, the former image 2 is found at 1, and
  // indexes held by controls must follow.
  data->images.erase(data->images.begin() + index);
  return TRUE;
}

QImage ImageListImage(HIMAGELIST list, int index) {
  ImageListData* data = Find(list);
  if (!data || index < 0 || index >= static_cast<int>(data->images.size())) return QImage();
  if (data->background == CLR_NONE) return data->images[static_cast<size_t>(index)];
  // Composes a new picture on the filled background; the stored image keeps its transparency, so
  // the colour can be changed later.
  QImage shown(data->cx, data->cy, kBitmapFormat);
  shown.fill(ToQRgb(data->background));
  QPainter painter(&shown);
  painter.drawImage(0, 0, data->images[static_cast<size_t>(index)]);
  return shown;
}

QPixmap ImageListPixmap(HIMAGELIST list, int index) {
  QImage image = ImageListImage(list, index);
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// --- CImageList ----------------------------------------------------------------------------------

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // The old list goes first, even if the new size is then refused; the object is left without a
  // list in that case.
  DeleteImageList();
  m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
  return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ImageList_Destroy(m_hImageList);
  // Cleared so that a later call or the destructor does not destroy the list again.
  m_hImageList = nullptr;
  return TRUE;
}

// Before Create the handle is null, which no list has, so this and the methods below answer with
// their failure values.
int CImageList::Add(CBitmap* bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, bitmap, mask); }
int CImageList::AddResourceIcon(UINT iconId) { return ImageList_AddResourceIcon(m_hImageList, iconId); }
int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
COLORREF CImageList::SetBkColor(COLORREF colour) { return ImageList_SetBkColor(m_hImageList, colour); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }
