// Reads arbitrary text as a style sheet given as text and as a file by URL (with its relative
// addresses resolved), and as a style attribute; then styles a small document under the two
// sheets and checks that indexed matching agrees with testing every rule.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "fuzz/styled_tree.h"
#include "layout/css/css_declaration.h"
#include "layout/css/css_loader.h"
#include "layout/style/style_block.h"

namespace {

struct Page {
  Element* body = nullptr;
  Element* Add(Element* parent, const char* tag,
               std::initializer_list<std::pair<const char*, const char*>> attributes = {}) {
    Element* e = FuzzMake(tag, body);
    for (const auto& [name, value] : attributes) e->attributes.Set(name, value);
    parent->AppendChild(e);
    return e;
  }
  Page() {
    body = CreateElement("body", nullptr, nullptr, &FuzzWindow());
    FuzzWindow().document.root = body;
    Element* div = Add(body, "div", {{"class", "x section"}, {"id", "d"}, {"lang", "en-GB"}});
    Add(div, "h1");
    Element* p = Add(div, "p", {{"class", "a b"}, {"id", "main"}, {"title", "t"}});
    Add(Add(p, "b"), "")->text = "text";
    Add(Add(p, "a", {{"href", "x.html"}}), "")->text = "link";
    Element* ul = Add(div, "ul");
    for (int i = 0; i < 3; ++i) Add(ul, "li", {{"class", i ? "item" : "item first"}});
    Add(Add(Add(Add(body, "table", {{"border", "1"}}), "tr"), "td", {{"align", "center"}}), "p");
    Add(body, "img", {{"src", "pics/a.png"}, {"width", "50%"}});
    Add(body, "custom-tag", {{"class", "c"}});
    Add(body, "span", {{"dir", "rtl"}, {"style", "color: red"}});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFolder folder;
  static Page page;
  std::string text(reinterpret_cast<const char*>(data), size);
  DOCUMENT& document = FuzzWindow().document;

  document.activeRules = new StyleSheet;
  LoadStyleSheet(*document.activeRules, text.c_str(), kSheetText, 0, nullptr);

  // By URL: a path one time, a file: URL the next, so both forms are read.
  const std::string path = folder.path() + "/styles/sheet.css";
  std::filesystem::create_directories(folder.path() + "/styles");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const std::string url = size % 2 ? "file://" + path : path;
  document.editorRules = new StyleSheet;
  LoadStyleSheet(*document.editorRules, url.c_str(), kSheetUrl, 1, nullptr);

  StyleBlock block{};
  InitRuleBlock(block);
  ParseInlineStyle(text.c_str(), block);

  page.body->StyleChanged(1);
  CheckDocument(page.body);
  document.FreeStyleClass(0);
  return 0;
}
