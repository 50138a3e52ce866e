#include "platform/gdi/qt_font_source.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include "platform/gdi/internal/qt_font.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kDefaultPixelHeight = 16;

QFont BaseFont(const LOGFONT& request, int pixelSize) {
  QFont font;
  if (request.lfFaceName[0]) font.setFamily(QString::fromUtf8(request.lfFaceName));
  font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  int weight = request.lfWeight <= 0 ? 400 : request.lfWeight > 900 ? 900 : request.lfWeight;
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(request.lfItalic != 0);
  font.setUnderline(request.lfUnderline != 0);
  font.setStrikeOut(request.lfStrikeOut != 0);
  font.setKerning(false);
  return font;
}

}  // namespace

bool QtFontsAvailable() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont MakeQFont(const LOGFONT& request) {
  if (request.lfHeight < 0) return BaseFont(request, -request.lfHeight);
  if (request.lfHeight == 0) return BaseFont(request, kDefaultPixelHeight);
  // A cell height: scale the character height so that ascent plus descent comes out at it.
  int cell = request.lfHeight;
  QFontMetrics probe(BaseFont(request, cell));
  int probeCell = probe.ascent() + probe.descent();
  int size = probeCell > 0 ? cell * cell / probeCell : cell;
  return BaseFont(request, size);
}

struct QtFontSource::Cache {
  std::map<std::string, QFontMetrics> metrics;

  const QFontMetrics& For(const LOGFONT& request) {
    std::string key(reinterpret_cast<const char*>(&request), sizeof(LOGFONT));
    auto found = metrics.find(key);
    if (found != metrics.end()) return found->second;
    if (metrics.size() > 256) metrics.clear();
    return metrics.emplace(key, QFontMetrics(MakeQFont(request))).first->second;
  }
};

QtFontSource::QtFontSource() : cache_(std::make_unique<Cache>()) {}
QtFontSource::~QtFontSource() = default;

TEXTMETRIC QtFontSource::GetMetrics(const LOGFONT& request) {
  const QFontMetrics& fm = cache_->For(request);
  TEXTMETRIC tm;
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  int em = request.lfHeight < 0 ? -request.lfHeight : 0;
  tm.tmInternalLeading = em > 0 && tm.tmHeight > em ? tm.tmHeight - em : 0;
  tm.tmExternalLeading = fm.leading() > 0 ? fm.leading() : 0;
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = request.lfWeight ? request.lfWeight : 400;
  tm.tmItalic = request.lfItalic;
  tm.tmUnderlined = request.lfUnderline;
  tm.tmStruckOut = request.lfStrikeOut;
  tm.tmCharSet = request.lfCharSet;
  return tm;
}

int QtFontSource::GetTextWidth(const LOGFONT& request, std::string_view text, bool) {
  // Qt sums advances in 26.6 fixed point, which overflows past 2^25 pixels (a few megabytes of
  // text on one line): a long text is measured in pieces cut on character boundaries.
  constexpr size_t kPieceBytes = 4096;
  const QFontMetrics& metrics = cache_->For(request);
  long long width = 0;
  while (!text.empty()) {
    std::string_view piece = text.size() > kPieceBytes ? CutUtf8(text, kPieceBytes) : text;
    if (piece.empty()) piece = text.substr(0, 1);
    width += metrics.horizontalAdvance(
        QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    text.remove_prefix(piece.size());
  }
  return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}
