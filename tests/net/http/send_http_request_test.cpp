/*
 * Drives SendHttpRequest against a scripted local server and checks its result, status, path,
 * error text, the request it sent and the files it left. A Call holds the arguments, Send passes
 * them on and gathers the outputs in a Fetched. The fixture makes a scratch folder the temp
 * folder, and its control selects the own client or XMLHTTP, which several tests run in turn.
 * Answers must be queued with Add before the request, and a modal hook plays the user wherever the
 * busy dialog may open.
 */
#include "net/http/send_http_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/dialogs/dialog_templates.h"
#include "foundation/dialogs/progress_dlg.h"
#include "foundation/services/process_values.h"
#include "net/http/http_client.h"
#include "net/http/request_info.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/dialogs/modal_hook.h"
#include "platform/net/xml_http.h"
#include "platform/system/file_system.h"
#include "platform/system/thread_id.h"
#include "platform/user/wnd.h"
#include "tests/support/black_hole_listener.h"
#include "tests/support/md5_of.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Answer = ScriptedHttpServer::Answer;
using Clock = std::chrono::steady_clock;

// The steady clock keeps a change of the system time from upsetting the time limits checked below.
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The arguments a caller passes, with the values the fetching Parts use by default.
struct Call {
  ControlServices* control = nullptr;
  const char* body = nullptr;
  int timeoutSeconds = -1;
  // When null, the body goes to a file in the temp folder under the name that TempName works out.
  const char* target = nullptr;
  // When null, the identity lines come from the control's requestInfo, provided there is a
  // control.
  RequestInfo* identity = nullptr;
  const char* proxyHost = nullptr;
  int proxyPort = 80;
  const char* proxyUser = nullptr;
  CString proxyPassword;
  // Also selects the SOAP headers: a non-null action adds a Content-Type line, and under SOAP 1.1
  // a SOAPAction line too.
  const char* soapAction = nullptr;
  CProgressDlg* progress = nullptr;
  // Reaches the request only under SOAP 1.2; SOAP 1.1 sends text/xml whatever is given here.
  const char* contentType = "application/soap+xml";
  const CMapStringToString* headers = nullptr;
};

// The result is 1 for success, 0 for a failure and -1 when the busy dialog was cancelled. A
// failure can still leave a file: a 404 gives 0 while its page is saved under the path.
struct Fetched {
  int result = 0;
  int status = 0;
  std::string path;
  std::string error;
};

Fetched Send(const std::string& url, const Call& c) {
  Fetched out;
  CString path, error;
  out.result = SendHttpRequest(c.control, url.c_str(), path, c.body, c.timeoutSeconds, c.target,
                               c.identity, c.proxyHost, c.proxyPort, c.proxyUser,
                               c.proxyPassword, c.soapAction, c.progress, c.contentType,
                               c.headers, &out.status, &error);
  out.path = path.str();
  out.error = error.str();
  return out;
}

std::string FileText(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

class SendHttpRequestTest : public ::testing::Test {
 protected:
  // Proxy settings in the environment could send the requests somewhere other than the scripted
  // server. Reset has to come before the folder is set, or it could undo it.
  void SetUp() override {
    ClearProxyEnvironment();
    ProcessValues::Reset();
    ProcessValues::tempFolder = dir.path().c_str();
  }
  // A failed ASSERT leaves a test before its own clean-up, and the hooks capture that test's local
  // variables by reference, so the hook must be removed here as well.
  void TearDown() override {
    SetModalHook(nullptr);
    ProcessValues::Reset();
  }

  // The control's settings choose the transport: both proxy flags on is XMLHTTP.
  ControlServices* Transport(bool xmlHttp) {
    // Both flags are written on each call, so a loop can switch back from XMLHTTP to the own
    // client on the same control.
    control.EnableProxyAuthentication = xmlHttp ? TRUE : FALSE;
    return &control;
  }
  std::string TempName(const std::string& url) const {
    // The name is the thread id followed by the MD5 of the URL as passed. It has to be worked out
    // on the thread that sends, and two requests for one URL from that thread share a file.
    return dir / (std::to_string(GetCurrentThreadId()) + Md5Of(url.c_str()));
  }
  // The names of the files in the scratch folder (or one below it), sorted.
  std::vector<std::string> Files(const std::string& folder = "") const {
    std::vector<std::string> names;
    // Folders are listed as well as files, which is why the proxy test finds "cache" here.
    for (const auto& entry : std::filesystem::directory_iterator(dir / folder))
      names.push_back(entry.path().filename().string());
    // The directory iterator gives no fixed order, so comparing with a list needs the sort.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared first and therefore destroyed last, after the server and the control.
  ScratchFolder dir;
  ScriptedHttpServer server;
  CTarvoXEditorCtrl control;
};

// The own client's request text: request line, its own lines, then the header block.
std::string OwnRequest(const std::string& path, int port, const std::string& headers,
                       const std::string& body = "") {
  // The body alone decides the method: with one the request is a POST with a Content-Length,
  // without one a GET that has no such line.
  std::string text = (body.empty() ? "GET " : "POST ") + path + " HTTP/1.0\r\nHost: 127.0.0.1:" +
                     std::to_string(port) + "\r\nCache-Control: no-cache\r\n";
  if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  // Each line in `headers` brings its own line end, so the one added here makes the blank line
  // before the body.
  return text + headers + "\r\n" + body;
}

}  // namespace

TEST(SendHttpRequest, FileUrlsAndLocalPathsNeedNoRequest) {
  // The scheme matches in any case, and C| turns into C: behind its slash. Valid escapes are
  // decoded, so %20 gives a space and %2B a plus, while malformed ones stay as written. %00 stays
  // too, since a decoded zero would end the path early wherever it is read as a C string.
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
    // The old text must be replaced in every row, including the empty URL, which succeeds with an
    // empty path.
    CString path = "stale";
    EXPECT_EQ(SendHttpRequest(nullptr, c.url, path, nullptr, -1, nullptr, nullptr, nullptr, 80,
                              nullptr, CString(), nullptr, nullptr, "application/soap+xml",
                              nullptr),
              1)
        << c.url;
    EXPECT_EQ(path, c.path) << c.url;
  }
  // A null URL, unlike an empty one, is a failure and leaves the caller's path untouched.
  CString path = "kept";
  EXPECT_EQ(SendHttpRequest(nullptr, nullptr, path, nullptr, -1, nullptr, nullptr, nullptr, 80,
                            nullptr, CString(), nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(path, "kept");
}

TEST_F(SendHttpRequestTest, AnswersByStatusAndTheTargetHoldsOnlyWholeBodies) {
  // The server lives only inside the block below, so afterwards its port number is one where
  // connections are refused.
  int closedPort;
  {
    ScriptedHttpServer closed;
    closedPort = closed.port();
  }
  Answer shortBody;
  // Promises 100 bytes and delivers 60, so the connection ends in the middle of the body.
  shortBody.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'x');
  struct Case {
    const char* name;
    Answer answer;
    int result;
    // The two transports differ when no answer came: the own client tells a missing answer from a
    // missing connection, while XMLHTTP reports 0 for both. A body cut short gives both the same
    // status.
    int ownStatus;
    int xmlHttpStatus;
    bool file;  // the target holds the body
    bool refused = false;
  } cases[] = {
      {"200", ScriptedHttpServer::Reply(200, "whole body"), 1, 200, 200, true},
      {"empty 200", ScriptedHttpServer::Reply(200, ""), 1, 200, 200, true},
      {"404", ScriptedHttpServer::Reply(404, "missing page"), 0, 404, 404, true},
      {"short body", shortBody, 0, kHttpStatusBadResponse, kHttpStatusBadResponse, false},
      {"no answer", {}, 0, kHttpStatusNoResponse, 0, false},
      {"refused", {}, 0, kHttpStatusNoConnection, 0, false, true},
  };
  for (bool xmlHttp : {false, true}) {
    for (const Case& c : cases) {
      std::string where = std::string(c.name) + (xmlHttp ? " (XMLHTTP)" : " (own client)");
      std::string url = c.refused ? "http://127.0.0.1:" + std::to_string(closedPort) + "/a.css"
                                : server.url("/a.css");
      if (!c.refused) server.Add(c.answer);
      std::string temp = TempName(url);
      // An old file waits under the target's name in every row. A request that fails without a
      // whole body must also remove it, or the folder check below finds it.
      dir.Write(std::filesystem::path(temp).filename().string(), "stale download");

      Call call;
      call.control = Transport(xmlHttp);
      Fetched out = Send(url, call);
      EXPECT_EQ(out.result, c.result) << where;
      EXPECT_EQ(out.status, xmlHttp ? c.xmlHttpStatus : c.ownStatus) << where;
      EXPECT_EQ(out.path, temp) << where;
      // Nothing but the whole body under the target's name, and no part left beside it.
      std::vector<std::string> expected;
      if (c.file) expected.push_back(std::filesystem::path(temp).filename().string());
      EXPECT_EQ(Files(), expected) << where;
      if (c.file) {
        // The body starts four bytes after the position of the blank line, past its two line ends;
        // for the empty 200 that is the end of the text and gives an empty string.
        std::string body = c.answer.bytes.substr(c.answer.bytes.find("\r\n\r\n") + 4);
        EXPECT_EQ(FileText(temp), body) << where;
      } else {
        EXPECT_FALSE(out.error.empty()) << where;
      }
      // Rows with the same URL share this name, so the file is removed before the next one starts.
      DeleteFile(temp);
    }
  }
  // A transport that cannot be made fails before any request.
  SetXmlHttpFactory([] { return std::unique_ptr<XmlHttpTransport>(); });
  Call call;
  call.control = Transport(true);
  Fetched out = Send(server.url("/a.css"), call);
  // The factory is not tied to the fixture, so it is put back before the checks and later tests
  // get a working transport.
  SetXmlHttpFactory(nullptr);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.error, "Cannot create XMLHTTP interface.");
  EXPECT_TRUE(Files().empty());
}

TEST_F(SendHttpRequestTest, IdentityHeadersFollowInTheirOrderEachOnlyWhenSet) {
  RequestInfo given;
  given.Lang = "de";
  given.ClientID = "c";
  // Set but empty, which must count as not set: givenLines has no X-User-ID.
  given.UserID = "";
  given.UserAgent = "Quillnote 1.7; c";
  RequestInfo everything;
  // The order here is the order of the header lines in allLines, and the values are numbered to
  // match. DocumentID is third, gets v3 and must appear as X-Document-ID: v3, so a swapped or
  // missing field shows by its number.
  CString* fields[] = {&everything.Lang,      &everything.ClientID,  &everything.DocumentID,
                       &everything.InstanceID, &everything.SessionID, &everything.TagID,
                       &everything.TransactionID, &everything.UserAgent, &everything.UserID,
                       &everything.Cookie,    &everything.ZoneID,    &everything.ProjectID,
                       &everything.AreaID,    &everything.GroupID,   &everything.ParentID,
                       &everything.ContainerID, &everything.ObjectID, &everything.TagList};
  int n = 0;
  for (CString* field : fields) *field = CString("v" + std::to_string(++n));
  const std::string allLines =
      "Accept-Language: v1\r\nX-Client-ID: v2\r\nX-Document-ID: v3\r\nX-Instance-ID: v4\r\n"
      "X-Session-ID: v5\r\nX-Tag-ID: v6\r\nX-Transaction-ID: v7\r\nUser-Agent: v8\r\n"
      "X-User-ID: v9\r\nCookie: v10\r\nX-Zone-ID: v11\r\nX-Project-ID: v12\r\nX-Area-ID: v13\r\n"
      "X-Group-ID: v14\r\nX-Parent-ID: v15\r\nX-Container-ID: v16\r\nX-Object-ID: v17\r\n"
      "X-TagList: v18\r\n";
  control.requestInfo = RequestInfo();  // without the client identification the control writes
  control.requestInfo.Lang = "fr";
  control.requestInfo.Cookie = "s=1";
  CMapStringToString extra;
  extra.SetAt("X-Extra", "1");
  // An entry without a name must give no line; the header map row expects X-Extra alone.
  extra.SetAt("", "nameless");

  const std::string givenLines =
      "Accept-Language: de\r\nX-Client-ID: c\r\nUser-Agent: Quillnote 1.7; c\r\n";
  const std::string controlLines = "Accept-Language: fr\r\nCookie: s=1\r\n";
  // The rows fix where the SOAP lines go. Content-Type comes first in each case. Under SOAP 1.1
  // the SOAPAction follows a given identity block but precedes the control's own block; under SOAP
  // 1.2 there is no SOAPAction line at all. Entries of the header map come after everything else.
  struct Case {
    const char* name;
    bool withControl;
    RequestInfo* identity;
    const char* soapAction;
    DWORD options;
    const CMapStringToString* headers;
    std::string lines;
  } cases[] = {
      {"given block", true, &given, nullptr, 0, nullptr, givenLines},
      {"every field", true, &everything, nullptr, 0, nullptr, allLines},
      {"the control's block", true, nullptr, nullptr, 0, nullptr, controlLines},
      {"SOAP 1.1", true, &given, "urn:op", 0, nullptr,
       "Content-Type: text/xml\r\n" + givenLines + "SOAPAction: urn:op\r\n"},
      {"SOAP 1.2", true, &given, "urn:op", kOptionSoap12, nullptr,
       "Content-Type: application/soap+xml; charset=utf8\r\n" + givenLines},
      {"SOAP 1.1, the control's block", true, nullptr, "urn:op", 0, nullptr,
       "Content-Type: text/xml\r\nSOAPAction: urn:op\r\n" + controlLines},
      {"SOAP 1.2, the control's block", true, nullptr, "urn:op", kOptionSoap12, nullptr,
       "Content-Type: application/soap+xml; charset=utf8\r\n" + controlLines},
      {"SOAP without control or block", false, nullptr, "urn:op", 0, nullptr,
       "Content-Type: text/xml\r\nSOAPAction: urn:op\r\n"},
      {"header map last", true, &given, nullptr, 0, &extra, givenLines + "X-Extra: 1\r\n"},
  };
  // Queued once for all the rows, which relies on the server giving its last answer again when
  // nothing newer is queued.
  server.Add(ScriptedHttpServer::Reply(200, "ok"));
  for (const Case& c : cases) {
    // Written for every row, zero included, so that the SOAP 1.2 option of one row does not carry
    // over to the next.
    control.Options = c.options;
    Call call;
    call.control = c.withControl ? Transport(false) : nullptr;
    call.identity = c.identity;
    call.soapAction = c.soapAction;
    // SOAP rows carry a body and so become POST requests; the others stay GET.
    call.body = c.soapAction ? "<e/>" : nullptr;
    call.contentType = "application/soap+xml; charset=utf8";
    call.headers = c.headers;
    // The URL has a plain space, which must reach the server as %20.
    Fetched out = Send(server.url("/svc/a b"), call);
    EXPECT_EQ(out.result, 1) << c.name;
    // The whole request text is compared, so an extra line or a changed order fails just like a
    // missing line.
    EXPECT_EQ(server.lastRequest(),
              OwnRequest("/svc/a%20b", server.port(), c.lines, c.soapAction ? "<e/>" : ""))
        << c.name;
  }
}

TEST_F(SendHttpRequestTest, XmlHttpCarriesTheSameIdentity) {
  RequestInfo given;
  given.Lang = "de";
  given.ClientID = "c";
  given.UserAgent = "Quillnote 1.7; c";
  server.Add(ScriptedHttpServer::Reply(200, "<r/>"));
  Call call;
  call.control = Transport(true);
  call.identity = &given;
  call.soapAction = "urn:op";
  call.body = "<e/>";
  Fetched out = Send(server.url("/svc/a b"), call);
  EXPECT_EQ(out.result, 1);
  EXPECT_EQ(FileText(out.path), "<r/>");
  std::string request = server.lastRequest();
  // This transport speaks HTTP/1.1 and may add lines of its own, so the test looks for single
  // lines where the own client's request is compared whole.
  EXPECT_EQ(request.rfind("POST /svc/a%20b HTTP/1.1\r\n", 0), 0u) << request;
  // Each text includes the line end before it, so it matches only from the start of a line and not
  // within a longer header name.
  for (const char* line : {"\r\nContent-Type: text/xml\r\n", "\r\nAccept-Language: de\r\n",
                           "\r\nX-Client-ID: c\r\n", "\r\nUser-Agent: Quillnote 1.7; c\r\n",
                           "\r\nSOAPAction: urn:op\r\n"})
    EXPECT_NE(request.find(line), std::string::npos) << line;
  // UserID was never set in the given block, so no line may appear for it.
  EXPECT_EQ(request.find("X-User-ID"), std::string::npos);
  EXPECT_EQ(request.substr(request.size() - 4), "<e/>");
}

TEST_F(SendHttpRequestTest, ProxyAndTargetFileAsGiven) {
  server.Add(ScriptedHttpServer::Reply(200, "through the proxy"));
  // The target lies in a folder of its own, which shows whether the part file or a temp file lands
  // anywhere else.
  std::string target = dir / "cache/ABC";
  CreateDirectory(dir / "cache");
  Call call;
  call.control = Transport(false);
  call.target = target.c_str();
  call.proxyHost = "127.0.0.1";
  // The scripted server plays the proxy. The host in the URL needs no lookup here, because the
  // connection goes to the proxy's address.
  call.proxyPort = server.port();
  call.proxyUser = "user";
  call.proxyPassword = "pass";
  Fetched out = Send("http://editor.test/a.css", call);
  EXPECT_EQ(out.result, 1);
  EXPECT_EQ(out.path, target);
  EXPECT_EQ(FileText(target), "through the proxy");
  // Only the folder made above may be in the temp folder: with a target given, no temp file is
  // left there.
  EXPECT_EQ(Files(), std::vector<std::string>{"cache"});
  EXPECT_EQ(Files("cache"), std::vector<std::string>{"ABC"});
  std::string request = server.lastRequest();
  // A proxy needs the full URL in the request line to know where to forward, while Host still
  // names the server behind it.
  EXPECT_EQ(request.rfind("GET http://editor.test/a.css HTTP/1.0\r\nHost: editor.test\r\n", 0), 0u)
      << request;
  EXPECT_NE(request.find("\r\nProxy-authorization: Basic dXNlcjpwYXNz\r\n"), std::string::npos);
}

TEST_F(SendHttpRequestTest, TheTimeoutIsTheIdleLimitInSeconds) {
  Answer stalled;
  // Three of ten promised bytes arrive and then the connection stays open and silent, so only the
  // idle limit can end the request.
  stalled.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc";
  stalled.ending = Answer::Ending::kStall;
  for (bool xmlHttp : {false, true}) {
    server.Add(stalled);
    Call call;
    call.control = Transport(xmlHttp);
    call.timeoutSeconds = 1;
    auto start = Clock::now();
    Fetched out = Send(server.url("/slow"), call);
    EXPECT_EQ(out.result, 0) << xmlHttp;
    // The limit is one second; the rest of the five is slack for a busy machine.
    EXPECT_LT(MsSince(start), 5000) << xmlHttp;
    // The three bytes that did arrive must not stay behind, neither under the target's name nor as
    // a part file.
    EXPECT_TRUE(Files().empty()) << xmlHttp;
  }
  // No seconds at all is still a request that is waited for, and a huge count stays a limit.
  for (int seconds : {0, INT_MAX}) {
    server.Add(ScriptedHttpServer::Reply(200, "quick"));
    Call call;
    call.control = Transport(false);
    // INT_MAX seconds times 1000 does not fit in 32 bits, so a plain conversion to milliseconds
    // would wrap and could end the wait at once.
    call.timeoutSeconds = seconds;
    Fetched out = Send(server.url("/quick"), call);
    EXPECT_EQ(out.result, 1) << seconds;
    EXPECT_EQ(FileText(out.path), "quick") << seconds;
  }
}

TEST_F(SendHttpRequestTest, AHostThatSwallowsConnectionsHoldsNoOneLongerThanTheirLimit) {
  // Takes connection attempts without ever completing them, so the wait is in the connect itself,
  // before any request is sent.
  BlackHoleListener hole;
  const std::string url = "http://127.0.0.1:" + std::to_string(hole.port()) + "/x";
  for (bool xmlHttp : {false, true}) {
    SCOPED_TRACE(xmlHttp ? "XMLHTTP" : "own client");
    // Synchronous: the connect is bounded by the request's own timeout.
    Call call;
    call.control = Transport(xmlHttp);
    call.timeoutSeconds = 1;
    auto start = Clock::now();
    Fetched out = Send(url, call);
    EXPECT_EQ(out.result, 0);
    if (!xmlHttp) EXPECT_EQ(out.status, kHttpStatusNoConnection);
    // One second of timeout plus slack; a connect left to the system's own limit would take far
    // longer.
    EXPECT_LT(MsSince(start), 2500);
    EXPECT_TRUE(Files().empty());

    // With the busy dialog: it shows while the connect still waits, and its Cancel stops it.
    long long shownAfter = -1;
    // Returning IDCANCEL stands for pressing Cancel. The hook reads `start` by reference, so
    // resetting it just before the second Send makes the measured time belong to that call.
    SetModalHook([&](const ModalRequest&) {
      shownAfter = MsSince(start);
      return IDCANCEL;
    });
    CProgressDlg progress;
    call.progress = &progress;
    start = Clock::now();
    out = Send(url, call);
    // Removed within each pass, because the hook refers to shownAfter, which ends with the loop
    // body.
    SetModalHook(nullptr);
    EXPECT_EQ(out.result, -1);
    // shownAfter begins at -1, so this proves that the dialog was really asked for and that the
    // result did not come from some other path.
    EXPECT_GE(shownAfter, 0);
    EXPECT_LT(shownAfter, 1500);
    EXPECT_LT(MsSince(start), 2500);
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(SendHttpRequestTest, TheBusyDialogShowsOnlyForSlowAnswersAndItsCancelAnswersMinusOne) {
  std::vector<UINT> asked;
  // The answer is captured by value because the hook outlives this call; the list is captured by
  // reference so that the test can read what was asked.
  auto answering = [&](int answer) {
    SetModalHook([&asked, answer](const ModalRequest& request) {
      asked.push_back(request.templateId);
      return answer;
    });
  };
  for (bool xmlHttp : {false, true}) {
    const char* where = xmlHttp ? "XMLHTTP" : "own client";
    CProgressDlg progress;
    Call call;
    call.control = Transport(xmlHttp);
    call.progress = &progress;

    // Within the short polls: no dialog.
    asked.clear();
    // Should a dialog open for the fast answer, this would cancel it, and both the result and the
    // list would show it.
    answering(IDCANCEL);
    server.Add(ScriptedHttpServer::Reply(200, "fast"));
    Fetched fast = Send(server.url("/fast"), call);
    EXPECT_EQ(fast.result, 1) << where;
    EXPECT_EQ(FileText(fast.path), "fast") << where;
    EXPECT_TRUE(asked.empty()) << where;
    // The cancelled request below expects an empty folder, so this file has to go first.
    DeleteFile(fast.path);

    // Cancelled: -1 at once, the request stopped, no file.
    Answer silent;
    // No bytes at all and no close, so the request can end only through the Cancel or a timeout.
    silent.ending = Answer::Ending::kStall;
    server.Add(silent);
    auto start = Clock::now();
    Fetched cancelled = Send(server.url("/slow"), call);
    EXPECT_EQ(cancelled.result, -1) << where;
    EXPECT_LT(MsSince(start), 2000) << where;
    // Exactly one dialog per request, and it has to be the busy template.
    EXPECT_EQ(asked, std::vector<UINT>{IDD_BUSY}) << where;
    EXPECT_TRUE(Files().empty()) << where;

    // Left to run, the dialog ends by itself once the request is done. Meanwhile the body
    // arrives under a name of its own beside the target.
    asked.clear();
    std::vector<std::string> during;
    // Keeps the dialog from starting its loop for 1.2 seconds while messages are still handled,
    // then lists the folder in the middle of the download.
    SetModalHook([&](const ModalRequest& request) {
      asked.push_back(request.templateId);
      for (auto until = Clock::now() + std::chrono::milliseconds(1200); Clock::now() < until;) {
        PumpWaitingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      during = Files();
      // Lets the dialog run its own loop instead of answering for the user, so it is the finished
      // request that closes it.
      return kModalRunLoop;
    });
    const std::string body(1000, 'b');
    Answer trickling = ScriptedHttpServer::Reply(200, body);
    // 1000 bytes in pieces of 50 make 20 pieces, and at 120 ms each they take about 2.4 seconds.
    // The folder is listed after 1.2 seconds, when roughly half of the body has arrived.
    trickling.trickleBytes = 50;
    trickling.trickleDelayMs = 120;
    server.Add(trickling);
    std::string url = server.url("/late");
    Fetched waited = Send(url, call);
    EXPECT_EQ(waited.result, 1) << where;
    EXPECT_EQ(FileText(waited.path), body) << where;
    EXPECT_EQ(asked, std::vector<UINT>{IDD_BUSY}) << where;
    std::string tempName = std::filesystem::path(TempName(url)).filename().string();
    // An ASSERT, since the next lines index the first entry and must not run on an empty list.
    ASSERT_EQ(during.size(), 1u) << where;
    EXPECT_EQ(during[0].rfind(tempName + ".", 0), 0u) << during[0];
    EXPECT_EQ(during[0].substr(during[0].size() - 5), ".part") << during[0];
    // Once the request is done, the part name is gone and the whole body stands under the target's
    // name.
    EXPECT_EQ(Files(), std::vector<std::string>{tempName}) << where;
    SetModalHook(nullptr);
    DeleteFile(waited.path);
  }
}
