#pragma once
#include "platform/windows_types.h"

class CBitmap;

// Image lists: pictures of one size, kept in order and found by index. Toolbars, the extended
// combo box and list views show images of a list by index; they hold the list's handle, which
// the list's maker keeps and destroys. A handle is never reused, so a destroyed list is found
// no more (a control still holding it shows no images).
struct ImageListData;
using HIMAGELIST = ImageListData*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// Null for a size below 1 or above 256.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds the bitmap as one image, or as a strip of images when it is a whole number of images
// wide; pixels of the mask colour become transparent. Answers the index of the first image
// added, -1 when nothing was.
int ImageList_AddMasked(HIMAGELIST list, CBitmap* bitmap, COLORREF mask);
// An icon of the component's resources (platform/user/resource_images.h), scaled to the size.
int ImageList_AddResourceIcon(HIMAGELIST list, UINT iconId);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// The colour transparent pixels are shown with; CLR_NONE (at first) keeps them transparent.
// Answers the colour before.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);

// The object form; its destructor destroys the list it made.
class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  int Add(CBitmap* bitmap, COLORREF mask);
  int AddResourceIcon(UINT iconId);
  int GetImageCount() const;
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const;
  BOOL Remove(int index);
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: passed where a handle is taken

  HIMAGELIST m_hImageList = nullptr;
};
