// Which way includes go between the platform's and the engine's folders. A new upward edge is a
// decision written down in DESIGN.md and here, never an accident.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

namespace {

// True for paths strictly inside the folder. A slash has to follow the name, so net does not claim
// network/a.h, and the length is checked first so that the index stays in range.
bool Under(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// The folders from the bottom: a file includes from its own layer and those below it.
int Layer(std::string_view path) {
  if (Under(path, "platform")) return 0;
  if (Under(path, "foundation")) return 1;
  // These two come before net, which would match them as well and put them in layer 5 instead of
  // 2. The first match decides.
  if (Under(path, "net/http") || Under(path, "net/archive")) return 2;
  if (Under(path, "layout")) return 3;
  if (Under(path, "editing")) return 4;
  if (Under(path, "net")) return 5;
  if (Under(path, "control")) return 6;
  // As the target of a quoted include, a path without a layer is reported as a broken rule.
  return -1;
}

// The reason the edge from one repository file to an included one breaks the rules, or empty.
std::string BrokenRule(std::string_view from, std::string_view to) {
  // Sideways rules that hold whatever the layers.
  if (Under(from, "net/archive") && !Under(to, "net/archive") && !Under(to, "foundation") &&
      !Under(to, "platform"))
    return "net/archive includes only foundation and platform";
  // Both sides lie in layer 3, so the comparison of layers below would let this through.
  if ((Under(from, "layout/css") || Under(from, "layout/style")) &&
      (Under(to, "layout/flow") || Under(to, "layout/paint") || Under(to, "layout/hit")))
    return "the CSS reader and the cascade include nothing of flow, paint or hit";
  // The same holds within layer 4. xhtml.h is the one window header let through.
  if ((Under(from, "editing/document") || Under(from, "editing/markup")) &&
      (Under(to, "editing/commands") || Under(to, "editing/dialogs") ||
       (Under(to, "editing/window") && to != "editing/window/xhtml.h")))
    return "the document and the markup tree stay testable without a window";
  // The layers would refuse this too; asked here, it gets the more exact reason.
  if (Under(to, "control") && !Under(from, "control"))
    return "nothing below control/ includes a control/ header";

  // Elements reach their document and window only through layout/tree/element_host.h, which
  // the editing window implements.
  if (Under(from, "layout") && Under(to, "editing"))
    return "layout reaches the document and the window only through element_host.h";

  // The upward edges allowed: the interfaces higher code implements, and the owner window the
  // document reads.
  if (Under(to, "foundation/services")) return {};
  if (Under(from, "editing/document") && to == "editing/window/xhtml.h") return {};

  // By now the exceptions have returned. A platform file may thus include
  // foundation/services/fetch.h although 1 > 0, while foundation/str_buf.h from
  // platform/gdi/dc.cpp is upward.
  int fromLayer = Layer(from), toLayer = Layer(to);
  // Paths have to be written from the repository root: a bare neighbour such as dc.h has no layer
  // and ends here.
  if (toLayer < 0) return "includes a file outside the engine and the platform";
  if (toLayer > fromLayer) return "includes upward";
  return {};
}

// Headers only the platform layer may include.
bool IsPlatformLibraryHeader(std::string_view header) {
  // Static, so the pattern is compiled once, though the walk asks about many includes. The first
  // alternative takes a bare name made of Q and letters, such as QString.
  static const std::regex kLibraries(
      R"(^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|Qsci/.*|libxml/.*|libxslt/.*|libexslt/.*|curl/.*)$)");
  return std::regex_match(std::string(header), kLibraries);
}

}  // namespace

TEST(IncludeRules, EdgesFollowTheLayers) {
  // The table fixes whether an edge is allowed, not which rule refuses it, so the order of the
  // rules can change without touching it.
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"layout/tree/element.cpp", "layout/css/style_rule.h", true},
      {"layout/tree/element.cpp", "foundation/str_buf.h", true},
      {"net/http/send_http_request.cpp", "foundation/url_helpers.h", true},
      {"control/control_fetch.cpp", "net/http/send_http_request.h", true},
      {"net/soap/soap_client.cpp", "editing/document/document.h", true},
      {"foundation/picture.cpp", "foundation/services/fetch.h", true},
      {"layout/tree/element.cpp", "layout/tree/element_host.h", true},
      {"layout/tree/element.cpp", "editing/window/xhtml.h", false},
      {"layout/style/style_cascade.cpp", "editing/document/document.h", false},
      {"editing/document/document.cpp", "editing/window/xhtml.h", true},
      {"net/archive/zip.cpp", "foundation/file_helpers.h", true},
      {"foundation/picture.cpp", "net/http/send_http_request.h", false},
      {"foundation/localization.cpp", "control/tarvo_xeditor_ctrl.h", false},
      {"layout/css/css_font.cpp", "control/tarvo_xeditor_ctrl.h", false},
      {"net/soap/soap_client.cpp", "control/tarvo_xeditor_ctrl.h", false},
      {"layout/tree/element.cpp", "editing/window/message_map.h", false},
      {"layout/tree/element.cpp", "editing/commands/paste.h", false},
      {"net/http/http_client.cpp", "layout/tree/element.h", false},
      {"net/archive/zip.cpp", "net/http/http_client.h", false},
      {"layout/css/css_loader.cpp", "layout/flow/block_flow.h", false},
      {"layout/style/style_cascade.cpp", "layout/paint/painter.h", false},
      {"editing/document/document.cpp", "editing/window/key_handlers.h", false},
      {"editing/markup/clean_up.cpp", "editing/commands/paste.h", false},
      {"platform/gdi/dc.cpp", "foundation/str_buf.h", false},
      {"foundation/str_buf.cpp", "tests/support/scratch_folder.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrokenRule(c.from, c.to).empty(), c.allowed) << c.from << " -> " << c.to;
  }
  EXPECT_TRUE(IsPlatformLibraryHeader("QString"));
  EXPECT_TRUE(IsPlatformLibraryHeader("libxml/tree.h"));
  EXPECT_TRUE(IsPlatformLibraryHeader("curl/curl.h"));
  EXPECT_TRUE(IsPlatformLibraryHeader("Qsci/qsciscintillabase.h"));
  EXPECT_FALSE(IsPlatformLibraryHeader("string"));
  EXPECT_FALSE(IsPlatformLibraryHeader("zlib.h"));
}

TEST(IncludeRules, TheEngineFoldersKeepThem) {
  namespace fs = std::filesystem;
  // QN_SOURCE_DIR has to be defined at compile time as the root of the source tree.
  const fs::path root = QN_SOURCE_DIR;
  // Group 1 is the opening mark, which tells library includes from repository ones, and group 2 is
  // the path. Anchoring at the line start skips an include behind a line comment.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  bool readElementHeader = false;
  for (const char* folder : {"platform", "foundation", "layout", "editing", "net", "control"}) {
    // A missing folder stops the test here, with its name in the message.
    ASSERT_TRUE(fs::is_directory(root / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      // generic_string gives forward slashes whatever the platform, and Under() looks for those.
      const std::string from = entry.path().lexically_relative(root).generic_string();
      readElementHeader |= from == "layout/tree/element.h";
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) continue;
        const std::string to = match[2];
        std::string broken;
        // An angle-bracket include is checked against the library list alone; a quoted one goes
        // through the layer rules, even if it names a library.
        if (match[1] == "<") {
          if (IsPlatformLibraryHeader(to) && !Under(from, "platform"))
            broken = "only platform/ includes Qt, QScintilla, libxml2 or libcurl";
        } else {
          broken = BrokenRule(from, to);
        }
        // Does not stop the test, so one run lists the broken includes of the whole tree.
        if (!broken.empty()) ADD_FAILURE() << from << ":" << number << ": " << to << ": " << broken;
      }
    }
  }
  EXPECT_TRUE(readElementHeader);  // the walk reached the tree
}
