/*
 * Runs HttpClient against loopback servers that replay scripted bytes, and checks both the request
 * bytes it writes and the body, status and error text it reports. A typical test queues answers
 * with server.Add, builds a client on that server's URL and lets Fetch connect, request and
 * disconnect. Answers must be queued before the request that needs them; they are served in order,
 * and the last one is repeated until another is added. Other tests call Connect, Request,
 * GetResult and Disconnect themselves, to cover target files, failed connections and requests that
 * run on a worker.
 */
#include "net/http/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "net/http/http_response.h"
#include "platform/system/file_system.h"
#include "tests/support/black_hole_listener.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Answer = ScriptedHttpServer::Answer;
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a test can't upset the time limits.
// Part milliseconds are cut off: 1.9 ms counts as 1.
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string Port(const ScriptedHttpServer& server) { return std::to_string(server.port()); }

// A synchronous exchange into memory: the body, or "<none>" when the client gave none.
std::string Fetch(HttpClient& client, int timeout = -1, const char* path = nullptr) {
  client.Connect();
  char* body = nullptr;
  // A null body asks Request for a new buffer that the caller then owns. A non-null pointer would
  // be taken as the name of a target file, so body must be null on entry.
  int length = client.Request(path, &body, timeout);
  std::string text = body ? std::string(body, static_cast<std::size_t>(length)) : "<none>";
  if (body) {
    // Two zero bytes follow the counted ones, so the buffer is terminated both as char text and as
    // 16-bit text. The returned length leaves them out.
    EXPECT_EQ(body[length], 0);
    EXPECT_EQ(body[length + 1], 0);
  }
  delete[] body;
  client.Disconnect();
  return text;
}

// Sends the bytes as they are, so the caller writes the status line, headers and blank line. With
// the default ending the server closes afterwards, which is what ends a body that has no
// Content-Length.
Answer Raw(std::string bytes, Answer::Ending ending = Answer::Ending::kClose) {
  Answer answer;
  answer.bytes = std::move(bytes);
  answer.ending = ending;
  return answer;
}

// Polls every 5 ms for at most about ms milliseconds. The final IsDone call decides the result, so
// a request that finishes just as the time runs out still counts as done.
bool WaitUntilDone(const HttpClient& client, int ms) {
  auto start = Clock::now();
  while (!client.IsDone() && MsSince(start) < ms)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return client.IsDone();
}

// GoogleTest builds a new fixture for each test, so connection counts and queued answers start
// afresh. The proxy variables are cleared first, because one set in the developer's shell could
// send the requests somewhere other than the scripted server.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearProxyEnvironment(); }
  ScriptedHttpServer server;
};

}  // namespace

TEST(HttpClientUrl, SplitsHostPortAndPathOrRefuses) {
  struct Case {
    std::string url;
    bool ok;
    std::string host, path, stored, error;
    int port;
  } cases[] = {
      {"127.0.0.1:8080/x?y=1", true, "127.0.0.1", "/x?y=1", "http://127.0.0.1:8080/x?y=1", "", 8080},
      {"http://host", true, "host", "/", "http://host", "", 80},
      {"HTTP://host:8080", true, "host", "/", "HTTP://host:8080", "", 8080},
      {"https://host/a", true, "host", "/a", "https://host/a", "", 443},
      {"http://host/" + std::string(2000, 'p'), true, "host", "/" + std::string(2000, 'p'),
       "http://host/" + std::string(2000, 'p'), "", 80},
      {"/abs", false, "", "", "", "URL is not absolute!", 0},
      {"http://a", false, "", "", "", "Protocol string not match", 0},
      {"http://host:0/x", false, "", "", "", "ParseURL error: bad port", 0},
      {"http://host:99999/x", false, "", "", "", "ParseURL error: bad port", 0},
      {"http://host:8a/x", false, "", "", "", "ParseURL error: bad port", 0},
      {"http://host/a b", false, "", "", "", "URL holds a blank or a control character!", 0},
      {"http://host/x HTTP/1.0\r\nX-Evil: 1", false, "", "", "",
       "URL holds a blank or a control character!", 0},
  };
  for (const Case& c : cases) {
    // A new client for each row keeps the port or error of one URL from showing up in the next.
    HttpClient client;
    ASSERT_EQ(client.SetURL(c.url.c_str()), c.ok) << c.url;
    if (!c.ok) {
      EXPECT_EQ(std::string(client.GetError()), c.error) << c.url;
      continue;
    }
    EXPECT_EQ(client.GetHost(), c.host) << c.url;
    EXPECT_EQ(client.GetPort(), c.port) << c.url;
    EXPECT_EQ(client.GetPath(), c.path) << c.url;
    EXPECT_EQ(client.GetURL(), c.stored) << c.url;
  }
  // A redirect target without a port goes to port 80.
  HttpClient client("http://host:8080/x");
  // The client was built with port 8080. If SetURL changed the port only when the URL names one,
  // 8080 would still be there.
  ASSERT_TRUE(client.SetURL("http://host/x"));
  EXPECT_EQ(client.GetPort(), 80);

  std::string host, path;
  int port = 0;
  // The null first argument alone makes the call fail, although the URL is a good one.
  EXPECT_EQ(client.ParseURL(nullptr, "http://host/x", host, port, path), -1);
  EXPECT_EQ(std::string(client.GetError()), "ParseURL error: parameters error");
}

TEST(HttpClientUrl, GetHrefFindsTheNthValue) {
  HttpClient client;
  // Three spellings that must all be found: an upper-case name with double quotes, a blank before
  // single quotes, and a line break before a value without quotes.
  std::string text = "<a HREF=\"one.html\">1</a> <a href= 'two.html'>2</a><a href=\n three>";
  CString value;
  EXPECT_TRUE(client.GetHref(text.c_str(), static_cast<int>(text.size()), value, 1));
  EXPECT_EQ(value, "one.html");
  EXPECT_TRUE(client.GetHref(text.c_str(), static_cast<int>(text.size()), value, 2));
  EXPECT_EQ(value, "two.html");
  EXPECT_TRUE(client.GetHref(text.c_str(), static_cast<int>(text.size()), value, 3));
  // Without quotes the '>' does not end the value, so it is part of the result.
  EXPECT_EQ(value, "three>");
  // The index counts from 1 and the text holds three links, so asking for the fourth must fail.
  EXPECT_FALSE(client.GetHref(text.c_str(), static_cast<int>(text.size()), value, 4));
}

TEST_F(HttpClientTest, WritesTheRequestBytesExactly) {
  server.Add(ScriptedHttpServer::Reply(200, "first"));
  // This URL has no scheme, yet the request line must hold only path and query. The port goes into
  // the Host line because it is not 80.
  HttpClient get(("127.0.0.1:" + Port(server) + "/x?y=1").c_str());
  EXPECT_EQ(Fetch(get), "first");
  EXPECT_EQ(get.GetStatus(), 200);
  // The whole request is compared, so an extra, missing or reordered header fails the test.
  EXPECT_EQ(server.lastRequest(), "GET /x?y=1 HTTP/1.0\r\nHost: 127.0.0.1:" + Port(server) +
                                      "\r\nCache-Control: no-cache\r\n\r\n");

  server.Add(ScriptedHttpServer::Reply(200, "ok"));
  HttpClient post(server.url("/ignored").c_str());
  post.SetPostData("hello", 5);
  post.AddHeader("X-A", "1");
  // A path given to Request replaces the one in the URL, so "/ignored" must not be sent. The post
  // data turns the request into a POST, and added headers follow the client's own.
  EXPECT_EQ(Fetch(post, -1, "/svc"), "ok");
  EXPECT_EQ(server.lastRequest(), "POST /svc HTTP/1.0\r\nHost: 127.0.0.1:" + Port(server) +
                                      "\r\nCache-Control: no-cache\r\nContent-Length: 5\r\n"
                                      "X-A: 1\r\n\r\nhello");

  // An empty body leaves it a GET; a long cookie goes out whole.
  server.Add(ScriptedHttpServer::Reply(200, ""));
  HttpClient empty(server.url("/e").c_str());
  empty.SetPostData("", 0);
  std::string cookie(8191, 'c');
  empty.AddHeader("Cookie", cookie.c_str());
  Fetch(empty);
  // rfind with position 0 can match only at the very start, so this is a starts-with test that
  // doesn't search the long request.
  EXPECT_EQ(server.lastRequest().rfind("GET /e HTTP/1.0\r\n", 0), 0u);
  // The line breaks on both sides of the needle prove that the cookie was neither cut nor split
  // over two lines.
  EXPECT_NE(server.lastRequest().find("\r\nCookie: " + cookie + "\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, RefusesHeadersThatWouldBreakTheRequest) {
  server.Add(ScriptedHttpServer::Reply(200, "ok"));
  HttpClient client(server.url("/h").c_str());
  // The line break in the value would end this header and start a second one, so AddHeader returns
  // 0. The client stays usable, as the Fetch below shows.
  EXPECT_EQ(client.AddHeader("X-Selected-URL", "a\r\nX-Evil: 1"), 0);
  EXPECT_NE(std::string(client.GetError()).find("refused"), std::string::npos);
  EXPECT_EQ(client.AddHeader("Bad Name", "x"), 0);
  EXPECT_EQ(client.AddHeader("", "x"), 0);
  EXPECT_EQ(client.AddHeader("X-Good", "1"), 11);  // "X-Good: 1\r\n"
  Fetch(client);
  // The exact match shows that the three refused headers left nothing in the request, not even an
  // empty line that would end the headers early.
  EXPECT_EQ(server.lastRequest(), "GET /h HTTP/1.0\r\nHost: 127.0.0.1:" + Port(server) +
                                      "\r\nCache-Control: no-cache\r\nX-Good: 1\r\n\r\n");
}

TEST_F(HttpClientTest, ProxyGetsTheWholeUrlAndOneCredentialLine) {
  server.Add(ScriptedHttpServer::Reply(200, "via proxy"));
  // The host name need not resolve, because the client connects to the proxy, a part the scripted
  // server plays here.
  HttpClient client("http://editor.test:8080/a.css");
  client.SetProxy("127.0.0.1", "user", "pass", server.port());
  EXPECT_EQ(Fetch(client), "via proxy");
  EXPECT_EQ(server.lastRequest(),
            "GET http://editor.test:8080/a.css HTTP/1.0\r\nHost: editor.test:8080\r\n"
            "Proxy-authorization: Basic dXNlcjpwYXNz\r\nCache-Control: no-cache\r\n\r\n");

  // Credentials longer than one encoded line stay in one header.
  HttpClient longUser("http://editor.test/b.css");
  // User, colon and password make 60 + 1 + 40 = 101 bytes, which is 136 characters in Base64. That
  // is longer than the 76 at which MIME encoders break the line, and such a break would split the
  // header.
  std::string user(60, 'u');
  longUser.SetProxy("127.0.0.1", user.c_str(), std::string(40, 'p').c_str(), server.port());
  Fetch(longUser);
  std::string sent = server.lastRequest();
  std::size_t line = sent.find("Proxy-authorization: Basic ");
  ASSERT_NE(line, std::string::npos);
  // The first line break after the credentials must be the one in front of Cache-Control, so there
  // is none inside them.
  EXPECT_EQ(sent.find("\r\n", line), sent.find("\r\nCache-Control:"));

  HttpClient anonymous("http://editor.test/c.css");
  // With an empty user and password the proxy is still used, but no credential line is sent.
  anonymous.SetProxy("127.0.0.1", "", "", server.port());
  Fetch(anonymous);
  EXPECT_EQ(server.lastRequest(), "GET http://editor.test/c.css HTTP/1.0\r\nHost: editor.test\r\n"
                                  "Cache-Control: no-cache\r\n\r\n");
}

TEST_F(HttpClientTest, RedirectsFollowTheLocationRules) {
  ScriptedHttpServer other;
  // The three targets are a name relative to the current folder, a path from the root of the same
  // server, and a host with port that takes over the current scheme.
  server.Add(ScriptedHttpServer::Reply(302, "", "Location: next.html\r\n"));
  server.Add(ScriptedHttpServer::Reply(302, "", "Location: /top.html\r\n"));
  server.Add(ScriptedHttpServer::Reply(302, "", "Location: //127.0.0.1:" + Port(other) + "/far\r\n"));
  other.Add(ScriptedHttpServer::Reply(200, "arrived"));
  // The slash in the query is there on purpose. Cutting the URL at its last slash would give
  // "/dir/page.html?from=a/next.html" instead of "/dir/next.html".
  HttpClient client(server.url("/dir/page.html?from=a/b").c_str());
  client.AddHeader("Cookie", "session=1");
  client.AddHeader("X-User-ID", "u1");
  client.AddHeader("Content-Type", "text/xml");
  EXPECT_EQ(Fetch(client), "arrived");
  EXPECT_EQ(client.GetStatus(), 200);
  EXPECT_EQ(client.GetRedirectCount(), 3);
  auto asked = server.requests();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1].substr(0, asked[1].find("\r\n")), "GET /dir/next.html HTTP/1.0");
  EXPECT_EQ(asked[2].substr(0, asked[2].find("\r\n")), "GET /top.html HTTP/1.0");
  // Host and port are unchanged up to here, so the header that names the user is still sent.
  EXPECT_NE(asked[2].find("X-User-ID: u1\r\n"), std::string::npos);
  // Another port: who the user is stays behind, the rest goes on.
  EXPECT_EQ(other.lastRequest(), "GET /far HTTP/1.0\r\nHost: 127.0.0.1:" + Port(other) +
                                     "\r\nCache-Control: no-cache\r\nContent-Type: text/xml\r\n\r\n");
}

TEST_F(HttpClientTest, RedirectLoopsAndUnusableTargetsEnd) {
  // This one answer is repeated for each round, so the client alone has to end the loop.
  server.Add(ScriptedHttpServer::Reply(302, "loop", "Location: /again\r\n"));
  HttpClient loop(server.url("/again").c_str());
  EXPECT_EQ(Fetch(loop), "loop");
  EXPECT_EQ(loop.GetStatus(), 302);
  EXPECT_EQ(loop.GetRedirectCount(), HttpClient::kRedirectBudget);
  // The first request does not count as a redirect, hence one connection more than the budget.
  EXPECT_EQ(server.connections(), HttpClient::kRedirectBudget + 1);

  // The first target has a port that can't be parsed; the second is https, which this client does
  // not speak.
  struct Case {
    std::string location;
  } cases[] = {{"http://host:bad/"}, {"https://127.0.0.1:" + Port(server) + "/secure"}};
  for (const Case& c : cases) {
    // The https target names this same server, so a client that followed it without TLS would
    // raise the count by two instead of one.
    int before = server.connections();
    server.Add(ScriptedHttpServer::Reply(302, "", "Location: " + c.location + "\r\n"));
    HttpClient client(server.url("/start").c_str());
    EXPECT_EQ(Fetch(client), "<none>") << c.location;
    EXPECT_EQ(client.GetStatus(), 302) << c.location;
    EXPECT_EQ(std::string(client.GetError()),
              "HTTP/LIB 416 Bad Redirect URL(\"" + c.location + "\")!");
    EXPECT_EQ(server.connections(), before + 1) << "nothing sent in plain text";
  }
}

TEST_F(HttpClientTest, AnswersCountOnlyWhenWhole) {
  using Ending = Answer::Ending;
  // Only the stalled answer without a length needs its 300 ms timeout to end. The other stalled
  // ones must end by what has arrived: a complete body, a length that is too large, or headers
  // that outgrow the buffer.
  struct Case {
    Answer answer;
    int timeout;
    int status;
    std::string body, error;
  } cases[] = {
      {Raw("HTTP/1.0 200 OK\r\ncontent-length: 5\r\n\r\nhello", Ending::kStall), -1, 200, "hello", ""},
      {Raw("HTTP/1.0 200 OK\r\n\r\nread to the end"), -1, 200, "read to the end", ""},
      {ScriptedHttpServer::Reply(404, "missing"), -1, 404, "missing", ""},
      {Raw("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'b')), -1,
       kHttpStatusBadResponse, "<none>", kHttpTextShortBody},
      {Raw("HTTP/1.0 200 OK\r\n\r\nhalf", Ending::kReset), -1, kHttpStatusBadResponse, "<none>",
       "HTTP connection was reset before the answer ended!"},
      {Raw("HTTP/1.0 200 OK\r\n\r\nstalled", Ending::kStall), 300, kHttpStatusBadResponse,
       "<none>", kHttpTextTimedOut},
      {Raw("HTTP/1.0 200 OK\r\nContent-Length: 300000000\r\n\r\n", Ending::kStall), -1,
       kHttpStatusBadResponse, "<none>", kHttpTextTooLarge},
      {Raw(""), -1, kHttpStatusNoResponse, "<none>", ""},
      {Raw("garbage"), -1, kHttpStatusBadResponse, "<none>", "Can not parse HTTP header code!"},
      {Raw("HTTP/1.0 200 OK\r\n" + std::string(9000, 'h'), Ending::kStall), -1,
       kHttpStatusBadResponse, "<none>", "HTTP Content Length Error(same length as buffer)!"},
  };
  for (const Case& c : cases) {
    server.Add(c.answer);
    HttpClient client(server.url("/r").c_str());
    auto start = Clock::now();
    EXPECT_EQ(Fetch(client, c.timeout), c.body) << c.answer.bytes.substr(0, 40);
    EXPECT_LT(MsSince(start), 2000) << c.answer.bytes.substr(0, 40);
    // The status line of a broken answer may say 200, but GetStatus must not. With 60 of 100 bytes
    // received it gives kHttpStatusBadResponse, so a caller who looks only at the status doesn't
    // take half a body for a whole one.
    EXPECT_EQ(client.GetStatus(), c.status) << c.answer.bytes.substr(0, 40);
    EXPECT_EQ(std::string(client.GetError()), c.error) << c.answer.bytes.substr(0, 40);
  }
}

TEST_F(HttpClientTest, ConnectionFailuresHaveTheirTexts) {
  int closedPort;
  {
    // The server gives up its port at the end of the block, so a later connect finds nobody
    // listening and is refused.
    ScriptedHttpServer closed;
    closedPort = closed.port();
  }
  HttpClient refused(("http://127.0.0.1:" + std::to_string(closedPort) + "/").c_str());
  EXPECT_FALSE(refused.Connect());
  EXPECT_EQ(std::string(refused.GetError()),
            "Open socket error:The attempt to connect was forcefully rejected.");
  char* body = nullptr;
  // Request may be called after a failed Connect. It returns 0 at once and puts its own error text
  // in place of the one from Connect.
  EXPECT_EQ(refused.Request(nullptr, &body, 1000), 0);
  EXPECT_EQ(refused.GetStatus(), kHttpStatusNoConnection);
  EXPECT_EQ(std::string(refused.GetError()), "HTTP/LIB 485 Could Not Connect Socket.");
  // A caller that polls must see the failed request as finished, or it would wait for ever.
  EXPECT_TRUE(refused.IsDone());

  // The client's timeout bounds the connect wait.
  BlackHoleListener hole;
  HttpClient silent(("http://127.0.0.1:" + std::to_string(hole.port()) + "/").c_str());
  silent.SetTimeout(300);
  auto start = Clock::now();
  EXPECT_FALSE(silent.Connect());
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_EQ(std::string(silent.GetError()), "Open socket error:Timeout");

  // Three slashes leave the host empty. The constructor returns nothing, so the error is seen at
  // Connect.
  HttpClient noHost("http:///x/y");
  EXPECT_FALSE(noHost.Connect());
  EXPECT_EQ(std::string(noHost.GetError()), "Host address is empty");

  HttpClient secure(("https://127.0.0.1:" + Port(server) + "/").c_str());
  EXPECT_FALSE(secure.Connect());
  // The https URL must be refused before a socket is opened, so the server has seen no connection
  // at all.
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(HttpClientTest, TargetFilesHoldOnlyWholeBodies) {
  ScratchFolder dir;
  std::string path = dir / "body.bin";
  // A non-null target is the file name: the body goes to that file, and Request returns its length
  // and leaves the pointer alone.
  char* target = path.data();
  server.Add(ScriptedHttpServer::Reply(200, "file body"));
  HttpClient client(server.url("/f").c_str());
  client.Connect();
  EXPECT_EQ(client.Request(nullptr, &target, -1), 9);
  EXPECT_EQ(target, path.data());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "file body");

  // Only 4 of the 10 announced bytes arrive. The path still holds the file of the first exchange,
  // so that one has to be gone as well.
  server.Add(Raw("HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nhalf"));
  client.Connect();
  EXPECT_EQ(client.Request(nullptr, &target, -1), 0);
  EXPECT_FALSE(std::filesystem::exists(path));

  server.Add(ScriptedHttpServer::Reply(200, "x"));
  std::string missing = dir / "no/such/folder/file";
  char* unwritable = missing.data();
  client.Connect();
  EXPECT_EQ(client.Request(nullptr, &unwritable, -1), 0);
  EXPECT_EQ(std::string(client.GetError()), "Create target file failed!");
  // The server did answer 200, but the body could not be stored, so the status must not look like
  // success.
  EXPECT_NE(client.GetStatus(), 200);
}

TEST_F(HttpClientTest, RequestWideGivesUtf16Text) {
  server.Add(ScriptedHttpServer::Reply(200, "caf\xC3\xA9"));
  // The literal is in two parts because 'A' is a hex digit and would otherwise be read as part of
  // the \xFE escape. The length 4 keeps the final zero byte, the upper half of the UTF-16 'A'.
  server.Add(ScriptedHttpServer::Reply(200, std::string("\xFF\xFE" "A\0", 4)));
  // The first answer is converted from UTF-8. The second is UTF-16 already, and its byte order
  // mark stays in the text as U+FEFF.
  for (std::u16string expected : {std::u16string(u"caf\u00E9"), std::u16string(u"\uFEFFA")}) {
    HttpClient client(server.url("/w").c_str());
    client.Connect();
    char16_t* text = nullptr;
    client.RequestWide(nullptr, &text, -1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), expected);
    delete[] text;
  }
}

TEST_F(HttpClientTest, AsynchronousRequestsArePolledAndAlwaysJoined) {
  Answer slow = ScriptedHttpServer::Reply(200, "later");
  // The delay is well above the 100 ms allowed below, so a Request that waited for the answer
  // would be noticed.
  slow.delayMs = 300;
  server.Add(slow);
  HttpClient client(server.url("/a").c_str());
  client.Connect();
  auto start = Clock::now();
  // Timeout 0 makes the request asynchronous: the call returns 0 straight away and a worker
  // carries on.
  EXPECT_EQ(client.Request(nullptr, nullptr, 0), 0);
  EXPECT_LT(MsSince(start), 100);
  EXPECT_FALSE(client.IsDone());
  char* body = nullptr;
  int length = 0;
  EXPECT_FALSE(client.GetResult(&body, &length));
  ASSERT_TRUE(WaitUntilDone(client, 5000));
  ASSERT_TRUE(client.GetResult(&body, &length));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(std::string(body, static_cast<std::size_t>(length)), "later");
  delete[] body;
  // The first GetResult passed the buffer to the caller. A second one still succeeds but sets body
  // to null, so the buffer can't be deleted twice.
  EXPECT_TRUE(client.GetResult(&body, &length));
  EXPECT_EQ(body, nullptr);  // handed over once
  client.Disconnect();

  // Disconnect ends a worker stuck in a silent answer at once, also after a redirect.
  for (bool redirect : {false, true}) {
    if (redirect) server.Add(ScriptedHttpServer::Reply(302, "", "Location: /stall\r\n"));
    server.Add(Raw("HTTP/1.0 200 OK\r\n\r\nsome", Answer::Ending::kStall));
    HttpClient stuck(server.url("/s").c_str());
    stuck.Connect();
    stuck.Request(nullptr, nullptr, 0);
    // Gives the worker time to get to the silent part of the answer, so that Disconnect really has
    // to interrupt a waiting read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(stuck.IsDone());
    start = Clock::now();
    stuck.Disconnect();
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_TRUE(stuck.IsDone());
    // Shows that in the second round the worker was past the redirect when it was stopped.
    EXPECT_EQ(stuck.GetRedirectCount(), redirect ? 1 : 0);
  }

  // Also while the worker waits for a connection after a redirect.
  BlackHoleListener hole;
  // The redirect leads to a listener that never completes the connection, so the worker is stopped
  // while connecting rather than while reading.
  server.Add(ScriptedHttpServer::Reply(
      302, "", "Location: http://127.0.0.1:" + std::to_string(hole.port()) + "/\r\n"));
  HttpClient connecting(server.url("/r").c_str());
  connecting.Connect();
  connecting.Request(nullptr, nullptr, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(connecting.IsDone());
  start = Clock::now();
  connecting.Disconnect();
  EXPECT_LT(MsSince(start), 1000);
}
