// quillnote-render [--width N] [--css FILE|URL] [--base URL] [--flags HEX] [--png OUT] IN
//
// Loads the document IN as the control loads its Value (cleaned up, then loaded), styled by the
// built-in default style sheet unless --css gives one (a URL is fetched as the control fetches a
// style sheet), its relative addresses (pictures) resolved against --base as the control's Base
// property resolves them, lays it out at width N (800 by default), writes the whole painted document to OUT
// as a PNG when asked, and writes the document's XHTML under the writer flags (compact, as the
// Value getter, by default) to standard output. Exit status 1 with a message on standard error
// when IN cannot be read or loaded, 2 for a wrong command line.
#include <png.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>
#include <memory>
#include <string>
#include <string_view>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/file_helpers.h"
#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "layout/tree/element.h"
#include "layout/tree/element_drawing.h"
#include "layout/tree/writer_flags.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/system/resources.h"

namespace {

constexpr int kCleanUpFlags = 8;  // as the Value property is cleaned up

struct Arguments {
  long width = 800;
  std::string css;
  std::string base;
  int flags = writer_flags::kCompact;
  std::string png;
  std::string in;
};

int Usage(const char* problem) {
  if (problem) std::fprintf(stderr, "quillnote-render: %s\n", problem);
  std::fprintf(stderr,
               "usage: quillnote-render [--width N] [--css FILE|URL] [--base URL] [--flags HEX] "
               "[--png OUT] IN\n");
  return 2;
}

bool Parse(int argc, char** argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--width" || arg == "--css" || arg == "--base" || arg == "--flags" ||
        arg == "--png") {
      const char* v = value();
      if (!v) return false;
      char* end = nullptr;
      if (arg == "--width") {
        a.width = std::strtol(v, &end, 10);
        if (*end || a.width < 1 || a.width > 100000) return false;
      } else if (arg == "--flags") {
        unsigned long flags = std::strtoul(v, &end, 16);
        if (*end || flags > 0xFFFFFFul) return false;
        a.flags = static_cast<int>(flags);
      } else if (arg == "--css") {
        a.css = v;
      } else if (arg == "--base") {
        a.base = v;
      } else {
        a.png = v;
      }
    } else if (a.in.empty() && !arg.empty() && arg[0] != '-') {
      a.in = std::string(arg);
    } else {
      return false;
    }
  }
  return !a.in.empty();
}

bool IsUrl(const std::string& text) { return text.find("://") != std::string::npos; }

// The style sheet as the control loads its CSS property: the built-in one when none is given.
bool LoadStyles(DOCUMENT& doc, const std::string& css) {
  if (css.empty()) {
    StrBuf text;
    if (LoadResourceToString("IDR_CSS", text, RT_HTML) != 1) return false;
    doc.LoadStyleSheet(text.GetBuffer(), 0, 1, 0);
    doc.usingDefaultCSS = TRUE;
  } else if (IsUrl(css)) {
    doc.LoadStyleSheet(css.c_str(), 1, 1, 0);
  } else {
    StrBuf text;
    if (ReadFileToString(css.c_str(), text) != 1) return false;
    doc.LoadStyleSheet(text.GetBuffer(), 0, 1, 0);
  }
  doc.CopyStyles(doc.activeRules, doc.masterRules, FALSE);
  return true;
}

// The largest picture written: 256 Mi pixels, and no wider than a band of the back buffer
// holding 64 MiB, so that memory stays bounded whatever the page's size.
constexpr long long kMaxPicturePixels = 1LL << 28;
constexpr long long kMaxPictureWidth = 65536;

// The size of the picture of the whole document: at least the width asked for.
bool PictureSize(Element& root, long asked, long& width, long& height) {
  if (!root.drawing || !root.drawing->backBuffer) return false;
  height = root.drawing->backBuffer->Height();
  width = std::max<long>(asked, root.drawing->backBuffer->Width());
  return height > 0;
}

// Whether a picture of that size is written; one that is not is refused with its size.
bool WithinPictureLimits(long width, long height) {
  if (width <= kMaxPictureWidth && static_cast<long long>(width) * height <= kMaxPicturePixels)
    return true;
  std::fprintf(stderr,
               "quillnote-render: the page is %ld x %ld pixels, larger than a picture is written "
               "for (%lld pixels, %lld wide at most)\n",
               width, height, kMaxPicturePixels, kMaxPictureWidth);
  return false;
}

// The whole document, band by band through the back buffer, one PNG row at a time.
bool WritePng(Element& root, const std::string& path, long width, long height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  constexpr int kRows = 256;
  CDC dc;
  CBitmap strip;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    ok = dc.CreateCompatibleDC(nullptr) && strip.CreateCompatibleBitmap(&dc, width, kRows);
    if (ok) dc.SelectObject(&strip);
    for (long top = 0; ok && top < height; top += kRows) {
      long rows = std::min<long>(kRows, height - top);
      dc.FillSolidRect(0, 0, width, kRows, 0xFFFFFF);
      root.CopyBackBuffer(&dc, 0, 0, width, rows, 0, top);
      for (long y = 0; y < rows; ++y) {
        const DWORD* pixels = strip.GetDIBRow(y);
        for (long x = 0; x < width; ++x) {
          DWORD p = pixels[x];
          row[x * 3] = static_cast<png_byte>(p >> 16);
          row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
          row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
      }
    }
    if (ok) png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) return Usage(nullptr);
  // Text is measured and drawn with the installed fonts: Qt needs an application, on no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  StrBuf input;
  if (ReadFileToString(args.in.c_str(), input) != 1) {
    std::fprintf(stderr, "quillnote-render: cannot read %s\n", args.in.c_str());
    return 1;
  }
  CTarvoXEditorCtrl control;
  CXHTML window;
  window.control = &control;
  window.options = &control.Options;
  DOCUMENT& doc = window.document;
  doc.viewRect = RECT{0, 0, static_cast<LONG>(args.width), 600};
  doc.baseURL = args.base.c_str();
  control.Base = args.base.c_str();
  if (!LoadStyles(doc, args.css)) {
    std::fprintf(stderr, "quillnote-render: cannot read the style sheet %s\n", args.css.c_str());
    return 1;
  }
  // The file whole: a NUL byte in it is the parser's to refuse, not a place to cut the text.
  CString text(std::string_view(input.GetBuffer(), static_cast<size_t>(input.GetLength())));
  if (!doc.CleanUpMarkup(text, kCleanUpFlags) || !window.LoadDocument(text) || !doc.root) {
    std::fprintf(stderr, "quillnote-render: %s is not a document the editor can load%s%s\n",
                 args.in.c_str(), doc.loadError.IsEmpty() ? "" : ": ", doc.loadError.GetString());
    return 1;
  }
  if (!args.png.empty()) {
    long width = 0, height = 0;
    bool sized = PictureSize(*doc.root, args.width, width, height);
    if (sized && !WithinPictureLimits(width, height)) return 1;
    if (!sized || !WritePng(*doc.root, args.png, width, height)) {
      std::fprintf(stderr, "quillnote-render: cannot write %s\n", args.png.c_str());
      return 1;
    }
  }
  CString out;
  window.GetDocumentMarkup(out, args.flags);
  std::fwrite(out.GetString(), 1, out.GetLength(), stdout);
  std::fputc('\n', stdout);
  return 0;
}
