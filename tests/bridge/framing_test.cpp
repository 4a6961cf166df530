/*
 * Drives a listening SocketHandler over real connections and checks how it cuts requests out of
 * the byte stream. Bytes gather until a header block and its body are complete; the request then
 * goes to the module of the chosen board, and the answer returns on the same connection. Input
 * outside the bounds closes the connection without an answer, as does a cleared
 * Utility::flgServerRunning. The fixture installs a recording board and starts the server, so a
 * test only has to connect, send and read.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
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

// Extra headers start with CR LF and do not end with it: "\r\nContent-Length: 5" first closes the
// Accept line, and the fixed ending then closes the new one. The port in Host need not be the one
// the server really listens on.
std::string Request(const std::string& path, const std::string& extraHeaders = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:17302\r\nAccept: */*" + extraHeaders + "\r\n\r\n";
}

const std::string kPollBody = "_success PicoBoard is connected\r\nPicoBoard:|poll\r\n";

// All rows share one connection, so their order matters: a row starts with what the earlier ones
// left unread. The body "abcd" of one row, for example, is completed by the "e" that opens the
// next. The policy text is built with an explicit length of 98, because a string made from a plain
// literal would end before its 0 byte.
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
      {"no Host header is served", "GET /poll HTTP/1.1\r\nAccept: */*\r\n\r\n", {kPollBody}},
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
    // This wait shows that an incomplete request stays unanswered and that a complete one is
    // answered once.
    EXPECT_FALSE(client->readResponse(100).has_value()) << "nothing more is answered";
    // The rows after this one need the connection, so a close ends the test.
    ASSERT_FALSE(client->closedByPeer());
  }
}

// A refused connection is gone, so each case opens its own. The 70 KiB header never gets its blank
// line and the 2000000 byte body is never sent: the server has to decide from the size alone,
// without waiting for the rest.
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
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    auto client = Connect();
    ExpectClosedUnanswered(*client, c.bytes);
  }
  EXPECT_EQ(RecordingBoard::Log(), std::vector<std::string>{}) << "no board saw any of them";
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

}  // namespace
