/*
 * Puts HttpRequest through the same scripted answers on both of its transports, the own client and
 * XMLHTTP, and expects the same status, body and error from each. Exchange does one synchronous
 * round of Open, Send and Close and gathers what a caller would see in Fields; many tests run it
 * once per transport and compare. The rest covers how the transport is chosen, and where XMLHTTP
 * differs: repeated headers, its failure texts, completion on the Qt event loop, https and
 * proxies. The environment's proxy variables and the XMLHTTP factory are shared by the whole
 * process, so the fixture resets them after each test.
 */
#include "net/http/http_request.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "net/http/http_response.h"
#include "platform/net/xml_http.h"
#include "platform/system/file_system.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Answer = ScriptedHttpServer::Answer;
using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

struct Fields {
  int result = 0;
  int status = 0;
  std::string body;
  std::string error;
};

// One synchronous exchange, into memory or (with file) into that file.
Fields Exchange(HttpRequest& request, const std::string& file = "", int timeout = 5000) {
  Fields out;
  // The result of Open is not checked, so a failure shows in the fields that Send leaves behind.
  request.Open();
  std::string name = file;
  // Null asks Send for a new buffer, which is deleted below. Otherwise target points at the file
  // name, and name is a copy because Send takes a pointer to writable characters.
  char* target = file.empty() ? nullptr : name.data();
  out.result = request.Send(nullptr, &target, timeout);
  if (file.empty()) {
    // The length comes from GetReceivedLength, because the result of Send is the body's length
    // only for the own client; XMLHTTP gives 1.
    if (target) out.body.assign(target, static_cast<std::size_t>(request.GetReceivedLength()));
    delete[] target;
  } else {
    ReadWholeFile(file, out.body);
  }
  out.status = request.GetStatus();
  out.error = request.GetError();
  request.Close();
  return out;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearProxyEnvironment(); }
  // Done here and not at the end of the tests, because a failed ASSERT leaves a test early. A
  // proxy variable or factory left behind would change the tests that follow.
  void TearDown() override {
    ClearProxyEnvironment();
    SetXmlHttpFactory(nullptr);
  }
  ScriptedHttpServer server;
};

}  // namespace

TEST_F(HttpRequestTest, TransportFollowsTheControlsSettings) {
  // Default settings choose XMLHTTP. Switching proxy authentication off, or having no control at
  // all, chooses the own client.
  RequestTransportSettings both;
  RequestTransportSettings noAuthentication;
  noAuthentication.enableProxyAuthentication = false;
  noAuthentication.proxy = "127.0.0.1";
  noAuthentication.proxyPort = server.port();
  struct Case {
    const RequestTransportSettings* control;
    bool xmlHttp;
  } cases[] = {{&both, true}, {&noAuthentication, false}, {nullptr, false}};
  for (const Case& c : cases) {
    HttpRequest request("http://editor.test/a.css");
    request.ChooseTransport(c.control);
    EXPECT_EQ(request.UsesXMLHTTP(), c.xmlHttp);
  }
  // The own client then goes through the control's proxy.
  server.Add(ScriptedHttpServer::Reply(200, "proxied"));
  HttpRequest request("http://editor.test/a.css");
  request.ChooseTransport(&noAuthentication);
  // The host is reached only through the proxy, so receiving "proxied" shows that ChooseTransport
  // also handed over the proxy address and port.
  EXPECT_EQ(Exchange(request).body, "proxied");
  EXPECT_EQ(FirstLine(server.lastRequest()), "GET http://editor.test/a.css HTTP/1.0");
}

TEST_F(HttpRequestTest, XmlHttpKeepsOneHeaderOfANameTheOwnClientSendsBoth) {
  // Queued once for two requests: the server repeats its last answer.
  server.Add(ScriptedHttpServer::Reply(200, "ok"));
  for (bool xmlHttp : {true, false}) {
    HttpRequest request(server.url("/h").c_str());
    request.SetUseXMLHTTP(xmlHttp);
    request.AddHeader("X-A", "1");
    request.AddHeader("X-A", "2");
    // The result is not looked at. What counts is that no part of this header reaches the server
    // with either transport.
    request.AddHeader("X-Evil", "1\r\nInjected: yes");
    EXPECT_EQ(Exchange(request).status, 200);
    std::string sent = server.lastRequest();
    EXPECT_EQ(sent.find("Injected"), std::string::npos);
    if (xmlHttp) {
      EXPECT_EQ(sent.find("X-A: 1"), std::string::npos);
      EXPECT_NE(sent.find("\r\nX-A: 2\r\n"), std::string::npos);
    } else {
      // The own client sends both lines, next to each other and in the order they were added.
      EXPECT_NE(sent.find("\r\nX-A: 1\r\nX-A: 2\r\n"), std::string::npos);
    }
  }
}

TEST_F(HttpRequestTest, BothTransportsFillTheSameFields) {
  ScratchFolder dir;
  struct Case {
    int status;
    std::string body;
  } cases[] = {{200, "page"}, {404, "the error page"}, {500, "server trouble"}, {200, ""}};
  for (const Case& c : cases) {
    for (bool toFile : {false, true}) {
      // Indexed by the bool: 0 is the own client, 1 is XMLHTTP.
      Fields seen[2];
      for (bool xmlHttp : {false, true}) {
        server.Add(ScriptedHttpServer::Reply(c.status, c.body));
        HttpRequest request(server.url("/page").c_str());
        request.SetUseXMLHTTP(xmlHttp);
        // All file runs write to the same name, so each must replace what the one before left. The
        // last row has an empty body and would otherwise still show "server trouble".
        seen[xmlHttp] = Exchange(request, toFile ? dir / "out" : "");
        // The own client answers the body's length, XMLHTTP whether an answer arrived.
        EXPECT_EQ(seen[xmlHttp].result, xmlHttp ? 1 : static_cast<int>(c.body.size()));
      }
      std::string what = std::to_string(c.status) + " " + c.body + (toFile ? " file" : "");
      // Only the own client is compared with the table; XMLHTTP is then compared with the own
      // client. A 404 or 500 with a whole body is a normal answer, with its page delivered and no
      // error text.
      EXPECT_EQ(seen[0].status, c.status) << what;
      EXPECT_EQ(seen[0].body, c.body) << what;
      EXPECT_EQ(seen[0].error, "") << what;
      EXPECT_EQ(seen[1].status, seen[0].status) << what;
      EXPECT_EQ(seen[1].body, seen[0].body) << what;
      EXPECT_EQ(seen[1].error, seen[0].error) << what;
    }
  }
}

TEST_F(HttpRequestTest, BothTransportsReadEveryAnswerAlike) {
  const std::string ok = "HTTP/1.0 200 OK\r\n";
  // Like ok, this stops before the blank line, so that a row can add headers of its own.
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n";
  // The rows settle where a body ends. Equal lengths are accepted, but 3 beside 5 is refused.
  // Chunks of 5 and 7 bytes join to the 12 of "hello, world", without the extension and the
  // trailer. Chunked coding wins over a Content-Length of 2, so all 5 bytes arrive. "helloXX"
  // fails because a line break must follow the fifth byte.
  struct Case {
    const char* name;
    std::string bytes;
    int status;  // what the own client, and so both, give
    std::string body, error;
    // With kStall the server keeps the connection open, so the transport has to find the end from
    // the length, the last chunk or the 204 status.
    Answer::Ending ending = Answer::Ending::kClose;
  } cases[] = {
      {"length", ok + "Content-Type: text/css\r\nContent-Length: 5\r\n\r\nhello", 200, "hello",
       ""},
      {"to the close", ok + "Content-Type: text/plain\r\n\r\nall of it", 200, "all of it", ""},
      {"length, kept open", ok + "Content-Length: 5\r\n\r\nhello", 200, "hello", "",
       Answer::Ending::kStall},
      {"two equal lengths", ok + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello", 200,
       "hello", ""},
      {"two lengths that differ", ok + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nhello",
       kHttpStatusBadResponse, "", kHttpTextBadLength},
      {"a length that is no number", ok + "Content-Length: 5x\r\n\r\nhello",
       kHttpStatusBadResponse, "", kHttpTextBadLength},
      {"chunked", chunked + "\r\n5\r\nhello\r\n7;ext=1\r\n, world\r\n0\r\nX-Trailer: t\r\n\r\n",
       200, "hello, world", ""},
      {"chunked, kept open", chunked + "\r\n5\r\nhello\r\n0\r\n\r\n", 200, "hello", "",
       Answer::Ending::kStall},
      {"chunked beside a length", chunked + "Content-Length: 2\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       200, "hello", ""},
      {"chunk longer than its size", chunked + "\r\n5\r\nhelloXX\r\n0\r\n\r\n",
       kHttpStatusBadResponse, "", kHttpTextBadChunks},
      {"chunk size that is no number", chunked + "\r\nzz\r\nhello\r\n0\r\n\r\n",
       kHttpStatusBadResponse, "", kHttpTextBadChunks},
      {"chunks cut short", chunked + "\r\n5\r\nhello\r\n", kHttpStatusBadResponse, "",
       kHttpTextShortBody},
      {"another transfer coding", ok + "Transfer-Encoding: gzip\r\n\r\nhello",
       kHttpStatusBadResponse, "", kHttpTextBadTransferEncoding},
      {"interim answers first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n" + ok +
           "Content-Type: text/html\r\nContent-Length: 2\r\n\r\nok",
       200, "ok", ""},
      {"no content, kept open", "HTTP/1.0 204 No Content\r\n\r\n", 204, "", "",
       Answer::Ending::kStall},
  };
  for (const Case& c : cases) {
    // Adds the row's name to each failure reported in this round of the loop.
    SCOPED_TRACE(c.name);
    Fields seen[2];
    std::string head[2], statusLine[2], contentType[2];
    for (bool xmlHttp : {false, true}) {
      Answer answer;
      answer.bytes = c.bytes;
      answer.ending = c.ending;
      server.Add(answer);
      HttpRequest request(server.url("/page").c_str());
      request.SetUseXMLHTTP(xmlHttp);
      auto start = Clock::now();
      // The 3000 ms timeout is far above the 800 ms allowed below, so an exchange that ended only
      // by its timeout can't pass.
      seen[xmlHttp] = Exchange(request, "", 3000);
      // A whole answer ends the exchange at once, whether or not the server closes.
      EXPECT_LT(MsSince(start), 800) << (xmlHttp ? "curl" : "own");
      // Read after Exchange has closed the request, so headers, status line and content type must
      // outlive Close.
      head[xmlHttp] = request.GetResponseHeaders();
      statusLine[xmlHttp] = request.GetStatusLine();
      contentType[xmlHttp] = request.GetContentType();
    }
    EXPECT_EQ(seen[0].status, c.status);
    EXPECT_EQ(seen[0].body, c.body);
    EXPECT_EQ(seen[0].error, c.error);
    EXPECT_EQ(seen[1].status, seen[0].status);
    EXPECT_EQ(seen[1].body, seen[0].body);
    EXPECT_EQ(seen[1].error, seen[0].error);
    // The headers are compared only for whole answers; after an error the transports need to agree
    // only on status, body and error.
    if (c.error.empty()) {
      EXPECT_EQ(head[1], head[0]);
      EXPECT_EQ(statusLine[1], statusLine[0]);
      EXPECT_EQ(contentType[1], contentType[0]);
    }
  }
}

TEST_F(HttpRequestTest, ALongLocationIsFollowedWhole) {
  // The target has 5 + 1500 + 3 + 300 = 1808 characters, so a transport that kept it in a short
  // fixed buffer would ask for a cut path.
  const std::string path = "/far/" + std::string(1500, 'p') + "?q=" + std::string(300, 'q');
  for (bool xmlHttp : {false, true}) {
    server.Add(ScriptedHttpServer::Reply(302, "", "Location: " + path + "\r\n"));
    server.Add(ScriptedHttpServer::Reply(200, "arrived"));
    HttpRequest request(server.url("/near").c_str());
    request.SetUseXMLHTTP(xmlHttp);
    EXPECT_EQ(Exchange(request).body, "arrived");
    std::string line = FirstLine(server.lastRequest());
    // Cuts the line at its last blank to drop the HTTP version, which is 1.0 for the own client
    // and 1.1 for XMLHTTP.
    EXPECT_EQ(line.substr(0, line.rfind(' ')), "GET " + path) << line.substr(0, 80);
  }
}

TEST_F(HttpRequestTest, XmlHttpFailuresHaveTheirTexts) {
  // A factory that returns a null pointer stands for a system where XMLHTTP can't be created. Open
  // must then fail, and Send must return 0 with the text instead of using the missing transport.
  SetXmlHttpFactory([] { return std::unique_ptr<XmlHttpTransport>(); });
  HttpRequest missing(server.url("/").c_str());
  missing.SetUseXMLHTTP(true);
  EXPECT_FALSE(missing.Open());
  char* target = nullptr;
  EXPECT_EQ(missing.Send(nullptr, &target, 1000), 0);
  EXPECT_EQ(std::string(missing.GetError()), "Cannot create XMLHTTP interface.");
  // Null brings the built-in transport back, which the rest of this test needs.
  SetXmlHttpFactory(nullptr);

  int closedPort;
  {
    ScriptedHttpServer closed;
    closedPort = closed.port();
  }
  HttpRequest refused(("http://127.0.0.1:" + std::to_string(closedPort) + "/").c_str());
  refused.SetUseXMLHTTP(true);
  Fields out = Exchange(refused);
  EXPECT_EQ(out.result, 0);
  // No answer arrived, so there is no HTTP status to report and it stays 0.
  EXPECT_EQ(out.status, 0);
  // Only the beginning of the text is fixed; what follows may depend on the cause.
  EXPECT_EQ(out.error.rfind("Failed to send request.", 0), 0u) << out.error;

  Answer shortBody;
  shortBody.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'b');
  Answer stalled;
  stalled.bytes = "HTTP/1.0 200 OK\r\n\r\nsome";
  stalled.ending = Answer::Ending::kStall;
  // The copy keeps the stalled ending. The announced 300000000 bytes never come, so the error must
  // be decided from the header, before the timeout would give a different text.
  Answer huge = stalled;
  huge.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 300000000\r\n\r\n";
  struct Case {
    Answer answer;
    std::string error;
  } cases[] = {
      {shortBody, kHttpTextShortBody}, {stalled, kHttpTextTimedOut}, {huge, kHttpTextTooLarge}};
  for (const Case& c : cases) {
    server.Add(c.answer);
    HttpRequest request(server.url("/bad").c_str());
    request.SetUseXMLHTTP(true);
    auto start = Clock::now();
    out = Exchange(request, "", 1000);
    EXPECT_LT(MsSince(start), 4000);
    EXPECT_EQ(out.result, 0) << c.error;
    // All three answers begin with 200 OK, yet a body that is short, stalled or too large must not
    // be reported with that status.
    EXPECT_EQ(out.status, kHttpStatusBadResponse) << c.error;
    EXPECT_EQ(out.body, "") << c.error;
    EXPECT_EQ(out.error, c.error);
  }
}

TEST_F(HttpRequestTest, AsynchronousXmlHttpCompletesOnTheEventLoop) {
  ScratchFolder dir;
  for (bool toFile : {false, true}) {
    server.Add(ScriptedHttpServer::Reply(200, "async body"));
    HttpRequest request(server.url("/async").c_str());
    request.SetUseXMLHTTP(true);
    ASSERT_TRUE(request.Open());
    std::string file = dir / "async.out";
    char* target = toFile ? file.data() : nullptr;
    // Timeout 0 starts an asynchronous request. For XMLHTTP the result 1 means only that it was
    // started.
    EXPECT_EQ(request.Send(nullptr, &target, 0), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(request.IsDone());  // nothing happens until the loop runs
    auto start = Clock::now();
    // The loop has to run on this thread for the request to move on. The 5 s limit turns a
    // completion that never comes into a failed test instead of a hang.
    while (!request.IsDone() && MsSince(start) < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.GetStatus(), 200);
    char* body = nullptr;
    int length = 0;
    ASSERT_TRUE(request.GetResult(&body, &length));
    if (toFile) {
      // With a target file GetResult still succeeds but hands out no buffer, since the body is
      // already in the file.
      EXPECT_EQ(body, nullptr);
      std::string bytes;
      ASSERT_TRUE(ReadWholeFile(file, bytes));
      EXPECT_EQ(bytes, "async body");
    } else {
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(std::string(body, static_cast<std::size_t>(length)), "async body");
      // The same two zero bytes that HttpClient puts behind a body, again not counted in the
      // length.
      EXPECT_EQ(body[length], 0);
      EXPECT_EQ(body[length + 1], 0);
      delete[] body;
    }
    request.Close();
  }
}

TEST_F(HttpRequestTest, HttpsNeverTravelsInPlainText) {
  // The local server speaks no TLS, so the exchange fails; what matters is what it received.
  HttpRequest direct(("https://127.0.0.1:" + std::to_string(server.port()) + "/s").c_str());
  // The https URL selects XMLHTTP by itself, without SetUseXMLHTTP or ChooseTransport.
  EXPECT_TRUE(direct.UsesXMLHTTP());
  Fields out = Exchange(direct, "", 1000);
  EXPECT_EQ(out.result, 0);
  // The server records what it receives on its own time, so wait for the record before lastRequest
  // is read.
  ASSERT_TRUE(server.AwaitRequests(1, 6000));
  ASSERT_FALSE(server.lastRequest().empty());
  EXPECT_EQ(server.lastRequest()[0], '\x16');  // a TLS handshake record

  ScriptedHttpServer secure;
  server.Add(ScriptedHttpServer::Reply(
      302, "", "Location: https://127.0.0.1:" + std::to_string(secure.port()) + "/s\r\n"));
  // This request begins as plain http. HttpClient refuses an https target, so HttpRequest has to
  // carry the redirect on with TLS, and the second server must see a handshake first.
  HttpRequest redirected(server.url("/plain").c_str());
  out = Exchange(redirected, "", 1000);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(redirected.GetRedirectCount(), 1);
  ASSERT_TRUE(secure.AwaitRequests(1, 6000));
  ASSERT_FALSE(secure.lastRequest().empty());
  EXPECT_EQ(secure.lastRequest()[0], '\x16');
}

TEST_F(HttpRequestTest, XmlHttpRedirectsLeaveIdentityBehindAndPostsSkipExpect) {
  ScriptedHttpServer other;
  // The second server differs only in its port, which is enough to count as another place: Cookie
  // and X-User-ID stay behind, while Accept-Language goes along.
  server.Add(ScriptedHttpServer::Reply(302, "", "Location: " + other.url("/far") + "\r\n"));
  other.Add(ScriptedHttpServer::Reply(200, "far away"));
  HttpRequest request(server.url("/near").c_str());
  request.SetUseXMLHTTP(true);
  request.AddHeader("Cookie", "session=1");
  request.AddHeader("X-User-ID", "u1");
  request.AddHeader("Accept-Language", "de");
  EXPECT_EQ(Exchange(request).body, "far away");
  EXPECT_NE(server.lastRequest().find("X-User-ID: u1"), std::string::npos);
  std::string far = other.lastRequest();
  EXPECT_EQ(far.find("Cookie"), std::string::npos);
  EXPECT_EQ(far.find("X-User-ID"), std::string::npos);
  EXPECT_NE(far.find("Accept-Language: de"), std::string::npos);

  // A loop ends after the redirect budget with the last answer.
  ScriptedHttpServer loop;
  loop.Add(ScriptedHttpServer::Reply(302, "again", "Location: /loop\r\n"));
  HttpRequest circle(loop.url("/loop").c_str());
  circle.SetUseXMLHTTP(true);
  Fields out = Exchange(circle);
  EXPECT_EQ(out.status, 302);
  EXPECT_EQ(out.body, "again");
  // The first request plus kMaxRedirects followed ones. The last 302 is then returned with its
  // body and not turned into an error.
  EXPECT_EQ(loop.connections(), XmlHttpTransport::kMaxRedirects + 1);

  // 2 << 20 is 2097152 bytes. For a large HTTP/1.1 post libcurl by itself adds "Expect:
  // 100-continue" and waits for an interim answer before it sends the body, so the transport has
  // to suppress that header.
  std::string big(2 << 20, 'p');
  server.Add(ScriptedHttpServer::Reply(200, "posted"));
  HttpRequest post(server.url("/post").c_str());
  post.SetUseXMLHTTP(true);
  post.SetPostData(big.data(), static_cast<int>(big.size()));
  EXPECT_EQ(Exchange(post).body, "posted");
  std::string sent = server.lastRequest();
  EXPECT_EQ(FirstLine(sent), "POST /post HTTP/1.1");
  EXPECT_EQ(sent.find("Expect:"), std::string::npos);
  // The 4 skips the two line breaks that end the headers; all that follows must be the posted
  // data, whole and unchanged.
  EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), big);
}

TEST_F(HttpRequestTest, XmlHttpTakesTheGivenProxyElseTheEnvironments) {
  server.Add(ScriptedHttpServer::Reply(200, "from proxy"));
  HttpRequest given("http://editor.test/a.css");
  given.SetUseXMLHTTP(true);
  // A given proxy is used with its credentials, sent along with the first request instead of after
  // a 407 answer.
  given.SetProxy("127.0.0.1", "user", "pass", server.port());
  EXPECT_EQ(Exchange(given).body, "from proxy");
  EXPECT_EQ(FirstLine(server.lastRequest()), "GET http://editor.test/a.css HTTP/1.1");
  EXPECT_NE(server.lastRequest().find("Proxy-Authorization: Basic dXNlcjpwYXNz\r\n"),
            std::string::npos);

  // The final 1 replaces a value that is already set. TearDown clears the variable again, so it
  // doesn't reach later tests.
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
  HttpRequest environment("http://editor.test/b.css");
  environment.SetUseXMLHTTP(true);
  // No SetProxy was called, so the body can have come only through the proxy named in the
  // environment.
  EXPECT_EQ(Exchange(environment).body, "from proxy");
  EXPECT_EQ(FirstLine(server.lastRequest()), "GET http://editor.test/b.css HTTP/1.1");
}
