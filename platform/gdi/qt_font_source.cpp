#include "platform/gdi/qt_font_source.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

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

namespace {

// The strings a document repeats (words, list items, cells, the text a line break measures again)
// are shaped once per font: a width is a function of the font and the text alone.
constexpr size_t kLongestCachedText = 256;
constexpr size_t kCachedWidths = 65536;
constexpr size_t kCachedFonts = 256;

// Qt sums advances in 26.6 fixed point, which overflows past 2^25 pixels (a few megabytes of
// text on one line): a long text is measured in pieces cut on character boundaries.
int MeasureInPieces(const QFontMetrics& metrics, std::string_view text) {
  constexpr size_t kPieceBytes = 4096;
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

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace

struct QtFontSource::Cache {
  struct Face {
    explicit Face(const LOGFONT& request) : metrics(MakeQFont(request)), text(Metrics(request)) {}
    TEXTMETRIC Metrics(const LOGFONT& request) const;
    QFontMetrics metrics;
    TEXTMETRIC text;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> widths;
  };

  std::map<std::string, Face> faces;
  // The font asked for last: runs of one font ask for it many times over.
  LOGFONT lastRequest{};
  Face* last = nullptr;
  size_t widthCount = 0;

  Face& For(const LOGFONT& request) {
    if (last && std::memcmp(&lastRequest, &request, sizeof(LOGFONT)) == 0) return *last;
    std::string key(reinterpret_cast<const char*>(&request), sizeof(LOGFONT));
    auto found = faces.find(key);
    if (found == faces.end()) {
      if (faces.size() > kCachedFonts) {
        faces.clear();
        widthCount = 0;
      }
      found = faces.try_emplace(std::move(key), request).first;
    }
    std::memcpy(&lastRequest, &request, sizeof(LOGFONT));
    last = &found->second;
    return *last;
  }

  int Width(const LOGFONT& request, std::string_view text) {
    Face& face = For(request);
    if (text.size() > kLongestCachedText) return MeasureInPieces(face.metrics, text);
    auto found = face.widths.find(text);
    if (found != face.widths.end()) return found->second;
    const int width = MeasureInPieces(face.metrics, text);
    if (widthCount >= kCachedWidths) {
      for (auto& [key, other] : faces) other.widths.clear();
      widthCount = 0;
    }
    face.widths.emplace(text, width);
    ++widthCount;
    return width;
  }
};

TEXTMETRIC QtFontSource::Cache::Face::Metrics(const LOGFONT& request) const {
  const QFontMetrics& fm = metrics;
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

QtFontSource::QtFontSource() : cache_(std::make_unique<Cache>()) {}
QtFontSource::~QtFontSource() = default;

TEXTMETRIC QtFontSource::GetMetrics(const LOGFONT& request) { return cache_->For(request).text; }

int QtFontSource::GetTextWidth(const LOGFONT& request, std::string_view text, bool) {
  if (text.empty()) return 0;
  return cache_->Width(request, text);
}
