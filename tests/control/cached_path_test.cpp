/*
 * Checks how GetCachedPath maps a URL to a file in the cache folder. The fixture points a fresh
 * control at a scratch folder. A test then writes or leaves out a file named by the MD5 of the
 * address and checks three results: the return value, the cache path, and the URL, which is
 * replaced only on a usable hit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/encoders.h"
#include "platform/cstring.h"
#include "tests/support/scratch_folder.h"

namespace {

std::string Md5Of(const char* text) {
  // Md5Hex hands over an array from new[], so the text is copied before delete[] frees it.
  char* digest = Md5Hex(text, static_cast<int>(std::strlen(text)));
  std::string result = digest;
  delete[] digest;
  return result;
}

class GetCachedPath : public ::testing::Test {
 protected:
  void SetUp() override { control.cacheFolder = dir.path(); }

  ScratchFolder dir;
  CTarvoXEditorCtrl control;
};

}  // namespace

TEST_F(GetCachedPath, ACachedFileReplacesTheUrlWhenTheCacheIsOn) {
  const char* address = "http://a/b";
  std::string cached = dir.Write(Md5Of(address), "cached body");
  control.enableCache = true;
  CString url = address, cachePath;
  EXPECT_TRUE(control.GetCachedPath(url, cachePath));
  EXPECT_EQ(cachePath, cached.c_str());
  EXPECT_EQ(url, cached.c_str());
}

TEST_F(GetCachedPath, OtherwiseTheUrlStaysButTheCachePathIsSet) {
  const char* address = "HTTP://a/b";
  // The digest covers the address as written, so the upper-case scheme counts.
  std::string expected = dir / Md5Of(address);
  CString url = address, cachePath;
  control.enableCache = true;
  EXPECT_FALSE(control.GetCachedPath(url, cachePath));  // no file yet
  EXPECT_EQ(url, address);
  EXPECT_EQ(cachePath, expected.c_str());

  dir.Write(Md5Of(address), "cached body");
  control.enableCache = false;
  EXPECT_FALSE(control.GetCachedPath(url, cachePath));  // cache off
  EXPECT_EQ(url, address);
  EXPECT_EQ(cachePath, expected.c_str());
}

TEST_F(GetCachedPath, OnlyHttpUrlsHaveACachePath) {
  control.enableCache = true;
  for (const char* address : {"http:", "https://a/b", "file:///tmp/x", "relative.css", ""}) {
    // The old value shows that a refused address clears the path.
    CString url = address, cachePath = "stale";
    EXPECT_FALSE(control.GetCachedPath(url, cachePath)) << address;
    EXPECT_EQ(cachePath, "") << address;
    EXPECT_EQ(url, address);
  }
  control.cacheFolder.Empty();
  CString url = "http://a/b", cachePath;
  EXPECT_FALSE(control.GetCachedPath(url, cachePath));
  EXPECT_EQ(cachePath, "");
}
