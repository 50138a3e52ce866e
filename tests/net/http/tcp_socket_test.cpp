/*
 * Checks TcpSocket over local connections: lookup, connecting, sending, receiving, error texts and
 * how long each wait may last. The far side is a ScriptedHttpServer whose answer is a function
 * from Peer that works on the raw descriptor, so a test decides when bytes, silence, a close or a
 * reset arrive. Receive gives a byte count, 0 when the wait ended without data, and -1 when the
 * connection is closed or unusable. Peers are queued before the client connects.
 */
#include "net/http/tcp_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/encoders.h"
#include "tests/support/black_hole_listener.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A peer that reads nothing and acts on the connection at once.
ScriptedHttpServer::Answer Peer(std::function<void(int fd)> act) {
  ScriptedHttpServer::Answer answer;
  // These clients send no request, so a server that waited for one would never reach the function.
  answer.readRequest = false;
  answer.custom = [act](int fd, const std::string&) { act(fd); };
  return answer;
}

// MSG_NOSIGNAL makes a send to a client that has gone fail with an error instead of raising
// SIGPIPE, which would end the test process.
void SendText(int fd, const std::string& text) { send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

// Waits until the client has gone.
void AwaitClose(int fd) {
  char sink[4096];
  // Zero means an orderly close and a negative value an error; both end the loop. Until then the
  // function does not return, which keeps the connection open.
  while (recv(fd, sink, sizeof sink, 0) > 0) {
  }
}

// Installs itself for the whole process while it lives, and its destructor removes it again. Only
// one should exist at a time, and it has to outlive the lookups made through it.
class FixedResolver : public winsock::HostResolver {
 public:
  explicit FixedResolver(std::map<std::string, std::string> answers) : answers_(answers) {
    winsock::SetHostResolver(this);
  }
  ~FixedResolver() override { winsock::SetHostResolver(nullptr); }
  bool Resolve(const std::string& host, winsock::Address& address) override {
    // Noted before the search, so names without an answer are listed too.
    asked.push_back(host);
    auto found = answers_.find(host);
    return found != answers_.end() && winsock::ParseDottedAddress(found->second, address);
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> answers_;
};

std::string Md5Of(const std::string& bytes) {
  char* hex = Md5Hex(bytes.data(), static_cast<int>(bytes.size()));
  std::string text = hex;
  // Md5Hex hands over an array that the caller must release, which is done after the text has been
  // copied.
  delete[] hex;
  return text;
}

}  // namespace

TEST(TcpSocket, DottedHostsNeedNoLookupAndNamesGoThroughTheResolver) {
  ScriptedHttpServer server;
  for (int i = 0; i < 2; ++i) server.Add(Peer(AwaitClose));
  FixedResolver resolver(std::map<std::string, std::string>{{"editor.test", "127.0.0.1"}});

  TcpSocket dotted("127.0.0.1", server.port(), 1000);
  EXPECT_TRUE(dotted.Connect());
  EXPECT_TRUE(dotted.IsConnected());
  dotted.Close();
  // An address in dotted form must connect without the resolver being asked even once.
  EXPECT_TRUE(resolver.asked.empty());

  TcpSocket named("editor.test", server.port(), 1000);
  EXPECT_TRUE(named.Connect());
  named.Close();

  // A name that begins with a digit but is no address is looked up like any other.
  TcpSocket unknown("1x.invalid", server.port(), 1000);
  EXPECT_FALSE(unknown.Connect());
  EXPECT_EQ(unknown.GetError(), "Couldn't Get IP address from Name:1x.invalid");
  EXPECT_EQ(resolver.asked, (std::vector<std::string>{"editor.test", "1x.invalid"}));

  TcpSocket longName(std::string(300, 'h').c_str(), server.port(), 1000);
  EXPECT_FALSE(longName.Connect());
  // The error carries the name at its full 300 characters, not cut to a fixed buffer.
  EXPECT_EQ(longName.GetError(), "Couldn't Get IP address from Name:" + std::string(300, 'h'));
}

TEST(TcpSocket, RefusedConnectionSaysSo) {
  int port;
  {
    ScriptedHttpServer closed;
    port = closed.port();
  }
  TcpSocket socket("127.0.0.1", port, 1000);
  EXPECT_FALSE(socket.Connect());
  EXPECT_FALSE(socket.IsConnected());
  EXPECT_EQ(socket.GetError(), "The attempt to connect was forcefully rejected.");
}

TEST(TcpSocket, ConnectWaitsAreBounded) {
  BlackHoleListener hole;
  TcpSocket socket("127.0.0.1", hole.port(), 300);
  auto start = Clock::now();
  EXPECT_FALSE(socket.Connect());
  EXPECT_LT(MsSince(start), 1000);
  // A connect that outlasts the given 300 ms says this, and not the longer text that belongs to
  // WSAETIMEDOUT.
  EXPECT_EQ(socket.GetError(), "Timeout");
}

TEST(TcpSocket, ErrorTextsFollowTheWinsockCodes) {
  EXPECT_EQ(TcpSocket::ErrorText(WSAETIMEDOUT),
            "Attempt to connect timed out without establishing a connection.");
  EXPECT_EQ(TcpSocket::ErrorText(WSAEALREADY),
            "A nonblocking connect call is in progress on the specified socket. ");
  // A code without a text of its own is reported by its number.
  EXPECT_EQ(TcpSocket::ErrorText(WSAECONNRESET), "Unknown Error:10054!");
}

TEST(TcpSocket, ReceiveHandsOverWhatArrivedThenReportsTheClose) {
  ScriptedHttpServer server;
  // The peer returns right after sending, which lets the server close the connection behind the
  // 100 bytes.
  server.Add(Peer([](int fd) { SendText(fd, std::string(100, 'x')); }));
  TcpSocket socket("127.0.0.1", server.port(), -1);
  ASSERT_TRUE(socket.Connect());
  char buffer[4096];
  EXPECT_EQ(socket.Receive(buffer, sizeof buffer, 1000), 100);
  // Bytes that came before the close are handed over first; the close is reported only by the
  // following call.
  EXPECT_EQ(socket.Receive(buffer, sizeof buffer, 1000), -1);
  EXPECT_FALSE(socket.IsConnected());

  server.Add(Peer([](int fd) {
    SendText(fd, std::string(100, 'y'));
    // Keeps the connection open, so the quick return below can come only from the full buffer and
    // not from a close.
    AwaitClose(fd);
  }));
  TcpSocket small("127.0.0.1", server.port(), -1);
  ASSERT_TRUE(small.Connect());
  auto start = Clock::now();
  EXPECT_EQ(small.Receive(buffer, 10, 5000), 10);  // a full buffer returns at once
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_EQ(std::string(buffer, 10), std::string(10, 'y'));
}

TEST(TcpSocket, UnusableSocketsFailPlainly) {
  TcpSocket never("127.0.0.1", 9, -1);
  char buffer[16];
  EXPECT_EQ(never.Receive(buffer, sizeof buffer, 100), -1);
  EXPECT_EQ(never.GetError(), "Socket is not working properly");
  EXPECT_FALSE(never.Send("x", 1));

  ScriptedHttpServer server;
  server.Add(Peer([](int fd) {
    // Lingering switched on with zero seconds makes the close send a reset instead of an orderly
    // end.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }));
  TcpSocket reset("127.0.0.1", server.port(), -1);
  ASSERT_TRUE(reset.Connect());
  EXPECT_EQ(reset.Receive(buffer, sizeof buffer, 2000), -1);
  EXPECT_FALSE(reset.IsConnected());
}

TEST(TcpSocket, SendDeliversEveryByteToASlowReader) {
  // 16 MiB is more than socket buffers usually hold, so Send must wait for room and carry on after
  // partial writes.
  std::string data(16 << 20, '\0');
  // i * 7 alone repeats every 256 bytes; adding i / 4096 shifts the pattern in each 4 KiB block.
  // Byte 0 is 0 and byte 4096 is 1, so lost or swapped blocks change the digest.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 4096);
  std::string received;
  ScriptedHttpServer server;
  server.Add(Peer([&received](int fd) {
    char piece[65536];
    for (ssize_t got; (got = recv(fd, piece, sizeof piece, 0)) > 0;) {
      received.append(piece, static_cast<std::size_t>(got));
      // Only the first MiB is read slowly, enough to make the sender wait without dragging out the
      // test.
      if (received.size() < (1 << 20)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }));
  TcpSocket socket("127.0.0.1", server.port(), 10000);
  ASSERT_TRUE(socket.Connect());
  EXPECT_TRUE(socket.Send(data.data(), static_cast<int>(data.size())));
  socket.Close();
  // Close ends the peer's read loop. The server must then be stopped before `received` is read,
  // because the peer fills it on the server's side.
  server.Stop();
  EXPECT_EQ(received.size(), data.size());
  EXPECT_EQ(Md5Of(received), Md5Of(data));
}

TEST(TcpSocket, ReceiveWaitsAreBoundedByTurns) {
  ScriptedHttpServer server;
  server.Add(Peer(AwaitClose));
  TcpSocket stalled("127.0.0.1", server.port(), -1);
  ASSERT_TRUE(stalled.Connect());
  char buffer[4096];
  auto start = Clock::now();
  EXPECT_EQ(stalled.Receive(buffer, sizeof buffer, 1000), 0);
  long long waited = MsSince(start);
  // The lower bound shows that the wait really happened, with 100 ms allowed for coarse timing.
  EXPECT_GE(waited, 900);
  EXPECT_LT(waited, 1600);
  start = Clock::now();
  // A wait of 0 only looks for data that is already there, and finding none does not disconnect.
  EXPECT_EQ(stalled.Receive(buffer, sizeof buffer, 0), 0);
  EXPECT_LT(MsSince(start), 200);
  EXPECT_TRUE(stalled.IsConnected());
  stalled.Close();

  // Data that keeps trickling in does not stretch a receive beyond its turns.
  server.Add(Peer([](int fd) {
    // 300 bytes at 10 ms each would last about 3 seconds, well beyond the receive limit of one
    // second. The loop also stops once the client has gone.
    for (int i = 0; i < 300 && send(fd, "t", 1, MSG_NOSIGNAL) == 1; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }));
  TcpSocket trickle("127.0.0.1", server.port(), -1);
  ASSERT_TRUE(trickle.Connect());
  start = Clock::now();
  EXPECT_GT(trickle.Receive(buffer, sizeof buffer, 1000), 0);
  EXPECT_LT(MsSince(start), 1600);
}

TEST(TcpSocket, WakeEventEndsAWaitAtOnce) {
  ScriptedHttpServer server;
  server.Add(Peer(AwaitClose));
  // Declared before the socket that holds its address, so it is destroyed after it.
  WakeEvent wake;
  TcpSocket socket("127.0.0.1", server.port(), -1, &wake);
  ASSERT_TRUE(socket.Connect());
  std::thread waker([&wake] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    wake.Signal();
  });
  char buffer[64];
  auto start = Clock::now();
  // Being woken looks like a wait that ran out: 0, not an error. The signal comes after about 100
  // ms of the 10 seconds.
  EXPECT_EQ(socket.Receive(buffer, sizeof buffer, 10000), 0);
  EXPECT_LT(MsSince(start), 1000);
  waker.join();
}
