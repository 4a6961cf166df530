// The test rig itself: the editor client against a small HTTP responder on
// the platform server, and the pty device's fault modes.
#include <gtest/gtest.h>

#include <thread>

#include "platform/serial_port.h"
#include "platform/server_socket.h"
#include "sim/editor_client.h"
#include "sim/pty_device.h"
#include "sim/test_app.h"

using namespace std::chrono_literals;

namespace {

// Answers each complete request with its request line as the body.
class Responder : public platform::TCPSocket {
 protected:
  // One delivery may hold several requests, so the loop goes on until no blank line is left. An
  // incomplete head is not read and stays in the buffer for the next call. Bodies are not handled:
  // bytes after a head count as the start of the next request.
  void Event_DataAvailable() override {
    for (size_t end; (end = Lookahead().find("\r\n\r\n")) != std::string::npos;) {
      // end is where the blank line's CR LF CR LF begins; the 4 takes it out too, or it would
      // stand before the next head.
      std::string head = Read(end + 4);
      std::string line = head.substr(0, head.find("\r\n"));
      // The connection stays open, so the length is what marks the end of the body: 15 for "GET /a
      // HTTP/1.1".
      Write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(line.size()) +
            "\r\n\r\n" + line);
    }
  }
};

class HttpServer : public platform::ServerSocket {
 protected:
  platform::TCPSocket* Event_AddSocket() override { return new Responder; }
};

}  // namespace

TEST(SimEditorClient, KeepAliveGetsOneAnswerPerRequest) {
  sim::TestApp();
  HttpServer server;
  ASSERT_TRUE(server.Listen());
  sim::EditorClient editor(server.Port());
  ASSERT_TRUE(editor.connect());
  for (const char* path : {"/poll", "/reset_all", "/poll"}) {
    auto r = editor.get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r->body, std::string("GET ") + path + " HTTP/1.1");
  }
  EXPECT_EQ(server.ActiveConnections(), 1);
}

TEST(SimEditorClient, RequestSplitAcrossPacketsAndSeveralInOne) {
  sim::TestApp();
  HttpServer server;
  ASSERT_TRUE(server.Listen());
  sim::EditorClient editor(server.Port());
  ASSERT_TRUE(editor.connect());
  std::string req = editor.request("/motorOn");
  // Seven characters, "GET /mo", cut the request inside its first line. Pumping before the rest is
  // sent lets the server meet the fragment alone.
  editor.sendRaw(req.substr(0, 7));
  sim::pumpFor(20ms);
  editor.sendRaw(req.substr(7));
  auto split = editor.readResponse();
  ASSERT_TRUE(split);
  EXPECT_EQ(split->body, "GET /motorOn HTTP/1.1");

  editor.sendRaw(editor.request("/a") + editor.request("/b"));
  // Declarators are initialized from left to right, so a takes the first response and b the
  // second.
  auto a = editor.readResponse(), b = editor.readResponse();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->body, "GET /a HTTP/1.1");
  EXPECT_EQ(b->body, "GET /b HTTP/1.1");
}

TEST(SimEditorClient, BlockingClientOnAThreadWhileTheMainLoopServes) {
  sim::TestApp();
  HttpServer server;
  ASSERT_TRUE(server.Listen());
  std::optional<sim::HttpResponse> got;
  bool finished = false;
  // The port number is taken on the main thread before the new one starts, so the editor thread
  // never touches the server object. The client blocks, which is why it can't share the thread
  // whose loop has to answer it.
  std::thread editorThread([&, port = server.Port()] {
    sim::EditorClient editor(port);
    if (editor.connect()) got = editor.getBlocking("/poll");
    finished = true;
  });
  bool done = sim::pumpUntil([&] { return finished; }, 3s);
  // Joined before any ASSERT, because a failing ASSERT returns from the test and destroying a
  // joinable std::thread ends the process.
  editorThread.join();
  ASSERT_TRUE(done);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->body, "GET /poll HTTP/1.1");
}

TEST(SimPty, SilentDeviceTakesBytesAndAnswersNothing) {
  struct Answering : sim::PtyDevice {
    void onBytes(const std::string&) override { send("answer"); }
  } device;
  platform::SerialPort port;
  port.SetPortName(device.slavePath());
  ASSERT_TRUE(port.Open());
  // The override would answer, so silence here must come from the mode; received() still records
  // the bytes.
  device.setMode(sim::PtyDevice::Mode::Silent);
  port.Write("anyone?");
  ASSERT_TRUE(sim::pumpUntil([&] { return device.received() == "anyone?"; }, 2s));
  sim::pumpFor(50ms);
  EXPECT_EQ(port.ReadAll(), "");
}

TEST(SimPty, BabblingDeviceAnswersWithGarbage) {
  sim::PtyDevice device;
  platform::SerialPort port;
  port.SetPortName(device.slavePath());
  ASSERT_TRUE(port.Open());
  device.setMode(sim::PtyDevice::Mode::Babble);
  std::string got;
  port.DataAvailable = [&] { got += port.ReadAll(); };
  port.Write("?");
  EXPECT_TRUE(sim::pumpUntil([&] { return got.size() >= 24; }, 2s));
}

TEST(SimPty, BytesSentBeforeTheProgramOpensWaitInTheLine) {
  sim::PtyDevice device;
  device.send("early");
  platform::SerialPort port;
  port.SetPortName(device.slavePath());
  ASSERT_TRUE(port.Open());
  std::string got;
  port.DataAvailable = [&] { got += port.ReadAll(); };
  // Bytes that came in before the handler was set are fetched here, later ones by the handler;
  // both add to the same string.
  got += port.ReadAll();
  EXPECT_TRUE(sim::pumpUntil([&] { return got == "early"; }, 2s));
}

TEST(SimPty, SendingIntoAFullLineDropsInsteadOfHanging) {
  sim::PtyDevice device;
  // One mebibyte with no reader. Getting past this call at all is what the test checks.
  device.send(std::string(1 << 20, 'x'));  // nobody has the port open to read it
  SUCCEED();
}
