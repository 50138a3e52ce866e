// The editing window's timer: the heartbeat's period, address and headers against a loopback
// server, and what the ticks leave alone.
#include <gtest/gtest.h>

#include <string>

#include <QElapsedTimer>

#include "editing/window/heartbeat.h"
#include "platform/system/clock.h"
#include "tests/support/editing_window.h"
#include "tests/support/scripted_http_server.h"

namespace {

// The local clock stands still at the time.
void FixLocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SetLocalTimeSource([=] {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
  });
}

class HeartbeatTest : public ::testing::Test {
 protected:
  HeartbeatTest() {
    ClearProxyEnvironment();
    SetTickCountSource([this] { return ticks; });
    FixLocalTime(2026, 1, 2, 3, 4, 5);
    server.Add(ScriptedHttpServer::Reply(200, "ignored"));
  }
  ~HeartbeatTest() override {
    SetTickCountSource(nullptr);
    SetLocalTimeSource(nullptr);
  }

  // Moves the clock on and lets one timer tick run.
  void TickAt(DWORD ms) {
    ticks = ms;
    window.Send(WM_TIMER, window.view.timerId);
  }
  // The heartbeats the server saw, once the last one sent has arrived; a heartbeat that
  // should not come is waited for a moment.
  // The XMLHTTP transport runs on the event loop, which goes on meanwhile.
  size_t Received(size_t expected) {
    QElapsedTimer clock;
    clock.start();
    while (!server.AwaitRequests(expected, 5) && clock.elapsed() < 5000) window.Pump();
    clock.restart();
    while (!server.AwaitRequests(expected + 1, 5) && clock.elapsed() < 300) window.Pump();
    return server.requests().size();
  }

  DWORD ticks = 1000;
  ScriptedHttpServer server;
  EditingWindow window;
};

}  // namespace

TEST(HeartbeatUrl, CarriesTheLocalTimeAfterAQuestionMarkOrAnAmpersand) {
  FixLocalTime(2026, 12, 27, 9, 8, 7);
  EXPECT_EQ(Heartbeat::MakeURL("http://h/beat"), "http://h/beat?heartbeat=20261227090807");
  EXPECT_EQ(Heartbeat::MakeURL("http://h/beat?user=1"),
            "http://h/beat?user=1&heartbeat=20261227090807");
  SetLocalTimeSource(nullptr);
}

TEST_F(HeartbeatTest, WaitsTheLongerOfSixtySecondsAndTheIntervalThenSendsOneGet) {
  window.control.HeartbeatURL = server.url("/beat?site=1").c_str();
  window.control.HeartbeatInterval = 30;
  window.control.requestInfo.UserID = "u7";
  window.control.EnableProxy = FALSE;  // the own client
  window.Send(WM_TIMER, window.view.timerId);  // the period starts with the first tick
  TickAt(1000 + 59000);
  EXPECT_EQ(Received(0), 0u);
  TickAt(1000 + 60000);
  ASSERT_EQ(Received(1), 1u);
  const std::string request = server.requests()[0];
  EXPECT_EQ(request.rfind("GET /beat?site=1&heartbeat=20260102030405 HTTP/1.0\r\n", 0), 0u)
      << request;
  EXPECT_NE(request.find("Content-Type: application/soap+xml\r\n"), std::string::npos);
  EXPECT_NE(request.find("X-User-ID: u7\r\n"), std::string::npos);
  // The next one comes a whole period after it; a longer interval is waited for.
  window.control.HeartbeatInterval = 90;
  TickAt(1000 + 60000 + 89000);
  EXPECT_EQ(Received(1), 1u);
  TickAt(1000 + 60000 + 90000);
  EXPECT_EQ(Received(2), 2u);
}

TEST_F(HeartbeatTest, NoneWithoutAnAddressOrWithAnIntervalOfNothing) {
  window.control.EnableProxy = FALSE;
  struct Case {
    const char* url;
    int interval;
  } cases[] = {{"", 60}, {nullptr, 0}, {nullptr, -5}};
  DWORD at = 1000;
  window.Send(WM_TIMER, window.view.timerId);
  for (const Case& c : cases) {
    window.control.HeartbeatURL = c.url ? c.url : server.url("/beat").c_str();
    window.control.HeartbeatInterval = c.interval;
    at += 120000;
    TickAt(at);
  }
  EXPECT_EQ(Received(0), 0u);
}

TEST_F(HeartbeatTest, ASilentServerDoesNotHoldTheTimer) {
  ScriptedHttpServer silent;
  ScriptedHttpServer::Answer stall;
  stall.ending = ScriptedHttpServer::Answer::Ending::kStall;
  silent.Add(stall);
  window.control.HeartbeatURL = silent.url("/beat").c_str();
  window.control.HeartbeatInterval = 60;
  window.control.EnableProxy = FALSE;
  window.Send(WM_TIMER, window.view.timerId);
  const DWORD before = GetTickCount();
  SetTickCountSource(nullptr);
  QElapsedTimer clock;
  clock.start();
  SetTickCountSource([this] { return ticks; });
  TickAt(before + 60000);
  // The tick came back at once; the blink and the drag counters went on.
  EXPECT_LT(clock.elapsed(), 1000);
  ASSERT_TRUE(silent.AwaitRequests(1, 5000));
  silent.Stop();
}

TEST_F(HeartbeatTest, GoesThroughTheXmlHttpTransportWhenTheProxySettingsSaySo) {
  window.control.HeartbeatURL = server.url("/beat").c_str();
  window.control.HeartbeatInterval = 60;
  window.control.EnableProxy = TRUE;
  window.control.EnableProxyAuthentication = TRUE;
  window.Send(WM_TIMER, window.view.timerId);
  TickAt(1000 + 60000);
  ASSERT_EQ(Received(1), 1u);
  EXPECT_EQ(server.requests()[0].rfind("GET /beat?heartbeat=20260102030405 HTTP/1.", 0), 0u);
}
