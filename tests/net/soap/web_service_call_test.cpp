/*
 * Sends web service calls to a scripted service and checks both ends: the request that arrived,
 * and the outcome, document and message boxes the caller gets. A test first sets the reply with
 * service.On, then either uses Call, which goes through CallWebService and leaves its result in
 * the shared answer, or fills a SoapCall for CallSoapService when it needs its own envelope,
 * action or time limit. The last test needs no service, since its addresses must be refused.
 */
#include "net/soap/web_service_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/soap_test_service.h"

namespace {

using Service = SoapTestService;
// The bare operation without an envelope: CallWebService wraps it itself, while tests that fill a
// SoapCall have to call WrapInSoapEnvelope first.
constexpr char kOperation[] =
    "<doSubdocumentDescribe xmlns='http://www.quillnote.org/2004/web-services'><lang>en</lang>"
    "</doSubdocumentDescribe>";

// GoogleTest builds a new fixture for each test, so replies, control settings and connection
// counts do not carry over.
class WebServiceCall : public ::testing::Test {
 protected:
  // Proxy settings from the environment are cleared so that they cannot redirect the requests.
  // Setting SubdocumentURL also makes this service a configured host, which the identity test
  // depends on.
  void SetUp() override {
    ClearProxyEnvironment();
    control.SubdocumentURL = service.url("/sub").c_str();
  }
  // Returns only success or failure; the outcome, prefix and document are read from answer
  // afterwards.
  bool Call(const std::string& url, bool showErrors = true) {
    return CallWebService(&control, url.c_str(), kOperation, answer, showErrors);
  }

  Service service;
  CTarvoXEditorCtrl control;
  SoapAnswer answer;
};

TEST_F(WebServiceCall, PostsTheEnvelopeWithTheHeadersOfTheVersion) {
  service.On("doSubdocumentDescribe",
             Service::Response("doSubdocumentDescribeResponse", "<ok>1</ok>"));
  for (bool soap12 : {false, true}) {
    control.Options = soap12 ? kOptionSoap12 : 0;
    ASSERT_TRUE(Call(service.url("/sub")));
    EXPECT_EQ(answer.outcome, SoapOutcome::kAnswered);
    // The prefix depends on how the reply declares its namespace, so the query is built from the
    // one the call reports.
    EXPECT_EQ(answer.document.selectSingleNode("//" + answer.prefix.str() + "ok").text(), "1");
    const std::string request = service.lastRequest();
    // Nine characters are exactly "POST /sub"; the rest of the request line is left open.
    EXPECT_EQ(Service::RequestLine(request).substr(0, 9), "POST /sub");
    EXPECT_EQ(Service::Header(request, "Content-Type"),
              soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8");
    // Starts as true so that the check below passes only if Header reports the header as absent.
    // Neither version sends one for this operation.
    bool action = true;
    Service::Header(request, "SOAPAction", &action);
    EXPECT_FALSE(action);
    EXPECT_EQ(Service::Body(request), WrapInSoapEnvelope(kOperation, soap12));
  }
}

TEST_F(WebServiceCall, EveryTransportSendsTheSameRequest) {
  service.On("doLibraryDescribe", Service::Response("r", ""));
  SoapCall call;
  std::string url = service.url("/lib");
  call.url = url.c_str();
  call.envelope = BuildSoapEnvelope(soap_operations::kDirectoryDescribe, {{"lang", "en"}}, false);
  call.soapAction = SoapActionValue(soap_operations::kDirectoryDescribe);
  control.ImageLibraryURL = url.c_str();
  for (bool ownClient : {false, true}) {
    // The two passes differ only in this flag, which selects the transport. The same SoapCall is
    // used for both, so a difference in the action or body comes from the transport.
    control.EnableProxyAuthentication = ownClient ? FALSE : TRUE;
    SoapAnswer a = CallSoapService(&control, call);
    const std::string request = service.lastRequest();
    // The action keeps its trailing blank, unquoted.
    EXPECT_EQ(Service::Header(request, "SOAPAction"),
              "http://www.quillnote.org/2004/web-services/doDirectoryDescribe ")
        << ownClient;
    EXPECT_EQ(Service::Body(request), call.envelope);
  }
}

TEST_F(WebServiceCall, FailuresShowTheirBoxOnlyWhenAsked) {
  const std::string url = service.url("/sub");
  // The first reply is well-formed and in the service's namespace, yet status 500 alone makes it
  // no answer. A fault shows its own faultstring, while a foreign element without a fault gives
  // the same outcome but no box, even with errors switched on.
  struct Case {
    Service::Answer reply;
    SoapOutcome outcome;
    std::string box;  // empty: none
  } cases[] = {
      {Service::Raw(500, "<r xmlns='http://www.quillnote.org/2004/web-services'/>"),
       SoapOutcome::kNoAnswer, "Service is not available!: [" + url + "]"},
      {Service::Raw(200, "not xml <"), SoapOutcome::kNotXml,
       "Service is not available!: [" + url + "]"},
      {Service::Raw(200, "<soap:Envelope xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'>"
                         "<soap:Body><soap:Fault><faultstring>Unknown id</faultstring></soap:Fault>"
                         "</soap:Body></soap:Envelope>"),
       SoapOutcome::kOtherAnswer, "Unknown id"},
      {Service::Raw(200, "<r xmlns='urn:another'/>"), SoapOutcome::kOtherAnswer, ""},
  };
  for (const Case& c : cases) {
    service.On("doSubdocumentDescribe", c.reply);
    {
      // The inner scope ends this recorder before the silent one below begins, so the boxes of the
      // two calls are counted apart.
      ShownBoxes boxes;
      EXPECT_FALSE(Call(url));
      EXPECT_EQ(answer.outcome, c.outcome);
      if (c.box.empty()) {
        EXPECT_TRUE(boxes.messages().empty());
      } else {
        // The count has to hold before the first entry is read, hence ASSERT.
        ASSERT_EQ(boxes.messages().size(), 1u) << c.box;
        EXPECT_EQ(boxes.messages()[0].title, "Failed to upload file!");
        EXPECT_EQ(boxes.messages()[0].text, c.box);
      }
    }
    ShownBoxes silent;
    EXPECT_FALSE(Call(url, false));
    EXPECT_TRUE(silent.boxes().empty());
  }
}

TEST_F(WebServiceCall, TheHostAnswersXUrlsWithoutAnyConnection) {
  std::string seenUrl, seenRequest;
  // A filled response is taken as the service's answer. The host gets the complete envelope, not
  // the bare operation, and may itself answer without one.
  control.onSOAPCall = [&](const CString& url, const CString& request, CString& response) {
    seenUrl = url.str();
    seenRequest = request.str();
    response = "<r xmlns='http://www.quillnote.org/2004/web-services'><ok>host</ok></r>";
  };
  ASSERT_TRUE(Call("X-service:subdocuments"));
  EXPECT_EQ(seenUrl, "X-service:subdocuments");
  EXPECT_EQ(seenRequest, WrapInSoapEnvelope(kOperation, false));
  EXPECT_EQ(answer.document.selectSingleNode("//quillnote:ok").text(), "host");

  // Not offered for other URLs, nor inside an HTML page; an "x-" URL never reaches a socket.
  seenUrl.clear();
  service.On("doSubdocumentDescribe", Service::Response("r", ""));
  EXPECT_TRUE(Call(service.url("/sub")));
  EXPECT_TRUE(seenUrl.empty());
  control.hostedInPage = TRUE;
  EXPECT_FALSE(Call("x-service:subdocuments", false));
  EXPECT_TRUE(seenUrl.empty());
  // The one connection is the ordinary call above; the refused x- address added none.
  EXPECT_EQ(service.connections(), 1);

  // A host that leaves the answer empty hands the call back to the network.
  control.hostedInPage = FALSE;
  control.onSOAPCall = [](const CString&, const CString&, CString&) {};
  EXPECT_FALSE(Call("x-service:subdocuments", false));
  EXPECT_EQ(service.connections(), 1);
}

TEST_F(WebServiceCall, TheIdentityGoesToConfiguredServiceHostsOnly) {
  service.On("doSubdocumentDescribe", Service::Response("r", ""));
  control.requestInfo.Cookie = "session=secret";
  control.requestInfo.UserID = "u1";
  control.requestInfo.Lang = "de";
  ASSERT_TRUE(Call(service.url("/sub")));
  EXPECT_EQ(Service::Header(service.lastRequest(), "Cookie"), "session=secret");
  EXPECT_EQ(Service::Header(service.lastRequest(), "X-User-ID"), "u1");

  // No address of the control names this second service, so it is a stranger to the configuration.
  SoapTestService stranger;
  stranger.On("doSubdocumentDescribe", Service::Response("r", ""));
  // The call itself has to succeed: an unknown host is still served, only without the identity
  // headers.
  ASSERT_TRUE(Call(stranger.url("/sub")));
  for (const char* header : {"Cookie", "X-User-ID", "Accept-Language"}) {
    bool sent = true;
    Service::Header(stranger.lastRequest(), header, &sent);
    EXPECT_FALSE(sent) << header;
  }
}

TEST_F(WebServiceCall, HostileAnswersFailInBoundedTimeAndMemory) {
  ScratchFolder scratch;
  const std::string secret = scratch.Write("secret.txt", "the user's secret");
  // The replies cover a truncated body, one of 100 * 2^20 bytes, nested entities, an entity naming
  // a local file, and a connection closed with nothing sent.
  struct Case {
    const char* name;
    Service::Answer reply;
  } cases[] = {
      {"cut short", Service::Cut("<r xmlns='http://www.quillnote.org/2004/web-services'>")},
      {"100 MB long", Service::Huge(100LL << 20)},
      {"a billion laughs", Service::BillionLaughs()},
      {"an external entity", Service::ExternalEntity(secret)},
      {"a closed connection", ScriptedHttpServer::Answer{}},
  };
  for (const Case& c : cases) {
    service.On("doSubdocumentDescribe", c.reply);
    const auto start = std::chrono::steady_clock::now();
    SoapCall call;
    std::string url = service.url("/sub");
    call.url = url.c_str();
    call.envelope = WrapInSoapEnvelope(kOperation, false);
    SoapAnswer a = CallSoapService(&control, call);
    // Which failure is reported may differ from case to case; what counts is that none passes as
    // an answer.
    EXPECT_NE(a.outcome, SoapOutcome::kAnswered) << c.name;
    // The word occurs in the file's text and in its name, so neither may turn up in the document.
    EXPECT_EQ(a.document.xml().find("secret"), std::string::npos) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.name;
  }
}

TEST_F(WebServiceCall, ASilentServiceEndsAtTheIdleLimit) {
  Service::Answer stall;
  // The header promises 100 bytes but only the two of "<r" follow, so the client is left waiting
  // for 98 more on a connection that stays open.
  stall.bytes = "HTTP/1.0 200 X\r\nContent-Length: 100\r\n\r\n<r";
  stall.ending = Service::Answer::Ending::kStall;
  service.On("doSubdocumentDescribe", stall);
  SoapCall call;
  std::string url = service.url("/sub");
  call.url = url.c_str();
  call.envelope = WrapInSoapEnvelope(kOperation, false);
  call.timeoutMs = 300;
  for (bool ownClient : {false, true}) {
    control.EnableProxyAuthentication = ownClient ? FALSE : TRUE;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CallSoapService(&control, call).outcome, SoapOutcome::kNoAnswer);
    // Five seconds is far above the 300 ms limit, so a slow machine still passes, but a transport
    // that ignored timeoutMs and kept waiting would not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

TEST(WebServiceUrls, OnlyHttpAddressesAreEverSent) {
  CTarvoXEditorCtrl control;
  SoapAnswer answer;
  // Besides other schemes the list holds a bare path without one, which must not be opened as a
  // local file.
  for (const char* url : {"file:///etc/passwd", "/etc/passwd", "ftp://127.0.0.1/x", "javascript:x"})
    EXPECT_FALSE(CallWebService(&control, url, kOperation, answer, false)) << url;
}

}  // namespace
