// The recursive paint of Part of the tree as one loop: each element's background, background
// image, markers, own content, borders and overlay, then its children, then the root's float
// pass and the handles of a selected object.
#include <algorithm>
#include <vector>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "foundation/picture.h"
#include "foundation/str_buf.h"
#include "foundation/url_helpers.h"
#include "layout/flow/line_index.h"
#include "layout/paint/draw_helpers.h"
#include "layout/paint/paint_extents.h"
#include "layout/paint/paint_kinds.h"
#include "layout/paint/repaint.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/image_cache.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

constexpr COLORREF kBlack = 0;
constexpr COLORREF kHandleFill = 0xFFFFFF;
constexpr LONG kHandleSize = 6;

bool InsideTable(const Element& e) { return e.FindAncestorByTag(tag_code::kTable) != nullptr; }

// Step 2: a marked cell of a cell selection made by the table commands.
bool FillsCellSelection(Element& e, CDC* dc, const RECT& r) {
  if (!(e.isCell || e.tagCode == tag_code::kCaption) || !e.cellSelected || !InsideTable(e))
    return false;
  if (!e.owner || e.owner->GetCellSelectionCount() <= 1) return false;
  FillRectColor(dc, r, kBlack);
  return true;
}

// Step 4 with a colour of -2: whether an ancestor's background image shows through before an
// ancestor's colour does.
bool ImageShowsThrough(const Element& e) {
  for (const Element* a = e.parent; a; a = a->parent) {
    if (a->Style().backgroundImageSet) return true;
    if (a->Style().backgroundColorSet && a->Style().backgroundColor != kColorTransparent) return false;
  }
  return false;
}

void PaintBackgroundColor(Element& e, CDC* dc, const RECT& r, const RECT& area, bool filled,
                          BOOL floats) {
  const StyleBlock& s = e.Style();
  if (!s.backgroundColorSet || filled) {
    if (&e == e.root) {
      FillRectColor(dc, r, e.Extra().rootBackgroundColor);
      e.backgroundColor = e.Extra().rootBackgroundColor;
      return;
    }
    e.backgroundColor = e.parent ? e.parent->backgroundColor : kWhite;
    dc->SetBkColor(e.backgroundColor);
    if (e.IsFloat() && floats && !filled) FillRectColor(dc, r, e.selected ? kBlack : e.backgroundColor);
    return;
  }
  COLORREF colour;
  if (s.backgroundColor == kColorTransparent) {
    colour = e.parent ? e.parent->backgroundColor : e.Extra().rootBackgroundColor;
    if (ImageShowsThrough(e)) {
      e.backgroundColor = colour;
      return;
    }
  } else {
    colour = static_cast<COLORREF>(s.backgroundColor) & 0xFFFFFF;
  }
  FillRectColor(dc, area, colour);
  e.backgroundColor = colour;
}

// Where the tiling starts on one axis: the position in pixels, or the percentage of the room
// left, with the tiling moved back so that one tile sits at that place.
void TileStart(LONG room, LONG tile, int position, bool pixels, LONG& place, LONG& start) {
  place = pixels ? position : (room >= tile ? (room - tile) * position / 100 : 0);
  start = pixels ? place : place - (place / tile + 1) * tile;
}

// The tiles are kept inside the background area: those that start left of or above it, and
// the last ones of a row or column, would otherwise cover the neighbours painted before.
void PaintBackgroundImage(Element& e, CDC* dc, const RECT& area) {
  const StyleBlock& s = e.Style();
  if (!s.backgroundImageSet || s.backgroundImage.empty()) return;
  bool noRepeat = (s.backgroundRepeat & kNoRepeat) && !(s.backgroundRepeat & (kRepeatX | kRepeatY));
  if (noRepeat && e.isInline && e.GetWrapGroup()) {
    LONG state = e.wrapState;
    bool right = (s.backgroundRepeat & kPositionRight) != 0;
    if (right ? !(state == 0 || state == 1) : !(state == 0 || state == -1)) return;
  }
  StrBuf url;
  ElementDocument* doc = e.GetDocument();
  const char* base = doc ? doc->baseURL.str().c_str() : "";
  if (!ResolveUrl(base, s.backgroundImage.c_str(), url) || url.IsEmpty()) url = s.backgroundImage.c_str();
  Picture* picture = GetImage(&e, url.GetBuffer(), dc);
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return;
  const LONG pw = picture->GetWidth(), ph = picture->GetHeight();
  const LONG aw = area.right - area.left, ah = area.bottom - area.top;
  LONG x, y, startX, startY;
  TileStart(aw, pw, s.backgroundX, (s.backgroundPixelFlags & 0x00FF) != 0, x, startX);
  TileStart(ah, ph, s.backgroundY, (s.backgroundPixelFlags & 0xFF00) != 0, y, startY);
  LONG columns = (aw - startX) / pw + 1;
  LONG rows = (ah - startY) / ph + 1;
  int saved = dc->SaveDC();
  RECT clip{};
  if (!saved || dc->IntersectClipRect(&area) == NULLREGION || dc->GetClipBox(&clip) == ERROR ||
      IsRectEmpty(&clip)) {
    if (saved) dc->RestoreDC(saved);
    return;
  }
  auto draw = [&](LONG px, LONG py) {
    RECT place{area.left + px, area.top + py, area.left + px + pw, area.top + py + ph};
    picture->Draw(&place, nullptr, dc, 0, 0);
  };
  bool repeatX = s.backgroundRepeat & kRepeatX, repeatY = s.backgroundRepeat & kRepeatY;
  if (noRepeat || rows <= 0) {
    draw(x, y);
  } else {
    // Only the tiles inside the visible rows are drawn: a band of a tall element costs its own
    // tiles only.
    auto firstIndex = [](LONG from, LONG start, LONG tile) { return std::max<LONG>(0, (from - start) / tile); };
    LONG c0 = firstIndex(clip.left - area.left, startX, pw);
    LONG r0 = firstIndex(clip.top - area.top, startY, ph);
    LONG c1 = std::min(columns, (clip.right - area.left - startX) / pw + 1);
    LONG r1 = std::min(rows, (clip.bottom - area.top - startY) / ph + 1);
    if (repeatX && !repeatY) {
      for (LONG c = c0; c < c1; ++c) draw(startX + c * pw, y);
    } else if (repeatY && !repeatX) {
      for (LONG r = r0; r < r1; ++r) draw(x, startY + r * ph);
    } else {
      for (LONG r = r0; r < r1; ++r)
        for (LONG c = c0; c < c1; ++c) draw(startX + c * pw, startY + r * ph);
    }
  }
  dc->RestoreDC(saved);
}

// Steps 1 to 6 of one element at its origin.
void PaintOwn(Element& e, CDC* dc, LONG ox, LONG oy, BOOL floats) {
  RECT r = e.box;
  OffsetRect(&r, ox, oy);
  e.wrapState = -2;
  bool filled = FillsCellSelection(e, dc, r);
  RECT area = r;
  const StyleBlock& s = e.Style();
  if (paint::IsSpanningBlock(e) && ((s.backgroundColorSet && !filled) || s.backgroundImageSet) &&
      paint::HasNoWidth(e))
    area.right = area.left + paint::ContentWidth(e);
  PaintBackgroundColor(e, dc, r, area, filled, floats);
  PaintBackgroundImage(e, dc, area);
  e.DrawTagMarkers(dc, ox, oy);
  e.SelPaint(dc, ox, oy);
  e.PaintBox(dc, ox, oy, nullptr);
  e.DrawOverlay(dc, ox, oy);
}

// Step 8: the frame and handles of a selected image or table.
void PaintSelectionHandles(Element& e, CDC* dc, LONG ox, LONG oy) {
  bool image = e.tagCode == tag_code::kImg;
  if (!e.Extra().resizingState || !(image || e.tagCode == tag_code::kTable)) return;
  RECT r = e.box;
  OffsetRect(&r, ox, oy);
  FrameRectColor(dc, r, kBlack);
  RECT in = r;
  InflateRect(&in, -1, -1);
  LONG midX = in.left + (in.right - in.left) / 2 - kHandleSize / 2;
  LONG midY = in.top + (in.bottom - in.top) / 2 - kHandleSize / 2;
  LONG right = in.right - kHandleSize, bottom = in.bottom - kHandleSize;
  std::vector<POINT> handles;
  if (image) {
    handles = {{right, in.top}, {right, midY},  {right, bottom},  {midX, bottom},
               {in.left, bottom}, {in.left, midY}, {in.left, in.top}, {midX, in.top}};
  } else {
    handles = {{in.left, midY}, {right, midY}};
  }
  for (POINT p : handles) {
    RECT h{p.x, p.y, p.x + kHandleSize, p.y + kHandleSize};
    FillRectColor(dc, h, kHandleFill);
    FrameRectColor(dc, h, kBlack);
  }
}

bool PaintsIntoBackBuffer(const Element& e, const CDC* dc) {
  return &e == e.root && e.drawing && e.drawing->memoryDC.get() == dc && !e.drawing->paintingBand;
}

}  // namespace

void Element::Paint(CDC* dc, LONG x, LONG y, BOOL floats) {
  if (!dc) return;
  if (PaintsIntoBackBuffer(*this, dc)) {
    // The bands are painted when they are next shown.
    paint::RepaintWhole(*this);
    return;
  }
  Element* r = root ? root : this;
  RECT clip{};
  if (dc->GetClipBox(&clip) == ERROR || IsRectEmpty(&clip)) return;
  // Into a band of the back buffer, every element painted records where: the shift from this
  // paint's coordinates to the document's.
  const bool recording = r->drawing && r->drawing->paintingBand && r->drawing->memoryDC.get() == dc;
  POINT shift{0, 0};
  if (recording) {
    POINT origin = paint::DocumentOrigin(*this);
    shift = POINT{x + position.x - origin.x, y + flow::PlaceOf(*this).y - origin.y};
  }

  struct Frame {
    Element* e;
    LONG x, y;
    Element* next;
    Element* last;
  };
  std::vector<Frame> stack;
  auto enter = [&](Element* e, LONG px, LONG py) {
    if (e->IsFloat() && !floats) return;
    LONG ox = px + e->position.x, oy = py + flow::PlaceOf(*e).y;
    if (!paint::Reaches(*e, oy, clip.top, clip.bottom)) return;
    PaintOwn(*e, dc, ox, oy, floats);
    if (recording) paint::RecordPainted(*e, POINT{ox - shift.x, oy - shift.y});
    paint::ChildRange range = paint::ChildrenReaching(*e, clip.top - oy, clip.bottom - oy);
    stack.push_back({e, ox, oy, range.first, range.last});
  };
  enter(this, x, y);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next) {
      Element* child = f.next;
      f.next = child == f.last ? nullptr : child->nextSibling;
      enter(child, f.x, f.y);
      continue;
    }
    Element* e = f.e;
    LONG ox = f.x, oy = f.y;
    stack.pop_back();
    if (e == r) DrawElement(dc, 0, ox - e->position.x, oy - flow::PlaceOf(*e).y);
    PaintSelectionHandles(*e, dc, ox, oy);
  }
}

void Element::DrawElement(CDC* dc, int flag, LONG x, LONG y) {
  Element* r = root ? root : this;
  if (!dc || r->Extra().floatList.empty()) return;
  Guarded(
      "Element::DrawElement",
      [&] {
        if (PaintsIntoBackBuffer(*this, dc)) {
          // Over every band already painted; the others paint their floats when shown.
          if (!drawing->backBuffer) return;
          drawing->paintingBand = true;
          drawing->backBuffer->ForEachPainted(
              dc, [&](LONG left, LONG top) { DrawElement(dc, flag, x - left, y - top); });
          drawing->paintingBand = false;
          return;
        }
        if (IsFloat()) {
          Paint(dc, x, y, TRUE);
          return;
        }
        RECT clip{};
        dc->GetClipBox(&clip);
        // The list holds the floats the walk would meet; one inside another float is painted
        // with it.
        std::vector<Element*> floats(r->Extra().floatList.begin(), r->Extra().floatList.end());
        for (Element* f : floats) {
          if (!IsLiveElement(f) || f == this || !f->IsFloat() || f->GetFlowContainer()) continue;
          LONG fx = x, fy = y;
          const Element* a = f->parent;
          for (; a && a != this; a = a->parent) {
            fy += flow::PlaceOf(*a).y;
            if (!a->isInline) fx += a->position.x;
          }
          if (a != this) continue;
          fy += flow::PlaceOf(*this).y;
          if (!isInline) fx += position.x;
          if (!paint::Reaches(*f, fy + flow::PlaceOf(*f).y, clip.top, clip.bottom)) continue;
          f->Paint(dc, fx, fy, TRUE);
        }
      },
      ReportException);
}

int Element::SelPaint(CDC*, LONG, LONG) { return 1; }

int Element::DrawOverlay(CDC*, LONG, LONG) { return 0; }

void Element::DrawTree(CDC* dc, LONG x, LONG y, CFont* font, BOOL children, LONG x2, LONG y2) {
  if (!dc) return;
  std::unique_ptr<CFont> temporary;
  CFont* previous = nullptr;
  if (!font) {
    temporary = std::make_unique<CFont>();
    if (temporary->CreateFont(10, 0, 0, 0, FW_THIN, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "System"))
      font = temporary.get();
  }
  if (font) previous = dc->SelectObject(font);
  struct Frame {
    Element* e;
    LONG x, y, x2, y2;
    Element* next;
  };
  std::vector<Frame> stack;
  auto enter = [&](Element* e, LONG px, LONG py, LONG px2, LONG py2) {
    const LONG y = flow::PlaceOf(*e).y;
    LONG nx = px + e->position.x, ny = py + y;
    LONG nx2 = px2 + (e->isInline ? 0 : e->position.x), ny2 = py2 + y;
    LONG ox = e->IsFloat() ? nx2 : nx, oy = e->IsFloat() ? ny2 : ny;
    e->DrawTagMarkers(dc, ox, oy);
    e->SelPaint(dc, ox, oy);
    e->PaintBox(dc, ox, oy, nullptr);
    stack.push_back({e, nx, ny, nx2, ny2, e == this && !children ? nullptr : e->firstChild});
  };
  enter(this, x, y, x2, y2);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next) {
      Element* child = f.next;
      f.next = child->nextSibling;
      enter(child, f.x, f.y, f.x2, f.y2);
      continue;
    }
    Element* e = f.e;
    LONG ox = e->IsFloat() ? f.x2 : f.x, oy = e->IsFloat() ? f.y2 : f.y;
    stack.pop_back();
    e->DrawOverlay(dc, ox, oy);
  }
  if (font) dc->SelectObject(previous);
}

int Element::PrepareBackBuffer(CDC* dc) {
  if (this != root) return 0;
  ElementDrawing& d = drawing ? *drawing : *(drawing = std::make_unique<ElementDrawing>());
  if (!d.backBuffer) d.backBuffer = std::make_unique<BackBuffer>();
  LONG width = std::max<LONG>(box.right - box.left, paint::ContentWidth(*this));
  LONG height = box.bottom - box.top;
  if (d.backBuffer->SetSize(width, height)) paint::StartGeneration(*this);
  (void)dc;
  return 1;
}

BOOL Element::CopyBackBuffer(CDC* target, int x, int y, int width, int height, LONG docX, LONG docY) {
  if (this != root || !drawing || !drawing->backBuffer || !drawing->memoryDC) return FALSE;
  ElementDrawing& d = *drawing;
  // The bands already painted are brought up to date before any is painted anew, so that all
  // of them show one layout.
  if (!d.changed.empty() || !d.damage.empty()) RepaintChanged();
  return d.backBuffer->CopyTo(d.memoryDC.get(), target, x, y, width, height, docX, docY,
                              [&](CDC* dc, LONG left, LONG top) {
                                paint::PaintBandRows(*this, dc, left, top, top,
                                                     top + BackBuffer::kBandHeight);
                              });
}
