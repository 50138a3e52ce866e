#include "net/http/send_http_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/encoders.h"
#include "foundation/services/process_values.h"
#include "platform/cstring.h"
#include "platform/system/thread_id.h"
#include "tests/support/scratch_folder.h"

namespace {

// The call as the fetching Parts make it: no body, no time-out, no target, no proxy.
int Fetch(const char* url, CString& localPath, const char* target = nullptr, int* status = nullptr) {
  return SendHttpRequest(nullptr, url, localPath, nullptr, -1, target, nullptr, nullptr, 80,
                         nullptr, CString(), nullptr, nullptr, "application/soap+xml", nullptr,
                         status);
}

}  // namespace

TEST(SendHttpRequest, FileUrlsAndLocalPathsNeedNoRequest) {
  struct Case {
    const char* url;
    const char* path;
  } cases[] = {
      {"file:///tmp/a.png", "/tmp/a.png"},
      {"FILE:///tmp/a.png", "/tmp/a.png"},
      {"file:///C|/dir/a.css", "/C:/dir/a.css"},
      {"file:///tmp/my%20file%2Bx.css", "/tmp/my file+x.css"},
      {"file:///tmp/100%25", "/tmp/100%"},
      {"file:///tmp/bad%zzescape%4", "/tmp/bad%zzescape%4"},
      {"file:///tmp/cut%00here", "/tmp/cut%00here"},
      {"styles\\a.css", "styles\\a.css"},
      {"/srv/site/a.css", "/srv/site/a.css"},
      {"", ""},
  };
  for (const Case& c : cases) {
    CString path = "stale";
    EXPECT_EQ(Fetch(c.url, path), 1) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
  }
  CString path = "kept";
  EXPECT_EQ(Fetch(nullptr, path), 0);
  EXPECT_EQ(path, "kept");
}

TEST(SendHttpRequest, WebUrlsFailUntilThereIsATransport) {
  ScratchFolder dir;
  ProcessValues::tempFolder = dir.path();
  const char* url = "http://example.test/a.css";
  char* digest = Md5Hex(url, static_cast<int>(std::strlen(url)));
  std::string tempName = dir / (std::to_string(GetCurrentThreadId()) + digest);
  delete[] digest;
  dir.Write(std::filesystem::path(tempName).filename().string(), "stale download");

  CString path;
  int status = -5;
  EXPECT_EQ(Fetch(url, path, nullptr, &status), 0);
  EXPECT_EQ(path, tempName.c_str());
  EXPECT_NE(status, 200);
  EXPECT_FALSE(std::filesystem::exists(tempName));  // no stale file passes for the result

  std::string target = dir.Write("cache/ABC", "old");
  EXPECT_EQ(Fetch("HTTPS://example.test/b.css", path, target.c_str()), 0);
  EXPECT_EQ(path, target.c_str());
  EXPECT_FALSE(std::filesystem::exists(target));
  ProcessValues::Reset();
}
