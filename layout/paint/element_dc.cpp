// The element's device contexts and fonts: the root's memory context, the font an element
// measures and draws with, and the window context layout borrows.
#include <algorithm>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "layout/style/style_queries.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/tag_codes.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_constants.h"

namespace {

// Bit 1 of the changed byte: the font request changed since the font was made.
constexpr BYTE kFontStale = 2;

// Null when the font cannot be made: the caller then draws with the font it has.
std::unique_ptr<CFont> MakeFont(const FontRequest& request) {
  auto font = std::make_unique<CFont>();
  LOGFONT record = ToLogFont(request);
  if (!font->CreateFontIndirect(&record)) return nullptr;
  return font;
}

ElementDrawing& DrawingOf(Element& e) {
  if (!e.drawing) e.drawing = std::make_unique<ElementDrawing>();
  return *e.drawing;
}

}  // namespace

int Element::PrepareDC(CDC* dc) {
  if (this == root) {
    ElementDrawing& d = DrawingOf(*this);
    if (!d.memoryDC) {
      auto memory = std::make_unique<CDC>();
      if (memory->CreateCompatibleDC(dc)) {
        memory->SaveDC();
        d.memoryDC = std::move(memory);
      }
    }
  }
  CalcFontMetrics(dc);
  if (this == root && drawing && drawing->memoryDC) SelectFonts(drawing->memoryDC.get(), TRUE);
  return 1;
}

void Element::SelectFonts(CDC* dc, BOOL direct) {
  if (!dc || !fontRequest.valid) return;
  ElementDrawing& d = DrawingOf(*this);
  if (direct) {
    if (!d.font) d.font = MakeFont(fontRequest);
    if (!d.font) return;
    CFont* previous = dc->SelectObject(d.font.get());
    if (previous != d.font.get()) d.previousFont = previous;
    return;
  }
  if (this == root) return;
  if ((changed & kFontStale) || d.fonts.empty()) {
    // Fonts no selection uses any more go with the request that made them.
    d.fonts.erase(std::remove_if(d.fonts.begin(), d.fonts.end(),
                                 [](const ElementDrawing::CachedFont& f) { return f.useCount == 0; }),
                  d.fonts.end());
    std::unique_ptr<CFont> font = MakeFont(fontRequest);
    if (!font) return;
    d.fonts.push_back({std::move(font), d.nextFontIndex++, 0});
  }
  changed &= static_cast<BYTE>(~kFontStale);
  ElementDrawing::CachedFont& font = d.fonts.back();
  ++font.useCount;
  CFont* previous = dc->SelectObject(font.font.get());
  d.selections.push_back({GetID(), previous, dc, font.index});
}

void Element::RestoreFonts(CDC* dc) {
  if (!drawing || !dc) return;
  ElementDrawing& d = *drawing;
  for (auto it = d.selections.rbegin(); it != d.selections.rend(); ++it) {
    if (it->dc != dc || it->elementId != GetID()) continue;
    dc->SelectObject(it->previousFont);
    for (ElementDrawing::CachedFont& f : d.fonts) {
      if (f.index == it->fontIndex && f.useCount > 0) --f.useCount;
    }
    d.selections.erase(std::next(it).base());
    DropIdleDrawing();
    return;
  }
}

void Element::DropIdleDrawing() {
  // A font is made again from its request when next needed (it is nothing but the request): an
  // element that neither measures nor draws keeps no drawing objects.
  if (this == root || !drawing) return;
  const ElementDrawing& d = *drawing;
  if (!d.memoryDC && d.selections.empty() && !d.backBuffer && !d.font && d.childIndex.empty())
    drawing.reset();
}

CDC* Element::CreateMemoryDC() {
  if (!owner) return nullptr;
  ElementDrawing& d = DrawingOf(*this);
  if (this == root && d.memoryDC) return d.memoryDC.get();
  // Nested users (a wrap that asks for a word's extent) share one context.
  if (d.memoryDC) {
    ++d.memoryDCUsers;
    return d.memoryDC.get();
  }
  CDC* compatible = root && root->drawing ? root->drawing->memoryDC.get() : nullptr;
  auto memory = std::make_unique<CDC>();
  if (!memory->CreateCompatibleDC(compatible)) return nullptr;
  d.memoryDC = std::move(memory);
  d.memoryDCUsers = 1;
  SelectFonts(d.memoryDC.get(), FALSE);
  return d.memoryDC.get();
}

void Element::ReleaseMemoryDC() {
  if (this == root || !drawing || !drawing->memoryDC) return;
  ElementDrawing& d = *drawing;
  if (--d.memoryDCUsers > 0) return;
  RestoreFonts(d.memoryDC.get());
  d.memoryDC.reset();
  DropIdleDrawing();
}

BOOL Element::ReleaseCDC() {
  return Guarded(
      "Element::ReleaseCDC", TRUE,
      [&] {
        if (!drawing) return TRUE;
        if (CDC* memory = drawing->memoryDC.get()) {
          memory->SelectObject(drawing->previousFont);
          if (this == root) memory->SelectObject(drawing->previousBitmap);
        }
        drawing.reset();
        return TRUE;
      },
      ReportException);
}

void Element::PrepareFonts() {
  CDC* dc = owner ? owner->GetLayoutDC() : nullptr;
  if (!dc) return;
  PrepareDC(dc);
  CDC* memory = drawing && drawing->memoryDC ? drawing->memoryDC.get() : dc;
  memory->SetBkMode(TRANSPARENT);
  if (tagCode == tag_code::kTable) AssignChildAreas(dc);
  for (Element* c = firstChild; c; c = c->nextSibling) c->PrepareDC(dc);
  RaiseToSpecifiedSize();
  owner->ReleaseLayoutDC(dc);
}
