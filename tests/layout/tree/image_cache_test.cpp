/*
 * Checks a picture cache keyed by URL, first directly with files in a scratch folder, then through
 * GetImage and UpdateImageSizeAttributes, which work on the document's own cache. A first request
 * loads the picture through the owning control and stores it, failed or not; later requests for
 * the same key get the same pointer. Invalidate makes the next request load again, yet pointers
 * handed out before stay usable. The last test watches which request headers reach a local server.
 */
#include "layout/tree/image_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/picture.h"
#include "foundation/services/process_values.h"
#include "layout/tree/image_size_attributes.h"
#include "platform/gdi/dc.h"
#include "tests/support/element_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

// Builds a PNG with every channel of every pixel at 0xFF. The buffer takes four bytes a pixel, so
// 4 by 2 needs 32, and the cast comes first so that the product is computed as size_t. The tests
// tell pictures apart by their sizes alone.
std::string OpaquePng(int width, int height) {
  PngFixture image;
  image.width = width;
  image.height = height;
  image.rows.assign(static_cast<size_t>(width) * height * 4, 0xFF);
  std::vector<std::uint8_t> bytes = WritePng(image);
  return {bytes.begin(), bytes.end()};
}

// A 96-dpi memory context, so that picture sizes are the files' pixel sizes.
class ImageCacheTest : public ElementTest {
 protected:
  ImageCacheTest() {
    dc.CreateCompatibleDC(nullptr);
    dc.SetPixelsPerInch(96, 96);
  }
  CDC dc;
  ScratchFolder folder;
  ImageCache cache;
};

TEST(ImageCacheKeyTest, SchemeAndHostFoldTheRestStaysExact) {
  struct Case {
    const char* url;
    const char* key;
  } cases[] = {
      {"  HTTP://Example.COM/Path/A.PNG?Q=1#F \t", "http://example.com/Path/A.PNG?Q=1#F"},
      {"https://User:Pw@WWW.Host.ORG:8080/X", "https://User:Pw@www.host.org:8080/X"},
      {"HTTP://[FE80::AB]:81/Y", "http://[fe80::ab]:81/Y"},
      {"FILE://Server/Share/Img.png", "file://server/Share/Img.png"},
      {"File:///Home/U/Img.png", "file:///Home/U/Img.png"},
      {"/Home/U/Img.PNG", "/Home/U/Img.PNG"},
      {"images/Logo.gif", "images/Logo.gif"},
      {"HTTP://Host", "http://host"},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageCacheKey(c.url), c.key) << c.url;
  std::string longUrl = "http://h/" + std::string(5000, 'A');
  EXPECT_EQ(ImageCacheKey(longUrl), longUrl);  // no length limit
}

TEST_F(ImageCacheTest, EachUrlLoadsOnceAndUrlsDifferingInCaseAreDistinct) {
  std::string upper = folder.Write("Logo.PNG", OpaquePng(4, 2));
  // The two names differ only in case, so the test needs a file system that tells them apart;
  // elsewhere this write would replace the first file.
  std::string lower = folder.Write("logo.png", OpaquePng(3, 3));
  Picture* first = cache.Get(upper, &dc, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetWidth(), 4);  // the mixed-case path is loaded as written
  EXPECT_EQ(first->GetHeight(), 2);

  folder.Write("Logo.PNG", OpaquePng(9, 9));
  // The blanks are trimmed from the key, so this is a hit and the picture keeps its width of 4
  // although the file is now 9 wide.
  EXPECT_EQ(cache.Get("  " + upper + " ", &dc, nullptr), first);  // not loaded again
  EXPECT_EQ(first->GetWidth(), 4);
  EXPECT_EQ(cache.Get("file://" + upper, &dc, nullptr)->GetWidth(), 9);  // another URL text

  Picture* other = cache.Get(lower, &dc, nullptr);
  ASSERT_NE(other, first);
  EXPECT_EQ(other->GetWidth(), 3);
  // The three entries are the plain mixed-case path, the same path as a file URL, and the
  // lower-case path.
  EXPECT_EQ(cache.GetCount(), 3);
}

TEST_F(ImageCacheTest, FailedLoadsAreKeptUntilInvalidated) {
  std::string path = folder / "late.png";
  Picture* failed = cache.Get(path, &dc, nullptr);
  // A failed load gives a picture of width 0, not null. Null is kept for requests where no load
  // was tried, as the next test shows.
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->GetWidth(), 0);
  folder.Write("late.png", OpaquePng(5, 6));
  EXPECT_EQ(cache.Get(path, &dc, nullptr), failed);  // not asked for again

  // Without this the failed entry would be returned for good, even though the file now exists.
  cache.Invalidate(path);
  Picture* fresh = cache.Get(path, &dc, nullptr);
  ASSERT_NE(fresh, failed);
  EXPECT_EQ(fresh->GetWidth(), 5);
  EXPECT_EQ(failed->GetWidth(), 0);  // an invalidated picture lives on for its holders
  EXPECT_EQ(cache.Find(path), fresh);
}

TEST_F(ImageCacheTest, MissesWithoutAContextAndBlankUrlsGiveNull) {
  std::string path = folder.Write("a.png", OpaquePng(1, 1));
  EXPECT_EQ(cache.Get(path, nullptr, nullptr), nullptr);
  // The refused miss leaves no entry behind, so the same URL can still load once a context is
  // given.
  EXPECT_EQ(cache.GetCount(), 0);
  Picture* loaded = cache.Get(path, &dc, nullptr);
  EXPECT_EQ(cache.Get(path, nullptr, nullptr), loaded);  // a hit needs no context
  EXPECT_EQ(cache.Get(" ", &dc, nullptr), nullptr);
  cache.Invalidate(path);
  EXPECT_EQ(cache.Get("", &dc, nullptr), nullptr);  // an invalidated entry is never found
  cache.Clear();
  EXPECT_EQ(cache.GetCount(), 0);
}

// A control that notes the proxy password each fetch of a picture finds, and whether it asked
// for the download cache.
class NotingControl : public CTarvoXEditorCtrl {
 public:
  int Fetch(const char* url, CString& localPath, CString* cacheFile,
            RequestInfo* requestInfo) override {
    // The password is noted before the real fetch runs. A non-null cacheFile adds " cached", so
    // the bare passwords expected in the test below also show that pictures don't ask for the
    // download cache.
    seen.push_back(GetProxyPassword().str() + (cacheFile ? " cached" : ""));
    return CTarvoXEditorCtrl::Fetch(url, localPath, cacheFile, requestInfo);
  }
  std::vector<std::string> seen;
};

TEST_F(ImageCacheTest, PicturesFetchThroughTheControlWithItsPasswordOfTheMoment) {
  NotingControl owner;
  owner.Proxy = "proxy.local";
  owner.SetProxyPassword("first");
  owner.ReadSystemProxySettings();
  std::string path = folder.Write("p.png", OpaquePng(1, 1));
  Picture* picture = cache.Get(path, &dc, &owner);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->owner, &owner);
  EXPECT_EQ(picture->GetWidth(), 1);

  owner.SetProxyPassword("second");  // held by the control only: the next fetch sees it
  // Only a miss leads to a fetch. With the entry still in place the next Get would be a hit, and
  // the second password would never be noted.
  cache.Invalidate(path);
  cache.Get(path, &dc, &owner);
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"first", "second"}));
}

// --- through the document ---

class DocumentImageTest : public ImageCacheTest {
 protected:
  DocumentImageTest() { MakeBody(); }
};

TEST_F(DocumentImageTest, GetImageNeedsAnElementAUrlARootAndAnOwner) {
  std::string path = folder.Write("a.png", OpaquePng(2, 2));
  EXPECT_EQ(GetImage(nullptr, path.c_str(), &dc), nullptr);
  EXPECT_EQ(GetImage(body, nullptr, &dc), nullptr);
  // This element is created outside the tree, with no root to lead to a document and its cache.
  Element* loose = CreateElement("img", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetImage(loose, path.c_str(), &dc), nullptr);
  delete loose;
  Picture* picture = GetImage(body, path.c_str(), &dc);
  ASSERT_NE(picture, nullptr);
  // The picture is already cached by the call before, so no context is needed.
  EXPECT_EQ(GetImage(body->root, path.c_str(), nullptr), picture);
}

// Each img's source is resolved against the base URL and compared with the given URL as a cache
// key, so a relative "pics/Photo.png" matches a URL with an upper-case scheme. The match goes from
// 40 by 30 to the file's 4 by 3.
TEST_F(DocumentImageTest, UpdateImageSizeAttributesRewritesTheSizesOfMatchingImages) {
  folder.Write("pics/Photo.png", OpaquePng(4, 3));
  *body->Extra().baseURL = ("file://" + folder / "page.html").c_str();
  Element* p = Make("p");
  body->AppendChild(p);
  Element* match = Make("img");
  Element* other = Make("img");
  Element* missing = Make("img");
  for (Element* img : {match, other, missing}) p->AppendChild(img);
  match->SetAttribute("SRC", "pics/Photo.png");
  match->SetAttribute("width", "40");
  match->SetAttribute("height", "30");
  other->SetAttribute("src", "pics/photo.png");  // another file on this system
  other->SetAttribute("width", "7");

  std::string url = "FILE://" + folder / "pics/Photo.png";
  EXPECT_TRUE(UpdateImageSizeAttributes(body, url.c_str(), &dc));
  CString value;
  match->GetAttribute("width", value);
  EXPECT_STREQ(value, "4");
  match->GetAttribute("height", value);
  EXPECT_STREQ(value, "3");
  other->GetAttribute("width", value);
  EXPECT_STREQ(value, "7");

  // A URL that gives no picture puts the old sizes back.
  missing->SetAttribute("src", "gone.png");
  missing->SetAttribute("width", "12");
  // TRUE means that an image had this URL, not that a picture was found. The old width of 12
  // returns, and no height is made up because there was none. The next call gives FALSE since no
  // image names that file.
  EXPECT_TRUE(UpdateImageSizeAttributes(p, ("file://" + folder / "gone.png").c_str(), &dc));
  missing->GetAttribute("width", value);
  EXPECT_STREQ(value, "12");
  EXPECT_FALSE(missing->GetAttribute("height", value));
  EXPECT_FALSE(UpdateImageSizeAttributes(p, ("file://" + folder / "none.png").c_str(), &dc));
}

TEST_F(DocumentImageTest, UpdateImageSizeAttributesLoadsTheReplacedPictureAgain) {
  std::string url = "file://" + folder.Write("up.png", OpaquePng(4, 3));
  Element* first = Make("img");
  Element* second = Make("img");
  for (Element* img : {first, second}) {
    body->AppendChild(img);
    img->SetAttribute("src", url.c_str());
  }
  // Puts the 4 by 3 picture in the cache first, so that the update has a stale entry to get past.
  Picture* old = GetImage(body, url.c_str(), &dc);
  ASSERT_EQ(old->GetWidth(), 4);

  folder.Write("up.png", OpaquePng(6, 5));  // the upload replaced it
  EXPECT_TRUE(UpdateImageSizeAttributes(body, url.c_str(), &dc));
  CString value;
  for (Element* img : {first, second}) {
    img->GetAttribute("width", value);
    EXPECT_STREQ(value, "6");
    img->GetAttribute("height", value);
    EXPECT_STREQ(value, "5");
  }
  Picture* fresh = GetImage(body, url.c_str(), &dc);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fresh->GetWidth(), 6);
  // The count holds the invalidated picture and its replacement. A separate load for each of the
  // two images would have made it 3.
  EXPECT_EQ(window.document.imageCache.GetCount(), 2);  // fetched once for both images
}

// The control's identity (its cookie and "X-" values) goes with a picture only to its service
// hosts and to the host of the document's base URL.
TEST_F(DocumentImageTest, APictureElsewhereIsFetchedWithoutTheControlsIdentity) {
  // Proxy settings in the environment could send the requests elsewhere than to the local server.
  ClearProxyEnvironment();
  ProcessValues::tempFolder = folder.path().c_str();
  ScriptedHttpServer server;
  server.Add(ScriptedHttpServer::Reply(200, OpaquePng(2, 2), "Content-Type: image/png\r\n"));
  control.requestInfo.Cookie = "session=secret";
  control.requestInfo.UserID = "u1";
  // The line break before the name and the colon after it make this match a whole header name, not
  // the same letters inside another header or a value.
  auto sent = [&](const std::string& request, const char* header) {
    return request.find(std::string("\r\n") + header + ":") != std::string::npos;
  };
  // Each request uses a new path, because a cached picture would send nothing. The number given to
  // AwaitRequests is the running total, not a count since the last wait.
  ASSERT_NE(GetImage(body, server.url("/stranger.png").c_str(), &dc), nullptr);
  ASSERT_TRUE(server.AwaitRequests(1, 5000));
  EXPECT_FALSE(sent(server.lastRequest(), "Cookie"));
  EXPECT_FALSE(sent(server.lastRequest(), "X-User-ID"));

  window.document.baseURL = server.url("/page/").c_str();
  ASSERT_NE(GetImage(body, server.url("/own.png").c_str(), &dc), nullptr);
  ASSERT_TRUE(server.AwaitRequests(2, 5000));
  EXPECT_TRUE(sent(server.lastRequest(), "Cookie"));
  EXPECT_TRUE(sent(server.lastRequest(), "X-User-ID"));

  // With the base URL emptied, the image library's host is the one reason left for sending the
  // cookie.
  window.document.baseURL.Empty();
  control.ImageLibraryURL = server.url("/library").c_str();
  ASSERT_NE(GetImage(body, server.url("/library.png").c_str(), &dc), nullptr);
  ASSERT_TRUE(server.AwaitRequests(3, 5000));
  EXPECT_TRUE(sent(server.lastRequest(), "Cookie"));
}

}  // namespace
