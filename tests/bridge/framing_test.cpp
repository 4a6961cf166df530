#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "bridge/HandleScratch.h"
#include "bridge/MotorDelayThread.h"
#include "bridge/SocketHandler.h"
#include "bridge/recording_board.h"
#include "core/App.h"
#include "core/Utility.h"
#include "platform/event_loop.h"
#include "sim/editor_client.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

class BridgeFraming : public ::testing::Test {
 protected:
  // The flags and the chosen board are globals, and a test may leave them changed, so each one is
  // set again here. The link flag is what makes the poll status read "_success".
  void SetUp() override {
    sim::TestApp();
    RecordingBoard::Install("PicoBoard");
    App::useBoard = "PicoBoard";
    ComLink::flgComPortLinkEstablished = true;
    server.setPort(0);  // the system picks a free port; no board's fixed port is needed
    ASSERT_TRUE(server.Listen());
    Utility::flgServerRunning = true;
  }

  std::unique_ptr<sim::EditorClient> Connect() {
    auto client = std::make_unique<sim::EditorClient>(server.Port());
    EXPECT_TRUE(client->connect());
    return client;
  }

  // The framing answers nothing: the connection closes and no byte comes back.
  void ExpectClosedUnanswered(sim::EditorClient& client, const std::string& bytes) {
    ASSERT_TRUE(client.sendRaw(bytes));
    EXPECT_FALSE(client.readResponse(2000).has_value());
    // A missing answer could also be a mere timeout, so the close is checked separately.
    EXPECT_TRUE(client.closedByPeer());
  }

  SocketHandler server;
};

// A plain client socket for what the editor's client does not do: half-close,
// and reading the raw bytes of answers.
struct RawConnection {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  bool closed = false;
  std::string got;
  explicit RawConnection(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
  }
  ~RawConnection() { ::close(fd); }
  void Send(const std::string& bytes) {
    EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
  }
  void ShutdownSending() { ::shutdown(fd, SHUT_WR); }
  void Take() {
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) got.append(buf, size_t(n));
    if (n == 0) closed = true;
  }
  // What came until the server closed or d passed.
  std::string ReadFor(std::chrono::milliseconds d) {
    sim::pumpUntil([&] { return Take(), closed; }, d);
    return got;
  }
};

// Extra headers start with CR LF and do not end with it: "\r\nContent-Length: 5" first closes the
// Accept line, and the fixed ending then closes the new one. The port in Host need not be the one
// the server really listens on.
std::string Request(const std::string& path, const std::string& extraHeaders = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:17302\r\nAccept: */*" + extraHeaders + "\r\n\r\n";
}

const std::string kPollBody = "_success PicoBoard is connected\r\nPicoBoard:|poll\r\n";

TEST_F(BridgeFraming, RequestsAreCutOutOfTheStreamAsTheyComplete) {
  const std::string withBody = Request("/body", "\r\nContent-Length: 5");
  const struct {
    const char* why;
    std::string packet;
    std::vector<std::string> bodies;  // answered after this packet, in order
  } kPackets[] = {
      {"a header block split over packets waits", "GET /po", {}},
      {"... still no blank line", "ll HTTP/1.1\r\nHost: localhost:17302\r\n", {}},
      {"... answered once its blank line is in", "\r\n", {kPollBody}},
      {"two requests in one packet, both in order",
       Request("/a") + Request("/b"),
       {"PicoBoard:|a\r\n", "PicoBoard:|b\r\n"}},
      {"a body not yet complete waits", withBody + "abcd", {}},
      {"the body goes with its request, the next starts after it",
       "e" + Request("/after"),
       {"PicoBoard:|body\r\n", "PicoBoard:|after\r\n"}},
      {"Content-Length 0 needs no body", Request("/zero", "\r\nContent-Length: 0"), {"PicoBoard:|zero\r\n"}},
      {"empty lines before a request are dropped", "\r\n\r\n\r\n" + Request("/poll"), {kPollBody}},
      {"a lone blank line is dropped, the connection goes on", "\r\n\r\n", {}},
      {"the icon: header and blank line only", Request("/favicon.ico"), {""}},
      {"the policy keeps its 0 byte",
       Request("/crossdomain.xml"),
       {std::string("<cross-domain-policy>\r\n<allow-access-from domain=\"*\" to-ports=\"17302\"/>\r\n"
                    "</cross-domain-policy>\r\n\0",
                    98)}},
  };
  auto client = Connect();
  for (const auto& p : kPackets) {
    SCOPED_TRACE(p.why);
    ASSERT_TRUE(client->sendRaw(p.packet));
    for (const std::string& body : p.bodies) {
      auto answer = client->readResponse(2000);
      ASSERT_TRUE(answer.has_value());
      EXPECT_EQ(answer->statusLine, "HTTP/1.1 200 OK");
      EXPECT_EQ(answer->headers, "Content-Type: text/html; charset=ISO-8859-1\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nAccess-Control-Allow-Origin: *");
      EXPECT_EQ(answer->body, body);
    }
    EXPECT_FALSE(client->readResponse(100).has_value()) << "nothing more is answered";
    ASSERT_FALSE(client->closedByPeer());
  }
}

TEST_F(BridgeFraming, WhatTheEditorNeverSendsClosesTheConnection) {
  const struct {
    const char* why;
    std::string bytes;
  } kCases[] = {
      {"a header block past 64 KiB", "GET /poll HTTP/1.1\r\nX-Pad: " + std::string(70 * 1024, 'p')},
      {"a negative Content-Length", Request("/poll", "\r\nContent-Length: -1")},
      {"a Content-Length that is no number", Request("/poll", "\r\nContent-Length: lots")},
      {"a body over 1 MiB", Request("/poll", "\r\nContent-Length: 2000000")},
      // A page that rebinds its own name to 127.0.0.1 still sends its name.
      {"a foreign Host", "GET /poll HTTP/1.1\r\nHost: evil.example:17302\r\n\r\n"},
      {"no Host", "GET /poll HTTP/1.1\r\nAccept: */*\r\n\r\n"},
      {"a page of a web site", Request("/motorOn", "\r\nOrigin: https://any-site.example")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    auto client = Connect();
    ExpectClosedUnanswered(*client, c.bytes);
  }
  EXPECT_EQ(RecordingBoard::Log(), std::vector<std::string>{}) << "no board saw any of them";
}

TEST_F(BridgeFraming, HeadGetsTheHeaderBlockAlone) {
  RawConnection c(server.Port());
  c.Send("HEAD /poll HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + Request("/poll"));
  // The HEAD answer says how long the body would be and sends none: the next
  // answer follows right after its blank line.
  const std::string headOnly = HandleScratch::ResponseHeader(kPollBody.size()) + "\r\n";
  EXPECT_EQ(c.ReadFor(300ms), headOnly + headOnly + kPollBody);
}

TEST_F(BridgeFraming, HalfClosedClientGetsItsAnswersBeforeTheClose) {
  RawConnection c(server.Port());
  // As "nc -N" and scripts do: the requests, then the end of sending.
  c.Send(Request("/a") + Request("/b"));
  c.ShutdownSending();
  EXPECT_EQ(c.ReadFor(2s), HandleScratch::ResponseHeader(14) + "\r\nPicoBoard:|a\r\n" +
                               HandleScratch::ResponseHeader(14) + "\r\nPicoBoard:|b\r\n");
  EXPECT_TRUE(c.closed);
}

TEST_F(BridgeFraming, ATimedBlocksIdIsListedForAPollInTheSamePacket) {
  BoardModule timed;
  timed.HandleScratch = [](std::string& body, const std::vector<std::string>& path) {
    if (path[1] == "motorOnFor") MotorDelayThread::Start("motor A", std::chrono::seconds(1), path[2]);
    if (path[1] == "poll" && !App::sBusy.empty()) body += "_busy" + App::sBusy + "\n";
  };
  BoardModules::Install("PicoBoard", std::move(timed));
  auto client = Connect();
  // The editor may send both in one packet, or on two connections at once.
  ASSERT_TRUE(client->sendRaw(Request("/motorOnFor/7/motor%20A/1") + Request("/poll")));
  ASSERT_TRUE(client->readResponse(2000).has_value());
  auto poll = client->readResponse(2000);
  ASSERT_TRUE(poll.has_value());
  EXPECT_EQ(poll->body, kPollBody.substr(0, kPollBody.find("PicoBoard:")) + "_busy 7\n");
}

TEST_F(BridgeFraming, AFailingHandlerCostsOnlyItsOwnAnswer) {
  BoardModule failing;
  failing.HandleScratch = [](std::string& body, const std::vector<std::string>& path) {
    if (path[1] == "boom") throw std::runtime_error("board fault");
    body += path[1];
  };
  BoardModules::Install("PicoBoard", std::move(failing));
  auto client = Connect();
  ASSERT_TRUE(client->sendRaw(Request("/boom") + Request("/after")));
  auto answer = client->readResponse(2000);
  ASSERT_TRUE(answer.has_value()) << "the request after the failing one is answered, without more bytes coming";
  EXPECT_EQ(answer->body, "after");
}

TEST_F(BridgeFraming, StoppedServerAnswersNothing) {
  auto client = Connect();
  // One normal answer first proves that the connection works, so the later silence comes from the
  // flag.
  ASSERT_TRUE(client->get("/poll").has_value());

  Utility::flgServerRunning = false;
  ExpectClosedUnanswered(*client, Request("/poll"));

  // Stopped while a board handles the request: the answer is dropped too.
  Utility::flgServerRunning = true;
  BoardModule switching;
  // The handler clears the flag after the request was accepted, so the server has to look at it
  // again before sending; "late" must not reach the client.
  switching.HandleScratch = [](std::string& body, const std::vector<std::string>&) {
    body += "late";
    Utility::flgServerRunning = false;
  };
  BoardModules::Install("PicoBoard", std::move(switching));
  auto second = Connect();
  ExpectClosedUnanswered(*second, Request("/poll"));
}

TEST_F(BridgeFraming, AnswersKeepTheirOrderWhileABoardWaitsForItsDevice) {
  BoardModule waiting;
  // Path element 0 is the empty text before the first slash, so the command is element 1.
  waiting.HandleScratch = [](std::string& body, const std::vector<std::string>& path) {
    // The device's reply takes a while; the loop runs meanwhile and the next
    // request of the same connection arrives.
    if (path[1] == "slow") platform::SleepCurrentThread(200);
    body += path[1];
  };
  BoardModules::Install("PicoBoard", std::move(waiting));
  auto client = Connect();
  ASSERT_TRUE(client->sendRaw(Request("/slow")));
  // Gives the server time to take up /slow and enter its 200 ms wait. About 150 ms of that remain
  // when /quick is sent, so it arrives while the first request is still being handled.
  sim::pumpFor(50ms);
  ASSERT_TRUE(client->sendRaw(Request("/quick")));
  auto first = client->readResponse(2000);
  auto second = client->readResponse(2000);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->body, "slow");
  EXPECT_EQ(second->body, "quick");
}

TEST_F(BridgeFraming, ACommandThatWaitsForItsDeviceHoldsUpNoOtherAnswer) {
  // A board whose commands pause for their device, as the Sphero's do:
  // "/wait/<ms>" pauses that long.
  BoardModule pausing;
  pausing.commandsInThread = true;
  pausing.HandleScratch = [](std::string& body, const std::vector<std::string>& path) {
    if (path[1] == "wait") platform::SleepCurrentThread(std::stoi(path[2]));
    body += path[1] + (path.size() > 2 ? path[2] : "");
  };
  BoardModules::Install("PicoBoard", std::move(pausing));
  auto shortWait = Connect(), longWait = Connect(), poll = Connect();
  // The long wait starts inside the short one's; the short one is answered
  // once its own pause is over, and so is the poll meanwhile.
  ASSERT_TRUE(shortWait->sendRaw(Request("/wait/100")));
  sim::pumpFor(20ms);
  ASSERT_TRUE(longWait->sendRaw(Request("/wait/1500")));
  sim::pumpFor(20ms);
  auto polled = poll->get("/poll");
  ASSERT_TRUE(polled.has_value());
  EXPECT_EQ(polled->body, "_success PicoBoard is connected\r\npoll");
  auto first = shortWait->readResponse(1000);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->body, "wait100");
  EXPECT_FALSE(longWait->readResponse(0).has_value()) << "the long wait is not over yet";
  auto second = longWait->readResponse(3000);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->body, "wait1500");

  // On one connection the answers keep their order.
  ASSERT_TRUE(shortWait->sendRaw(Request("/wait/200") + Request("/wait/0")));
  auto inTurn = shortWait->readResponse(2000);
  auto next = shortWait->readResponse(2000);
  ASSERT_TRUE(inTurn && next);
  EXPECT_EQ(inTurn->body, "wait200");
  EXPECT_EQ(next->body, "wait0");

  // A client that gives up while its command waits costs nobody else an answer.
  auto gone = Connect();
  ASSERT_TRUE(gone->sendRaw(Request("/wait/200")));
  sim::pumpFor(20ms);
  gone->close();
  sim::pumpFor(300ms);
  EXPECT_TRUE(poll->get("/poll").has_value());
}

}  // namespace
