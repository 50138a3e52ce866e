// The road through Qt's rich-text engine, as a host of QTextDocument runs it: setHtml (parse,
// tree and style, with the same style sheet as the default one), the layout at 800 pixels, the
// first screen painted into an image, and toHtml.
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>

#include <chrono>
#include <memory>

#include "bench/road/road_stages.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

RoadStages RunQtRoad(const std::string& page, const std::string& css) {
  RoadStages stages;
  const QString html = QString::fromStdString(page);
  const QString sheet = QString::fromStdString(css);
  PeakMemory memory;
  memory.Start();
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultStyleSheet(sheet);

  auto start = Clock::now();
  doc->setHtml(html);
  stages.load = Since(start);

  start = Clock::now();
  doc->setTextWidth(800);
  doc->documentLayout()->documentSize();
  stages.layout = Since(start);

  start = Clock::now();
  QImage screen(800, 600, QImage::Format_RGB32);
  screen.fill(Qt::white);
  {
    QPainter painter(&screen);
    doc->drawContents(&painter, QRectF(0, 0, 800, 600));
  }
  stages.firstScreen = Since(start);

  start = Clock::now();
  QString out = doc->toHtml();
  stages.output = Since(start);
  stages.peakBytes = memory.Peak();

  start = Clock::now();
  doc->markContentsDirty(0, doc->characterCount());
  doc->documentLayout()->documentSize();
  stages.relayout = Since(start);

  start = Clock::now();
  doc.reset();
  stages.teardown = Since(start);
  return stages;
}
