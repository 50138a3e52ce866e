#pragma once
// Private to the drawing layer's sources: what a device context holds.
#include <QBrush>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <vector>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/internal/qt_handles.h"
#include "platform/gdi/pen.h"

class WindowSurface;

struct DcState {
  std::shared_ptr<BitmapData> target;
  CBitmap* bitmap = nullptr;
  LOGFONT font = DefaultLogFont();
  CFont* fontObject = nullptr;
  PenValue pen;
  CPen* penObject = nullptr;
  BrushValue brush;
  CBrush* brushObject = nullptr;
  COLORREF textColour = 0;
  COLORREF bkColour = 0xFFFFFF;
  int bkMode = 2;  // OPAQUE
  UINT textAlign = 0;
  bool clipped = false;
  QRegion clip;
  POINT position;
};

struct CDC::Impl {
  bool valid = false;
  bool memory = false;
  DcState state;
  std::vector<DcState> saved;
  int dpiX = 96;
  int dpiY = 96;
  WindowSurface* surface = nullptr;
  QRect changed;

  QImage* Image() const { return state.target ? &state.target->image : nullptr; }
  // The pixels drawing may reach: the target's bounds within the clip.
  QRegion Visible() const;
  // Starts a painter on the target with the clip applied; false without a target.
  bool Begin(QPainter& painter);
  void Changed(const QRect& area) { changed = changed.united(area); }
  QBrush MakeBrush(const BrushValue& brush) const;
  // One-pixel lines of the pen, excluding the end point.
  void DrawLine(QPainter& painter, QPoint from, QPoint to, const PenValue& pen);
};

QRect ToQRect(const RECT& rect);
// The rectangle of a position and a size, without overflow for extreme values.
QRect SizedRect(int x, int y, int width, int height);
