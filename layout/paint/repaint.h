#pragma once
#include "platform/gdi/geometry.h"
#include "platform/windows_types.h"

class CDC;
class Element;

// The bookkeeping of the repaint after an edit. Painting a band records, in each element it
// paints, where it painted it; layout and the tree's list operations note what they change;
// the repaint (Element::RepaintChanged) compares the elements noted, and their children, with
// their records and paints again, whole, the document rows they covered before or cover now.
//
// Invariant: an element whose record belongs to the root's current paint generation shows in
// every painted band as its record says, or not at all; one without such a record shows in none.
namespace paint {

// The end of every element's layout: its paint extent renewed and, while the back buffer holds
// bands, the element noted for the next repaint.
void AfterLayout(Element& e);
// The element will be repainted by the next repaint whatever its geometry.
void NoteChanged(Element& e);
// The element leaves its list: the rows it was painted over are painted again.
void NoteRemoved(Element& e);

// Where painting places the element, in document coordinates: the sum of the positions up to
// the root, except that the outermost float is placed at its own document point.
POINT DocumentOrigin(const Element& e);
// Painting put the element into a band at the document origin.
void RecordPainted(Element& e, POINT origin);
// The root's buffer lost its pixels (painted again whole, or made again): the records and the
// pending repaint no longer hold.
void StartGeneration(Element& root);
// Every band of the root's buffer is painted again when next shown.
void RepaintWhole(Element& root);

// Document rows [from, to) of the band whose first column is left and first row top, painted
// into dc (the band's bitmap selected): the page's background, then the root's tree, clipped
// to those rows.
void PaintBandRows(Element& root, CDC* dc, LONG left, LONG top, LONG from, LONG to);

}  // namespace paint
