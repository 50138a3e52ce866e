/*
 * Checks the way from an address to a local file. The first tests look up the cache path alone;
 * the later ones run Fetch and FetchToLocalFile, with a loopback server giving the replies queued
 * by Add. The results are judged by the returned paths, by what lies in the cache folder and by
 * how often the server was reached. Proxy fields are set first and then put to use by
 * ReadSystemProxySettings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/fetch.h"
#include "foundation/services/process_values.h"
#include "platform/cstring.h"
#include "platform/system/file_system.h"
#include "tests/support/md5_of.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Answer = ScriptedHttpServer::Answer;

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
  // The upper-case scheme is accepted, and the file name is the digest of the address exactly as
  // written.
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
  // Without a cache folder even an http address gets no cache path.
  control.cacheFolder.Empty();
  CString url = "http://a/b", cachePath;
  EXPECT_FALSE(control.GetCachedPath(url, cachePath));
  EXPECT_EQ(cachePath, "");
}

// --- the one fetch recipe, against a loopback server ---

class ControlFetch : public GetCachedPath {
 protected:
  // The base gives the control its cache folder. The proxy environment is cleared because a proxy
  // set on the machine could otherwise take the requests meant for the loopback server.
  void SetUp() override {
    GetCachedPath::SetUp();
    ClearProxyEnvironment();
    ProcessValues::tempFolder = temp.path().c_str();
  }
  void TearDown() override { ProcessValues::Reset(); }

  std::string CacheText(const std::string& url) const {
    std::string bytes;
    ReadWholeFile(dir / Md5Of(url.c_str()), bytes);
    return bytes;
  }

  ScratchFolder temp;
  ScriptedHttpServer server;
};

TEST_F(ControlFetch, ACachedCopyIsTheResultOnlyWhenTheCacheIsAskedFor) {
  std::string address = server.url("/sheet.css");
  std::string cached = dir.Write(Md5Of(address.c_str()), "p {}");
  control.enableCache = true;
  CString localPath, cacheFile;
  // No reply is queued, and the connection count stays 0: the cached file alone gives the result.
  EXPECT_EQ(control.Fetch(address.c_str(), localPath, &cacheFile, nullptr), 1);
  EXPECT_EQ(localPath, cached.c_str());
  EXPECT_EQ(cacheFile, cached.c_str());  // for the caller to drop an unusable copy
  EXPECT_EQ(server.connections(), 0);

  // Without the cache the address is fetched into the temp folder, and the copy stays.
  server.Add(ScriptedHttpServer::Reply(200, "q {}"));
  // Passing null for the cache file is what leaves the cache out here; enableCache is still on.
  EXPECT_EQ(control.Fetch(address.c_str(), localPath, nullptr, nullptr), 1);
  EXPECT_EQ(std::filesystem::path(localPath.str()).parent_path(), temp.path());
  EXPECT_EQ(CacheText(address), "p {}");
}

// The switch governs reading from the cache, not writing to it. With it off, the second download
// replaces the first one's file. With it on, the third fetch gets "second" from that file, and the
// server still counts two requests.
TEST_F(ControlFetch, EveryDownloadLandsInTheCacheWhichServesItOnlyWhenOn) {
  std::string address = server.url("/texts.xml");
  server.Add(ScriptedHttpServer::Reply(200, "first"));
  server.Add(ScriptedHttpServer::Reply(200, "second"));
  CString localPath, cacheFile;
  for (const char* expected : {"first", "second"}) {  // the cache is off: fetched each time
    EXPECT_EQ(control.Fetch(address.c_str(), localPath, &cacheFile, nullptr), 1);
    EXPECT_EQ(localPath, cacheFile);
    EXPECT_EQ(CacheText(address), expected);
  }
  control.enableCache = true;
  EXPECT_EQ(control.Fetch(address.c_str(), localPath, &cacheFile, nullptr), 1);
  EXPECT_EQ(CacheText(address), "second");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ControlFetch, AFailedDownloadLeavesNoCacheFile) {
  Answer shortBody;
  // The header promises 100 bytes and only 60 follow, so a status of 200 is not enough for
  // success.
  shortBody.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'x');
  for (const Answer& answer : {ScriptedHttpServer::Reply(404, "missing"), shortBody}) {
    std::string address = server.url("/texts.xml");
    // An older copy is put in place first: a failed download removes it too, while cacheFile still
    // names where it was.
    std::string stale = dir.Write(Md5Of(address.c_str()), "old");
    server.Add(answer);
    CString localPath, cacheFile;
    EXPECT_EQ(control.Fetch(address.c_str(), localPath, &cacheFile, nullptr), 0);
    EXPECT_EQ(cacheFile, stale.c_str());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << answer.bytes;  // no part file either
  }
}

// The file scheme is matched in any case, %20 is decoded, and the old drive form "c|" becomes
// "c:". A plain or relative path comes back as it is. None of these has a cache file, so the old
// value in cacheFile must be cleared.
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
  // Comparing the addresses shows that the interface refers to the control's own password object
  // and makes no copy.
  EXPECT_EQ(&services.GetProxyPassword(), &control.GetProxyPassword());

  control.EnableProxy = FALSE;
  control.ReadSystemProxySettings();
  EXPECT_FALSE(services.IsProxyInUse());
  // With the proxy off the port reads 80, not the 3128 set above.
  EXPECT_EQ(services.GetEffectiveProxyPort(), 80);
}

TEST_F(ControlFetch, AProxyPortThatIsNoPortNeverReachesAnotherPort) {
  // The server stands at the port a 16-bit cut of the given number would reach.
  const int beyond = server.port() + 65536;
  control.EnableProxy = TRUE;
  control.EnableProxyAuthentication = FALSE;  // the own client, which cuts nothing itself
  control.Proxy = "127.0.0.1";
  for (int port : {beyond, -server.port(), 0}) {
    control.ProxyPort = port;
    control.ReadSystemProxySettings();
    EXPECT_EQ(control.GetEffectiveProxyPort(), 80) << port;
    CString localPath;
    // The result does not matter here. The proxy address is the server's own host, so a wrongly
    // cut port would show up in the connection count below.
    control.Fetch("http://example.invalid/x", localPath, nullptr, nullptr);
  }
  EXPECT_EQ(server.connections(), 0);
  // The system's proxy with such a port is taken with the port of no port given.
  control.Proxy.Empty();
  const std::string system = "127.0.0.1:" + std::to_string(beyond);
  ScopedEnv proxy("http_proxy", system.c_str());
  control.ReadSystemProxySettings();
  EXPECT_EQ(control.ProxyPort, 80);
}
