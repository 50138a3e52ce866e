#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/fetch.h"
#include "platform/cstring.h"
#include "tests/support/md5_of.h"
#include "tests/support/scratch_folder.h"

namespace {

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

// --- the one fetch recipe ---

class ControlFetch : public GetCachedPath {};

TEST_F(ControlFetch, ACachedCopyIsTheResultOnlyWhenTheCacheIsAskedFor) {
  const char* address = "http://a/sheet.css";
  std::string cached = dir.Write(Md5Of(address), "p {}");
  control.enableCache = true;
  CString localPath, cacheFile;
  EXPECT_EQ(control.Fetch(address, localPath, &cacheFile, nullptr), 1);
  EXPECT_EQ(localPath, cached.c_str());
  EXPECT_EQ(cacheFile, cached.c_str());  // for the caller to drop an unusable copy

  // Without the cache the address is fetched, which fails here, and the copy stays.
  EXPECT_EQ(control.Fetch(address, localPath, nullptr, nullptr), 0);
  EXPECT_TRUE(std::filesystem::exists(cached));
}

TEST_F(ControlFetch, AFailedDownloadLeavesNoCacheFile) {
  const char* address = "http://a/texts.xml";
  std::string stale = dir.Write(Md5Of(address), "old");
  CString localPath, cacheFile;
  EXPECT_EQ(control.Fetch(address, localPath, &cacheFile, nullptr), 0);  // the cache is off
  EXPECT_EQ(cacheFile, stale.c_str());
  EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(ControlFetch, LocalAddressesAreTheirPathsWithOrWithoutAControl) {
  struct Case {
    const char* url;
    const char* path;
  } cases[] = {
      {"/tmp/a b.png", "/tmp/a b.png"},
      {"FILE:///tmp/a%20b.png", "/tmp/a b.png"},
      {"file://c|/x.png", "c:/x.png"},
      {"images/x.png", "images/x.png"},
  };
  for (const Case& c : cases) {
    CString viaControl, alone, cacheFile = "stale";
    EXPECT_EQ(FetchToLocalFile(&control, c.url, viaControl, &cacheFile), 1) << c.url;
    EXPECT_EQ(viaControl, c.path) << c.url;
    EXPECT_EQ(cacheFile, "") << c.url;
    EXPECT_EQ(FetchToLocalFile(nullptr, c.url, alone), 1) << c.url;
    EXPECT_EQ(alone, c.path) << c.url;
  }
  CString path;
  EXPECT_EQ(FetchToLocalFile(nullptr, "https://a/b.png", path), 0);  // the network needs a control
  EXPECT_EQ(FetchToLocalFile(nullptr, nullptr, path), 0);
}

TEST_F(ControlFetch, TheProxyInUseIsTheControlsAndItsPasswordIsReferredTo) {
  control.EnableProxy = TRUE;
  control.Proxy = "proxy.local";
  control.ProxyPort = 3128;
  control.ProxyUser = "u";
  control.SetProxyPassword("secret");
  control.ReadSystemProxySettings();
  const ControlServices& services = control;
  EXPECT_TRUE(services.IsProxyInUse());
  EXPECT_EQ(services.GetEffectiveProxy(), "proxy.local");
  EXPECT_EQ(services.GetEffectiveProxyPort(), 3128);
  EXPECT_EQ(services.GetProxyUser(), "u");
  EXPECT_EQ(&services.GetProxyPassword(), &control.GetProxyPassword());

  control.EnableProxy = FALSE;
  control.ReadSystemProxySettings();
  EXPECT_FALSE(services.IsProxyInUse());
  EXPECT_EQ(services.GetEffectiveProxyPort(), 80);
}
