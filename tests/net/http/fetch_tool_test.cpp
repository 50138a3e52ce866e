#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/system/file_system.h"
#include "tests/support/md5_of.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Answer = ScriptedHttpServer::Answer;

std::string FileText(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class FetchToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();  // the tool inherits the environment
    if (const char* old = getenv("TMPDIR")) oldTemp_ = old;
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldTemp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTemp_.c_str(), 1);
  }
  ProgramResult Fetch(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QN_FETCH_TOOL);
    return RunProgram(arguments);
  }

  ScratchFolder dir;
  ScriptedHttpServer server;

 private:
  std::string oldTemp_;
};

}  // namespace

TEST_F(FetchToolTest, FetchesThroughEitherTransportIntoOutOrTheTempFolder) {
  std::string post = dir.Write("envelope.xml", "<e/>");
  for (const char* transport : {"own", "curl"}) {
    server.Add(ScriptedHttpServer::Reply(200, "answer"));
    std::string out = dir / (std::string("out-") + transport);
    ProgramResult fetched = Fetch({"--transport", transport, "--header", "X-A: 1", "--post", post,
                                   "--timeout", "5", server.url("/svc"), out});
    EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
    EXPECT_TRUE(Holds(fetched.output, "status 200\n")) << fetched.output;
    EXPECT_EQ(FileText(out), "answer") << transport;
    std::string request = server.lastRequest();
    EXPECT_EQ(request.rfind("POST /svc HTTP/1.", 0), 0u) << request;
    EXPECT_TRUE(Holds(request, "\r\nX-A: 1\r\n")) << request;
    EXPECT_EQ(request.substr(request.size() - 4), "<e/>") << transport;
  }
  // Without OUT the local path is printed: the temp download name.
  server.Add(ScriptedHttpServer::Reply(200, "kept"));
  ProgramResult printed = Fetch({server.url("/a.css")});
  EXPECT_EQ(printed.exitCode, 0) << printed.output;
  std::string path = printed.output.substr(printed.output.find('\n') + 1);
  path.pop_back();
  EXPECT_EQ(path.rfind(dir / "Quillnote/Temp/", 0), 0u) << path;
  EXPECT_EQ(FileText(path), "kept");
}

TEST_F(FetchToolTest, FailuresExitNonZeroWithTheirText) {
  Answer shortBody;
  shortBody.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc";
  struct Case {
    Answer answer;
    std::string status;
    std::string error;
  } cases[] = {
      {ScriptedHttpServer::Reply(404, "missing"), "status 404\n",
       "quillnote-fetch: The server answered with status 404."},
      {shortBody, "status 6001\n", "quillnote-fetch: HTTP response body is shorter than its Content-Length!"},
  };
  for (const Case& c : cases) {
    server.Add(c.answer);
    ProgramResult failed = Fetch({"--transport", "own", server.url("/x"), dir / "x"});
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_TRUE(Holds(failed.output, c.status)) << failed.output;
    EXPECT_TRUE(Holds(failed.output, c.error)) << failed.output;
  }
  for (std::vector<std::string> wrong : std::vector<std::vector<std::string>>{
           {}, {"--transport", "tls", "http://127.0.0.1:1/"}, {"--proxy", "nohost", "u"},
           {"--bogus", "u"}, {"a", "b", "c"}, {"--timeout"}}) {
    EXPECT_EQ(Fetch(wrong).exitCode, 2) << (wrong.empty() ? "" : wrong[0]);
  }
}

TEST_F(FetchToolTest, TheCacheServesASecondFetchAndTheProxyGetsTheWholeUrl) {
  std::string cache = dir / "cache";
  std::string url = "http://editor.test/sheet.css";
  std::vector<std::string> viaProxy = {"--transport", "own", "--proxy",
                                       "127.0.0.1:" + std::to_string(server.port()),
                                       "--proxy-user", "user:pass", "--cache", cache, url};
  server.Add(ScriptedHttpServer::Reply(200, "p {}"));
  ProgramResult first = Fetch(viaProxy);
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(first.output, "status 200\n" + cache + "/" + Md5Of(url.c_str()) + "\n");
  std::string request = server.lastRequest();
  EXPECT_EQ(request.rfind("GET http://editor.test/sheet.css HTTP/1.0\r\n", 0), 0u) << request;
  EXPECT_TRUE(Holds(request, "\r\nProxy-authorization: Basic dXNlcjpwYXNz\r\n")) << request;

  ProgramResult second = Fetch(viaProxy);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output, "status cached\n" + cache + "/" + Md5Of(url.c_str()) + "\n");
  EXPECT_EQ(server.requests().size(), 1u);
}
