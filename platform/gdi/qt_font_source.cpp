#include "platform/gdi/qt_font_source.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/internal/advance_cache.h"
#include "platform/gdi/internal/ascii_advances.h"
#include "platform/gdi/internal/lru_map.h"
#include "platform/gdi/internal/qt_font.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kDefaultPixelHeight = 16;

}  // namespace

int DrawnWeight(const LOGFONT& request) {
  if (request.lfWeight <= FW_DONTCARE) return FW_NORMAL;
  // fontconfig has thin and extra-light faces that the requests' fonts had not: a light weight
  // nobody chose would pick them, and their missing glyphs find no fallback.
  if (request.lfWeight < FW_NORMAL && !request.lfWeightChosen) return FW_NORMAL;
  return std::min<int>(request.lfWeight, 900);
}

namespace {

QFont BaseFont(const LOGFONT& request, int pixelSize) {
  QFont font;
  if (request.lfFaceName[0]) font.setFamily(QString::fromUtf8(request.lfFaceName));
  font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  font.setWeight(static_cast<QFont::Weight>(DrawnWeight(request)));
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

namespace {

// Printable ASCII is added up from its characters wherever that is exact (AsciiAdvances). The
// other strings a document repeats (words, list items, cells) are shaped once per font while they
// are in use: an advance is a function of the font and the text alone. Text runs keep their own
// measures, so this serves the first measure of each word and what is measured without a run.
constexpr size_t kLongestCachedText = 256;
constexpr size_t kCachedAdvances = 65536;
constexpr size_t kCachedFonts = 256;

// Qt sums advances in 26.6 fixed point, which overflows past 2^25 pixels (a few megabytes of
// text on one line): a long text is measured in pieces cut on character boundaries.
std::int64_t MeasureInPieces(const QFontMetricsF& metrics, std::string_view text) {
  constexpr size_t kPieceBytes = 4096;
  std::int64_t advance = 0;
  while (!text.empty()) {
    std::string_view piece = text.size() > kPieceBytes ? CutUtf8(text, kPieceBytes) : text;
    if (piece.empty()) piece = text.substr(0, 1);
    // Qt's own 64ths, exact in a double.
    advance += std::llround(metrics.horizontalAdvance(QString::fromUtf8(
                                piece.data(), static_cast<qsizetype>(piece.size()))) *
                            kAdvanceUnits);
    text.remove_prefix(piece.size());
  }
  return advance;
}

}  // namespace

struct QtFontSource::Cache {
  struct Face {
    Face(const LOGFONT& request, std::uint32_t id)
        : metrics(MakeQFont(request)), text(Metrics(request)), id(id) {}
    TEXTMETRIC Metrics(const LOGFONT& request) const;
    QFontMetricsF metrics;
    TEXTMETRIC text;
    std::uint32_t id;  // never given twice: advances of a face that went can never match
    std::unique_ptr<AsciiAdvances> ascii;  // made when the face first measures a text
  };

  LruMap<Face> faces{kCachedFonts};
  AdvanceCache advances{kCachedAdvances};
  std::uint32_t nextId = 0;
  size_t shaped = 0;
  // The font asked for last: runs of one font ask for it many times over.
  LOGFONT lastRequest{};
  Face* last = nullptr;

  Face& For(const LOGFONT& request) {
    if (last && lastRequest == request) return *last;
    std::string_view bytes(reinterpret_cast<const char*>(&request), sizeof(LOGFONT));
    Face* face = faces.Find(bytes);
    if (!face) face = &faces.Insert(bytes, Face(request, nextId++));
    lastRequest = request;
    last = face;
    return *last;
  }

  std::int64_t Advance(const LOGFONT& request, std::string_view text) {
    Face& face = For(request);
    if (!face.ascii) face.ascii = std::make_unique<AsciiAdvances>();
    const AsciiAdvances::Shape shape = [this, &face](std::string_view piece) {
      ++shaped;
      return MeasureInPieces(face.metrics, piece);
    };
    if (const std::optional<std::int64_t> added = face.ascii->Advance(text, shape)) return *added;
    if (text.size() > kLongestCachedText) return shape(text);
    if (const std::int64_t* known = advances.Find(face.id, text)) return *known;
    const std::int64_t advance = shape(text);
    advances.Insert(face.id, text, advance);
    return advance;
  }
};

TEXTMETRIC QtFontSource::Cache::Face::Metrics(const LOGFONT& request) const {
  const QFontMetrics fm(MakeQFont(request));
  TEXTMETRIC tm;
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  int em = request.lfHeight < 0 ? -request.lfHeight : 0;
  tm.tmInternalLeading = em > 0 && tm.tmHeight > em ? tm.tmHeight - em : 0;
  tm.tmExternalLeading = fm.leading() > 0 ? fm.leading() : 0;
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = DrawnWeight(request);
  tm.tmItalic = request.lfItalic;
  tm.tmUnderlined = request.lfUnderline;
  tm.tmStruckOut = request.lfStrikeOut;
  tm.tmCharSet = request.lfCharSet;
  return tm;
}

QtFontSource::QtFontSource() : cache_(std::make_unique<Cache>()) {}
QtFontSource::~QtFontSource() = default;

TEXTMETRIC QtFontSource::GetMetrics(const LOGFONT& request) { return cache_->For(request).text; }

int QtFontSource::GetTextWidth(const LOGFONT& request, std::string_view text, bool rightToLeft) {
  return AdvanceToPixels(GetTextAdvance(request, text, rightToLeft));
}

std::int64_t QtFontSource::GetTextAdvance(const LOGFONT& request, std::string_view text, bool) {
  if (text.empty()) return 0;
  return cache_->Advance(request, text);
}

size_t QtFontSource::ShapedCount() const { return cache_->shaped; }
