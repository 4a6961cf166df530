#include "platform/server_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/event_loop.h"
#include "sim/editor_client.h"
#include "sim/test_app.h"

using namespace std::chrono_literals;

namespace {

// Answers every line it receives with the same line: enough to see which
// connection is served.
class EchoLines : public platform::TCPSocket {
 public:
  explicit EchoLines(int& lost) : lost_(lost) {}

 protected:
  void Event_DataAvailable() override {
    for (size_t end; (end = Lookahead().find('\n')) != std::string::npos;) Write(Read(end + 1));
  }
  void Event_Error(int code) override {
    if (code == kLostConnection) ++lost_;
  }

 private:
  int& lost_;
};

class EchoServer : public platform::ServerSocket {
 public:
  int made = 0, lost = 0;

 protected:
  platform::TCPSocket* Event_AddSocket() override {
    ++made;
    return new EchoLines(lost);
  }
};

// A raw client socket; connect() completes in the kernel even while the
// server has not accepted it yet.
struct RawClient {
  int fd = -1;
  std::string got;
  bool connect(const std::string& host, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int r = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return r == 0 || errno == EINPROGRESS;
  }
  void send(const std::string& s) { ::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }
  const std::string& poll() {
    char buf[256];
    ssize_t n;
    while ((n = recv(fd, buf, sizeof buf, 0)) > 0) got.append(buf, size_t(n));
    return got;
  }
  ~RawClient() {
    if (fd >= 0) close(fd);
  }
};

std::string NonLoopbackIPv4() {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString().toStdString();
  return {};
}

}  // namespace

// Ten clients fill the pool; c lines of each are answered once, so the
// server knows them as answered.
std::vector<std::unique_ptr<RawClient>> FillPool(EchoServer& server, int answered) {
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 10; ++i) {
    clients.push_back(std::make_unique<RawClient>());
    EXPECT_TRUE(clients.back()->connect("127.0.0.1", server.Port()));
    // Connection times must differ for "oldest first" to mean something.
    EXPECT_TRUE(sim::pumpUntil([&] { return server.ActiveConnections() == i + 1; }, 3s));
    sim::pumpFor(5ms);
  }
  for (int i = 0; i < answered; ++i) {
    clients[size_t(i)]->send("hi\n");
    EXPECT_TRUE(sim::pumpUntil([&] { return clients[size_t(i)]->poll() == "hi\n"; }, 3s));
  }
  return clients;
}

bool ClosedByServer(RawClient& c) {
  char b;
  const ssize_t r = ::recv(c.fd, &b, 1, MSG_PEEK);
  return r == 0 || (r < 0 && errno == ECONNRESET);
}

TEST(PlatformServerSocket, AFullPoolGivesUpTheConnectionThatWasNeverAnsweredFirst) {
  sim::TestApp();
  EchoServer server;
  ASSERT_TRUE(server.Listen());
  auto clients = FillPool(server, 8);  // 0..7 answered, 8 and 9 silent since they came

  // A newcomer takes the place of the oldest silent one; every answered
  // connection stays, however long ago its answer was.
  RawClient newcomer;
  ASSERT_TRUE(newcomer.connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(sim::pumpUntil([&] { return ClosedByServer(*clients[8]); }, 3s));
  newcomer.send("new\n");
  ASSERT_TRUE(sim::pumpUntil([&] { return newcomer.poll() == "new\n"; }, 3s));
  EXPECT_EQ(server.ActiveConnections(), 10);
  for (int i : {0, 7, 9}) EXPECT_FALSE(ClosedByServer(*clients[size_t(i)])) << i;

  // With no silent one left (9 goes, then the newcomer is answered), the one
  // answered longest ago goes, once its answer is over a second old.
  RawClient second, third;
  ASSERT_TRUE(second.connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(sim::pumpUntil([&] { return ClosedByServer(*clients[9]); }, 3s));
  second.send("2\n");
  ASSERT_TRUE(sim::pumpUntil([&] { return second.poll() == "2\n"; }, 3s));
  ASSERT_TRUE(third.connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(sim::pumpUntil([&] { return ClosedByServer(*clients[0]); }, 3s));
  third.send("3\n");
  ASSERT_TRUE(sim::pumpUntil([&] { return third.poll() == "3\n"; }, 3s));
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(ClosedByServer(*clients[size_t(i)])) << i;
  EXPECT_EQ(server.lost, 0) << "given up by the server, not lost";
}

TEST(PlatformServerSocket, LiveConnectionsAreNeverGivenUpANewcomerWaits) {
  sim::TestApp();
  EchoServer server;
  ASSERT_TRUE(server.Listen());
  auto clients = FillPool(server, 10);
  RawClient newcomer;
  ASSERT_TRUE(newcomer.connect("127.0.0.1", server.Port()));
  newcomer.send("waiting\n");
  // Everyone answered within the last second: nobody goes, the newcomer waits.
  ASSERT_TRUE(sim::pumpUntil([&] { return server.WaitingConnections() == 1; }, 3s));
  sim::pumpFor(300ms);
  EXPECT_EQ(newcomer.poll(), "");
  for (auto& c : clients) EXPECT_FALSE(ClosedByServer(*c));

  // One leaves: the waiting client is taken in and answered what it sent.
  clients[3].reset();
  ASSERT_TRUE(sim::pumpUntil([&] { return newcomer.poll() == "waiting\n"; }, 3s));
  EXPECT_EQ(server.made, 11);
  EXPECT_EQ(server.lost, 1);
  EXPECT_EQ(server.ActiveConnections(), 10);
}

TEST(PlatformServerSocket, ARequestThatNeverCompletesIsDropped) {
  sim::TestApp();
  EchoServer server;
  ASSERT_TRUE(server.Listen());
  RawClient slow, quiet;
  ASSERT_TRUE(slow.connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(quiet.connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(sim::pumpUntil([&] { return server.ActiveConnections() == 2; }, 3s));
  // One byte a second never makes a line; each byte must not restart the clock.
  const auto start = std::chrono::steady_clock::now();
  while (!ClosedByServer(slow) && std::chrono::steady_clock::now() - start < 10s) {
    slow.send("x");
    sim::pumpFor(1s);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(ClosedByServer(slow));
  EXPECT_GE(took, std::chrono::milliseconds(platform::ServerSocket::kUnreadTimeoutMs - 100));
  EXPECT_LT(took, std::chrono::milliseconds(platform::ServerSocket::kUnreadTimeoutMs + 2000));
  // A connection that sends nothing holds no request open and stays.
  EXPECT_FALSE(ClosedByServer(quiet));
}

TEST(PlatformServerSocket, ReachableOnLoopbackOnly) {
  sim::TestApp();
  EchoServer server;
  ASSERT_TRUE(server.Listen());
  sim::EditorClient v4(server.Port(), "127.0.0.1");
  EXPECT_TRUE(v4.connect());
  sim::EditorClient v6(server.Port(), "::1");
  QTcpServer probe;
  if (probe.listen(QHostAddress::LocalHostIPv6)) {
    EXPECT_TRUE(v6.connect());
  }

  std::string other = NonLoopbackIPv4();
  if (other.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
  sim::EditorClient outside(server.Port(), other);
  EXPECT_FALSE(outside.connect()) << "reachable on " << other;
}

TEST(PlatformServerSocket, PortInUseIsAFailure) {
  sim::TestApp();
  QTcpServer squatter;
  ASSERT_TRUE(squatter.listen(QHostAddress::Any));
  platform::ServerSocket server;
  server.setPort(squatter.serverPort());
  EXPECT_FALSE(server.Listen());
  EXPECT_FALSE(server.IsListening());
}

TEST(PlatformServerSocket, StopListeningClosesEveryConnectionAndRefusesNewOnes) {
  sim::TestApp();
  EchoServer server;
  ASSERT_TRUE(server.Listen());
  int port = server.Port();
  sim::EditorClient client(port);
  ASSERT_TRUE(client.connect());
  ASSERT_TRUE(sim::pumpUntil([&] { return server.ActiveConnections() == 1; }, 2s));
  server.StopListening();
  EXPECT_FALSE(server.IsListening());
  EXPECT_EQ(server.ActiveConnections(), 0);
  EXPECT_FALSE(client.readResponse(2000));
  EXPECT_TRUE(client.closedByPeer());
  sim::EditorClient late(port);
  EXPECT_FALSE(late.connect());
  // The same port can be taken again at once.
  EXPECT_TRUE(server.Listen());
  EXPECT_EQ(server.Port(), port);
}

TEST(PlatformServerSocket, ReadTakesFromTheFrontAndLookaheadLeavesItInPlace) {
  sim::TestApp();
  struct Seen {
    std::string peek, first, rest;
    int lost = 0;
  } seen;
  struct Probe : platform::TCPSocket {
    Seen& s;
    explicit Probe(Seen& seen) : s(seen) {}
    void Event_DataAvailable() override {
      if (Lookahead().size() < 10) return;
      s.peek = Lookahead();
      s.first = Read(4);
      s.rest = ReadAll();
      Write("ok");
      Close();
    }
    void Event_Error(int) override { ++s.lost; }
  };
  struct Server : platform::ServerSocket {
    Seen& s;
    explicit Server(Seen& seen) : s(seen) {}
    platform::TCPSocket* Event_AddSocket() override { return new Probe(s); }
  } server(seen);
  ASSERT_TRUE(server.Listen());
  RawClient c;
  ASSERT_TRUE(c.connect("127.0.0.1", server.Port()));
  c.send("0123");
  sim::pumpFor(20ms);
  c.send("456789");
  // What was queued before Close still reaches the client.
  ASSERT_TRUE(sim::pumpUntil([&] { return c.poll() == "ok"; }, 2s));
  EXPECT_EQ(seen.peek, "0123456789");
  EXPECT_EQ(seen.first, "0123");
  EXPECT_EQ(seen.rest, "456789");
  // Our own Close is no lost connection, and the socket leaves the pool.
  EXPECT_TRUE(sim::pumpUntil([&] { return server.ActiveConnections() == 0; }, 2s));
  EXPECT_EQ(seen.lost, 0);
}

TEST(PlatformServerSocket, ServerStoppingInsideAPumpingHandlerLeavesTheHandlerAlive) {
  sim::TestApp();
  struct Slow : platform::TCPSocket {
    bool& finished;
    explicit Slow(bool& f) : finished(f) {}
    void Event_DataAvailable() override {
      // The board's handler waits for its device; the user switches boards
      // meanwhile and the server stops.
      platform::WaitUntil([this] { return !IsConnected(); }, 3000);
      platform::SleepCurrentThread(30);  // the loop keeps running with the connection gone
      ReadAll();
      Write("too late");
      finished = true;
    }
  };
  bool finished = false;
  struct Server : platform::ServerSocket {
    bool& f;
    explicit Server(bool& fin) : f(fin) {}
    platform::TCPSocket* Event_AddSocket() override { return new Slow(f); }
  } server(finished);
  ASSERT_TRUE(server.Listen());
  RawClient c;
  ASSERT_TRUE(c.connect("127.0.0.1", server.Port()));
  ASSERT_TRUE(sim::pumpUntil([&] { return server.ActiveConnections() == 1; }, 2s));
  QTimer::singleShot(30, [&] { server.StopListening(); });
  c.send("GET /poll\r\n\r\n");
  ASSERT_TRUE(sim::pumpUntil([&] { return finished; }, 5s));
  EXPECT_EQ(server.ActiveConnections(), 0);
  sim::pumpFor(20ms);  // the deferred deletion runs here
}
