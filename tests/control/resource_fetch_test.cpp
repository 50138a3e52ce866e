// The resource loaders fetch "http:" addresses through the control: localisation tables, style
// sheets, pictures and the document's image cache, each against a loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/localization.h"
#include "foundation/picture.h"
#include "foundation/services/process_values.h"
#include "layout/css/css_loader.h"
#include "layout/css/style_rule.h"
#include "layout/tree/image_cache.h"
#include "platform/gdi/dc.h"
#include "tests/support/md5_of.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Answer = ScriptedHttpServer::Answer;

// Makes a PNG whose pixel bytes are all 0xFF, four to a pixel, so a 3 by 2 picture has 24 of them.
// The cast widens the product before the multiplication. The result is built from a byte range, so
// zero bytes inside the PNG don't end the string.
std::string Png(int width, int height) {
  PngFixture image;
  image.width = width;
  image.height = height;
  image.rows.assign(static_cast<size_t>(width) * height * 4, 0xFF);
  std::vector<std::uint8_t> bytes = WritePng(image);
  return {bytes.begin(), bytes.end()};
}

// A body cut short of its Content-Length.
Answer CutShort(const std::string& body) {
  // The status is 200 and the header announces the full size, so only the count of bytes received
  // tells that the answer is incomplete. A body of 10 bytes announces 10 and sends 5.
  Answer answer;
  answer.bytes = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                 body.substr(0, body.size() / 2);
  return answer;
}

// Joins a live control, two separate scratch folders and a server that answers from the map, so a
// test can tell a cached file from a temporary one. The order of the members matters: the server
// is declared after the map its handler reads and is therefore destroyed before it.
class ResourceFetchTest : public ::testing::Test {
 protected:
  // The process-wide values are reset before the temp folder is set and once more in TearDown, so
  // one test's folder doesn't carry over into the next. The control needs its cache folder and
  // user agent before the first load, since the tests check both.
  void SetUp() override {
    ClearProxyEnvironment();
    ProcessValues::Reset();
    ProcessValues::tempFolder = temp.path().c_str();
    control.cacheFolder = cache.path().c_str();
    control.requestInfo.UserAgent = "Quillnote loader test";
    server.Route([this](const std::string& request) {
      // Takes the path out of the request line. In "GET /p.png HTTP/1.0" the first space is at 3,
      // so start is 4, the next space is at 10 and the 6 characters between them are "/p.png". A
      // path that isn't in the map gets a 404.
      std::size_t start = request.find(' ') + 1;
      auto found = answers.find(request.substr(start, request.find(' ', start) - start));
      return found != answers.end() ? found->second : ScriptedHttpServer::Reply(404, "none");
    });
  }
  void TearDown() override { ProcessValues::Reset(); }

  // Every request carried the control's identity.
  void ExpectIdentityOnEveryRequest() const {
    // The line breaks on both sides are part of the search, so the header has to be a whole line
    // with exactly this value.
    for (const std::string& request : server.requests())
      EXPECT_NE(request.find("\r\nUser-Agent: Quillnote loader test\r\n"), std::string::npos)
          << request;
  }
  bool Cached(const std::string& url) const {
    // A cached file is named by the MD5 of the full address, so the test has to ask with the same
    // string it loaded.
    return std::filesystem::exists(cache / Md5Of(url.c_str()));
  }

  ScratchFolder temp;
  ScratchFolder cache;
  std::map<std::string, Answer> answers;
  ScriptedHttpServer server;
  CTarvoXEditorCtrl control;
};

}  // namespace

// A failed load must leave the table as it was: after the cut answer the string from the first
// load is still there, LastLoadSucceeded turns false and the partial body isn't cached.
TEST_F(ResourceFetchTest, LocalisationTables) {
  answers["/texts.xml"] = ScriptedHttpServer::Reply(200, "<localization><k>fetched</k></localization>");
  answers["/cut.xml"] = CutShort("<localization><k>cut</k></localization>");
  std::string url = server.url("/texts.xml");
  Localization table(url.c_str(), "", &control, false);
  EXPECT_TRUE(table.LastLoadSucceeded());
  EXPECT_EQ(table.GetString("k", ""), "fetched");
  EXPECT_TRUE(Cached(url));

  std::string cut = server.url("/cut.xml");
  table.Load(cut.c_str(), "", false);
  EXPECT_FALSE(table.LastLoadSucceeded());
  EXPECT_EQ(table.GetString("k", ""), "fetched");
  EXPECT_FALSE(Cached(cut));
  ExpectIdentityOnEveryRequest();
}

// A relative address inside a sheet is resolved against the sheet's own address, so i/x.png in
// /css/s.css becomes /css/i/x.png. An HTML page sent with status 200 in place of a sheet adds no
// rules and isn't cached, or a sign-in page would be kept as the style sheet.
TEST_F(ResourceFetchTest, StyleSheets) {
  answers["/css/s.css"] = ScriptedHttpServer::Reply(200, "p { background: url(i/x.png) }");
  answers["/css/page.css"] = ScriptedHttpServer::Reply(200, "<html><body>sign in</body></html>");
  std::string url = server.url("/css/s.css");
  StyleSheet sheet;
  LoadStyleSheet(sheet, url.c_str(), kSheetUrl, 1, &control);
  ASSERT_NE(sheet.Head(), nullptr);
  EXPECT_EQ(sheet.Head()->selectorText, "p");
  EXPECT_EQ(sheet.Head()->declarations.backgroundImage, server.url("/css/i/x.png"));
  EXPECT_TRUE(Cached(url));

  std::string page = server.url("/css/page.css");
  StyleSheet none;
  LoadStyleSheet(none, page.c_str(), kSheetUrl, 1, &control);
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_FALSE(Cached(page));
  ExpectIdentityOnEveryRequest();
}

TEST_F(ResourceFetchTest, PicturesAndTheImageCache) {
  answers["/p.png"] = ScriptedHttpServer::Reply(200, Png(3, 2));
  answers["/cut.png"] = CutShort(Png(5, 5));
  Picture picture;
  picture.owner = &control;
  EXPECT_EQ(picture.LoadFromURL(server.url("/p.png").c_str(), nullptr), 1);
  EXPECT_EQ(picture.GetWidth(), 3);
  // The second load reuses the same Picture. Unlike the localisation table, it gives up its old
  // content when the load fails, so the width goes from 3 to 0.
  EXPECT_EQ(picture.LoadFromURL(server.url("/cut.png").c_str(), nullptr), 0);
  EXPECT_EQ(picture.GetWidth(), 0);

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SetPixelsPerInch(96, 96);
  ImageCache images;
  Picture* cached = images.Get(server.url("/p.png"), &dc, &control);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->GetWidth(), 3);
  EXPECT_EQ(cached->GetHeight(), 2);
  // A picture that could not be loaded still gets an entry, so callers have to look at the width
  // and not only at the pointer.
  Picture* cut = images.Get(server.url("/cut.png"), &dc, &control);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->GetWidth(), 0);

  // Pictures use the temp download name, never the cache; only whole bodies stay there.
  EXPECT_TRUE(std::filesystem::is_empty(cache.path()));
  // Files may stay in the temp folder after the loads, but each must have a name without an
  // extension.
  for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
    EXPECT_EQ(entry.path().extension(), "") << entry.path();
  ExpectIdentityOnEveryRequest();
}
