// The road through litehtml, as a host of it runs it: the document made from the page (parse,
// tree and style, with a small master sheet of the usual HTML defaults followed by the same
// style sheet as the default one), the layout at 800 pixels and the first screen drawn. Its
// document container measures and draws with Qt's fonts and QPainter, as the installed fonts
// serve the engine's own road; images have no size and clipping is left out (the pages have
// neither).
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <litehtml.h>

#include <chrono>
#include <memory>

#include "bench/road/road_stages.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed seconds as a double. The steady clock never runs backwards, so a change of the system
// time during a stage cannot spoil its figure.
double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The defaults a browser gives HTML elements before any author sheet, in litehtml's CSS.
const char kMasterSheet[] = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dd, dt, blockquote, address, form,
fieldset, center, hr, pre { display: block; }
head, style, title, script, meta, link, base { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: middle; }
caption { display: table-caption; text-align: center; }
body { margin: 8px; }
p, ul, ol, dl, blockquote { margin-top: 1em; margin-bottom: 1em; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
blockquote { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.33em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
th { text-align: center; }
a { color: #0000ee; text-decoration: underline; }
code, kbd, samp, pre, tt { font-family: monospace; }
)";

// One font handed to litehtml. The metrics are built from the same QFont that later draws, so the
// widths used in layout agree with the text on the screen.
struct Font {
  QFont font;
  QFontMetrics metrics;
  explicit Font(const QFont& f) : font(f), metrics(f) {}
};

// The alpha goes along, so a translucent colour blends with what is already painted.
QColor ToQColor(const litehtml::web_color& c) { return QColor(c.red, c.green, c.blue, c.alpha); }

// Holds no state of its own. Font handles are pointers to Font, and the hdc in each drawing call
// is the QPainter pointer that RunLitehtmlRoad passes to draw. The document keeps a pointer to the
// container, which must therefore outlive it.
class QtContainer : public litehtml::document_container {
 public:
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override {
    QFont f;
    QStringList families;
    // The name is a CSS family list: "'Times New Roman', serif" becomes the two families Times New
    // Roman and serif, in that order of preference.
    for (const QString& name : QString::fromUtf8(faceName).split(',', Qt::SkipEmptyParts))
      families << name.trimmed().remove('"').remove('\'');
    f.setFamilies(families);
    // Qt takes only pixel sizes above zero, so others fall back to 16, the size
    // get_default_font_size gives.
    f.setPixelSize(size > 0 ? size : 16);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic == litehtml::fontStyleItalic);
    f.setUnderline(decoration & litehtml::font_decoration_underline);
    f.setStrikeOut(decoration & litehtml::font_decoration_linethrough);
    auto* font = new Font(f);
    if (fm) {
      fm->height = font->metrics.height();
      fm->ascent = font->metrics.ascent();
      fm->descent = font->metrics.descent();
      fm->x_height = font->metrics.xHeight();
      // Asks for spaces to be drawn too where they can show: an underline or strike-through has to
      // run on between the words.
      fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration;
    }
    // The handle owns the Font until litehtml gives it back through delete_font.
    return reinterpret_cast<litehtml::uint_ptr>(font);
  }
  void delete_font(litehtml::uint_ptr font) override { delete reinterpret_cast<Font*>(font); }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    // The advance, not the bounds of the ink, so that words set end to end keep their proper
    // spacing.
    return reinterpret_cast<Font*>(font)->metrics.horizontalAdvance(QString::fromUtf8(text));
  }
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                 litehtml::web_color color, const litehtml::position& pos) override {
    auto* painter = reinterpret_cast<QPainter*>(hdc);
    auto* f = reinterpret_cast<Font*>(font);
    painter->setFont(f->font);
    painter->setPen(ToQColor(color));
    // drawText wants the baseline, which lies the descent above the bottom of the box: with y 100,
    // height 18 and descent 4 it is 114.
    painter->drawText(QPointF(pos.x, pos.bottom() - f->metrics.descent()),
                      QString::fromUtf8(text));
  }
  // At 96 pixels and 72 points to the inch, 12pt gives 16. The division drops the fraction, so
  // 10pt gives 13.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "Arial"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    auto* painter = reinterpret_cast<QPainter*>(hdc);
    painter->fillRect(marker.pos.x, marker.pos.y, marker.pos.width, marker.pos.height,
                      ToQColor(marker.color));
  }
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*,
                      litehtml::size& size) override {
    size.width = size.height = 0;
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    // A fully transparent background would leave the pixels as they are, so the fill is spared.
    if (bg.color.alpha == 0) return;
    reinterpret_cast<QPainter*>(hdc)->fillRect(bg.clip_box.x, bg.clip_box.y, bg.clip_box.width,
                                               bg.clip_box.height, ToQColor(bg.color));
  }
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                    const litehtml::position& box, bool) override {
    auto* painter = reinterpret_cast<QPainter*>(hdc);
    // Fills one side as a plain rectangle, whatever its line style; a side of no width, or with
    // style none or hidden, is left out.
    auto side = [&](const litehtml::border& border, int x, int y, int w, int h) {
      if (border.width > 0 && border.style != litehtml::border_style_none &&
          border.style != litehtml::border_style_hidden)
        painter->fillRect(x, y, w, h, ToQColor(border.color));
    };
    // Left and right come last and run the full height, so they cover the corners where the
    // colours differ. The far sides are measured inwards: a right edge at 110 with a width of 2
    // starts at 108.
    side(b.top, box.x, box.y, box.width, b.top.width);
    side(b.bottom, box.x, box.bottom() - b.bottom.width, box.width, b.bottom.width);
    side(b.left, box.x, box.y, b.left.width, box.height);
    side(b.right, box.right() - b.right.width, box.y, b.right.width, box.height);
  }
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  // Changes the text in place. Going through QString makes the case change work on characters, not
  // UTF-8 bytes, and the length may grow: "ß" becomes "SS". Other transforms leave the text as it
  // was.
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    QString s = QString::fromUtf8(text.c_str());
    if (tt == litehtml::text_transform_uppercase) s = s.toUpper();
    if (tt == litehtml::text_transform_lowercase) s = s.toLower();
    text = s.toStdString();
  }
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool,
                bool) override {}
  void del_clip() override {}
  // The same 800 by 600 as the render width, the media features and the image; change them
  // together.
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, 800, 600);
  }
  std::shared_ptr<litehtml::element> create_element(
      const litehtml::tchar_t*, const litehtml::string_map&,
      const std::shared_ptr<litehtml::document>&) override {
    // Null leaves the element to litehtml, which makes its own for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = 800;
    media.height = media.device_height = 600;
    media.color = 8;
    // Agrees with the 96 pixels to the inch in pt_to_px.
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }
};

}  // namespace

// The stages litehtml has no part in, such as cleanUp and output, keep their -1, and Road() leaves
// them out of its sum.
RoadStages RunLitehtmlRoad(const std::string& page, const std::string& css) {
  RoadStages stages;
  QtContainer container;
  litehtml::context context;
  // The shared sheet comes second, so its rules win over the defaults of equal specificity. It is
  // parsed before any clock or memory reading starts, so load does not include it.
  context.load_master_stylesheet((std::string(kMasterSheet) + css).c_str());
  PeakMemory memory;
  // Started ahead of the first clock, as trimming the heap and resetting the mark take time
  // themselves.
  memory.Start();

  auto start = Clock::now();
  litehtml::document::ptr doc = litehtml::document::createFromString(page.c_str(), &container,
                                                                     &context);
  stages.load = Since(start);

  start = Clock::now();
  doc->render(800);
  stages.layout = Since(start);

  start = Clock::now();
  QImage screen(800, 600, QImage::Format_RGB32);
  // A new QImage has undefined pixels, and the page may paint no background of its own.
  screen.fill(Qt::white);
  {
    // The inner block ends the painter before the clock is read, and before the image it paints on
    // goes away.
    QPainter painter(&screen);
    litehtml::position clip(0, 0, 800, 600);
    doc->draw(reinterpret_cast<litehtml::uint_ptr>(&painter), 0, 0, &clip);
  }
  stages.firstScreen = Since(start);
  // Read before the second layout and the teardown, so the peak covers load, layout and first
  // screen, with the image's 800 x 600 x 4 = 1,920,000 bytes among them.
  stages.peakBytes = memory.Peak();

  start = Clock::now();
  doc->render(800);
  stages.relayout = Since(start);

  start = Clock::now();
  // The container keeps no reference to the document, so this destroys it. Its fonts go back
  // through delete_font within the measured time, while the container is still alive.
  doc.reset();
  stages.teardown = Since(start);
  return stages;
}
