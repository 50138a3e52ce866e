// The parts of a table as they lay themselves out: a cell its content inside its paddings and
// borders, a row its cells side by side, a row group its rows. The table gives the cells their
// widths and places the rows (table_layout.cpp).
#include <algorithm>

#include "layout/flow/box_values.h"
#include "layout/flow/table_layout.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/table_kinds.h"
#include "layout/tree/tag_codes.h"

namespace {

// Room below a cell whose last block shows the show-tags markers.
constexpr LONG kEndMarkerRoom = 20;

// The cell's paddings, and its borders when its border group is set: what lies around its
// content.
RECT CellOffsets(Element& cell) {
  RECT o = flow::Paddings(cell);
  if (cell.Style().borderSet) {
    RECT b = flow::Borders(cell);
    o.left += b.left;
    o.top += b.top;
    o.right += b.right;
    o.bottom += b.bottom;
  }
  return o;
}

bool AlignsTop(const Element& cell) { return (cell.Style().alignment & kAlignVertical) == kAlignTop; }

}  // namespace

int CTDElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL pass) {
  const RECT o = CellOffsets(*this);
  const StyleBlock& st = Style();
  const flow::Px s = std::max<flow::Px>(0, st.cellSpacing);
  bool again = false;
  if (st.widthSet && st.widthUnit == kUnitPercent && flow::Width(Extra().givenArea) <= 0) {
    const LONG w = flow::ToLong(flow::PercentOf(st.width, flow::Width(containingArea)) - s -
                                o.right - o.left);
    contentArea.right = contentArea.left + std::max<LONG>(0, w);
    SetArea(contentArea, 1);
    MutableExtra().givenArea.right = Extra().givenArea.left + w;
    again = true;
  }
  if (st.heightSet && st.heightUnit == kUnitPercent && flow::Height(Extra().givenArea) <= 0) {
    const LONG h = flow::ToLong(flow::PercentOf(st.height, flow::Height(containingArea)));
    contentArea.bottom = contentArea.top + std::max<LONG>(0, h);
    MutableExtra().givenArea.bottom = Extra().givenArea.top + h;
    SetArea(contentArea, 1);
    again = true;
  }
  if (again) {
    for (Element* c = firstChild; c; c = c->nextSibling)
      if (!c->IsFloat()) c->MeasureChildren(dc, TRUE, FALSE);
  }
  Element::CalcLayout(dc, positionOnly, pass);
  box.right += o.left + o.right;
  box.bottom += o.top + o.bottom;
  const bool top = AlignsTop(*this);
  for (Element* c = firstChild; c; c = c->nextSibling) {
    c->position.x += o.left;
    if (top) c->position.y += o.top;
  }
  if (lastChild && lastChild->isBlock && !lastChild->Extra().markerLabel.IsEmpty())
    box.bottom += kEndMarkerRoom;
  box.right = std::max(box.right, flow::Width(Extra().givenArea));
  box.bottom = std::max(box.bottom, flow::Height(Extra().givenArea));
  // A cell without a vertical alignment of its own or its row's stands in the middle, as a
  // new cell does.
  DWORD alignment = Style().alignment;
  if (!(alignment & kAlignVertical)) alignment |= kAlignMiddle;
  AlignContent(alignment);
  return 1;
}

void CTDElement::GetMinSize(SIZE& size) {
  SIZE content{};
  Element::GetMinSize(content);
  const RECT o = CellOffsets(*this);
  size.cx = std::max(size.cx, content.cx + o.left + o.right);
  size.cy = std::max(size.cy, content.cy + o.top + o.bottom);
}

int CTRElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL) {
  ResolveBoxMetrics(dc, FALSE, FALSE);
  box = RECT{};
  const LONG s = std::max<LONG>(0, Style().cellSpacing);
  const CTableElement* table = GetEnclosingTable(this);
  const std::vector<LONG>* lefts = table ? &table->columnLefts : nullptr;
  LONG x = 0, height = 0;
  bool first = true;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (!IsTableCell(c)) continue;
    if (!first) x += s;
    first = false;
    if (!positionOnly) {
      c->position = POINT{0, 0};
      c->CalcLayoutPass(dc);
    }
    // Once the table assigned the widths, a cell stands at its column, past the cells of the
    // rows above that reach down into this one.
    const int column = static_cast<CTDElement*>(c)->gridColumn;
    if (lefts && column >= 0 && column < static_cast<int>(lefts->size())) x = (*lefts)[column];
    c->position = POINT{x, 0};
    x += flow::Width(c->box);
    if (static_cast<CTDElement*>(c)->gridRowSpan <= 1) height = std::max(height, flow::Height(c->box));
  }
  box = RECT{0, 0, x, height};
  contentHeight = height;
  lastLineAscent = height;
  return 1;
}

void CTRElement::GetMinSize(SIZE&) {}

int CTBodyElement::CalcLayout(CDC* dc, BOOL positionOnly, BOOL) {
  if (!FindChildOfKind(tag_code::kTr)) {
    Element* row = CreateElement("tr", creationContext, root, owner);
    Element* cell = row ? CreateElement("td", creationContext, root, owner) : nullptr;
    Element* run = cell ? CreateElement("", creationContext, root, owner) : nullptr;
    if (run) {
      cell->AppendChild(run);
      row->AppendChild(cell);
      AppendChild(row);
      row->StyleChanged(1);
      row->PrepareDC(dc);
      cell->PrepareDC(dc);
      run->PrepareDC(dc);
      if (positionOnly) row->CalcLayoutPass(dc);
    } else {
      delete run;
      delete cell;
      delete row;
    }
  }
  ResolveBoxMetrics(dc, FALSE, FALSE);
  box = RECT{};
  const CTableElement* table = GetEnclosingTable(this);
  const LONG s = table ? std::max<LONG>(0, table->Style().cellSpacing) : 0;
  LONG offset = 0, width = 0, height = 0;
  for (Element* c = firstChild; c; c = c->nextSibling) {
    if (!positionOnly) {
      c->position = POINT{0, 0};
      c->CalcLayoutPass(dc);
    }
    if (c == firstChild) offset = c->position.y;
    c->position.y -= offset;
    width = std::max(width, c->position.x + flow::Width(c->box));
    height += s + flow::Height(c->box);
    if (!c->Extra().markerLabel.IsEmpty() && c != lastChild)
      height += flow::Height(c->Extra().markerRects[0]) + flow::Height(c->Extra().markerRects[1]);
  }
  box = RECT{0, 0, width, height};
  contentHeight = height;
  position.y += offset;
  return 1;
}

void CTBodyElement::GetMinSize(SIZE&) {}
