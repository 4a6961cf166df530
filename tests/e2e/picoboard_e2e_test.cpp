// The editor reads a PicoBoard through the whole program: main window,
// local server, board module, serial port.
#include <gtest/gtest.h>

#include "sim/program_rig.h"
#include "e2e/poll_loop.h"
#include "sim/editor_client.h"
#include "sim/picoboard_sim.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;

// The PicoBoard's port in tests, beside any copy of the program that runs here.
const int kPicoBoardPort = sim::ProgramRig::HttpPort("PicoBoard");

// Each text starts with its own space because PollAnswer joins it directly to the name: "slider"
// and " 50" give "slider 50". The second row of fields holds the true or false texts.
struct Texts {
  const char *a, *b, *c, *d, *button, *light, *sound, *slider;
  const char *aOn, *bOn, *cOn, *dOn, *pressed;
};

// Builds the exact body of a poll: opening status, the eight values, the same eight again under
// "sensor/", five true or false lines, closing status. The tests compare the whole text, so a
// change in order or line ends fails them.
std::string PollAnswer(const std::string& bridgeStatus, const Texts& t, const std::string& ownStatus) {
  const std::string values = std::string("resistance-A") + t.a + "\r\nresistance-B" + t.b + "\r\nresistance-C" + t.c +
                             "\r\nresistance-D" + t.d + "\r\nbutton" + t.button + "\r\nlight" + t.light + "\r\nsound" +
                             t.sound + "\r\nslider" + t.slider + "\r\n";
  std::string sensors;
  // Copies the value lines one by one with the prefix, so "light 69\r\n" becomes "sensor/light
  // 69\r\n". Each line ends in "\r\n", so find succeeds on every round, and adding 2 keeps the
  // line end and moves at to the next line, finally to values.size().
  for (size_t at = 0; at < values.size();) {
    const size_t end = values.find("\r\n", at) + 2;
    sensors += "sensor/" + values.substr(at, end - at);
    at = end;
  }
  return bridgeStatus + "\r\n" + values + sensors + "getSensorBooleanValue/A-connected" + t.aOn +
         "\r\ngetSensorBooleanValue/B-connected" + t.bOn + "\r\ngetSensorBooleanValue/C-connected" + t.cOn +
         "\r\ngetSensorBooleanValue/D-connected" + t.dOn + "\r\ngetSensorBooleanValue/button-pressed" + t.pressed +
         "\r\n" + ownStatus + "\r\n";
}

// While the board is connected, the opening and closing status lines differ in wording; when it is
// lost, both carry the same text. PollAnswer takes them separately for that reason.
const std::string kBridgeConnected = "_success PicoBoard is connected";
const std::string kConnected = "_success PicoBoard Connected";
const std::string kBridgeProblem = "_problem Veltrix plugin not communicating with PicoBoard";
const std::string kProblem = "_problem Veltrix plugin not communicating with PicoBoard";

// The board's example frame, as texts.
const Texts kExample{" 50",  " 100",  " 100",  " 100",  " 0",    " 69",   " 42",
                     " 100", " true", " true", " true", " true", " false"};

class PicoBoardEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(board.ok());
    // These raw readings are what kExample gives as texts. They are set before the connection is
    // made, so the first frame already carries them.
    board.readings = {4, 512, 1023, 1023, 1023, 0, 100, 200, 1023};
    rig.Open();
    rig.Connect("PicoBoard", board.slavePath());
    ASSERT_TRUE(rig.ServesChosenBoard());
  }

  sim::ProgramRig rig;
  sim::PicoBoardSim board;
};

TEST_F(PicoBoardEndToEnd, PollCarriesEveryScaledSensor) {
  e2e::PollLoop poll(kPicoBoardPort);
  EXPECT_TRUE(poll.waitForAnswer(PollAnswer(kBridgeConnected, kExample, kConnected))) << e2e::Visible(poll.latest());

  // The readings change under a running connection, so the new values must arrive with a later
  // frame without connecting again. A slider at 512 of 1023 has to show as 50.
  board.readings.slider = 512;
  board.readings.button = 1023;
  // A reading this low must show as 0 and also turn the B-connected line to false.
  board.readings.resistanceB = 9;  // nothing plugged in
  Texts changed = kExample;
  changed.slider = " 50";
  changed.button = " 1";
  changed.pressed = " true";
  changed.b = " 0";
  changed.bOn = " false";
  EXPECT_TRUE(poll.waitForAnswer(PollAnswer(kBridgeConnected, changed, kConnected))) << e2e::Visible(poll.latest());
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(PicoBoardEndToEnd, PolicyNamesTheBoardsPortAndCommandsLeaveTheAnswerEmpty) {
  sim::EditorClient commands(kPicoBoardPort);
  ASSERT_TRUE(commands.connect());
  auto policy = commands.get("/crossdomain.xml");
  ASSERT_TRUE(policy);
  EXPECT_NE(policy->body.find("to-ports=\"" + std::to_string(kPicoBoardPort) + "\""), std::string::npos);
  // The PicoBoard has no motors, yet a motor command still gets status 200 and an empty body, just
  // like a command that is meant for every board.
  for (const char* path : {"/reset_all", "/motorOn/motor%20A"}) {
    auto r = commands.get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r->body, "");
  }
}

TEST_F(PicoBoardEndToEnd, SilentBoardIsAProblemUntilConnectAgain) {
  e2e::PollLoop poll(kPicoBoardPort);
  // A good answer has to come first, because the values in it are the ones that must survive the
  // silence below.
  ASSERT_TRUE(poll.waitForAnswer(PollAnswer(kBridgeConnected, kExample, kConnected))) << e2e::Visible(poll.latest());

  board.setMode(sim::PtyDevice::Mode::Silent);
  // The values stay as the last frame left them.
  EXPECT_TRUE(poll.waitForAnswer(PollAnswer(kBridgeProblem, kExample, kProblem), 4000)) << e2e::Visible(poll.latest());
  EXPECT_EQ(rig.StatusText(), "The PicoBoard is not communicating");
  EXPECT_TRUE(rig.ConnectShown());

  // The board has to answer again before Connect is pressed. The poll loop runs on throughout, so
  // its failure count at the end covers the loss and the second connection as well.
  board.setMode(sim::PtyDevice::Mode::Answer);
  rig.Connect("PicoBoard", board.slavePath());
  // waitFor hands out each answer once, so the good answers from before the silence cannot satisfy
  // this.
  EXPECT_TRUE(poll.waitForAnswer(PollAnswer(kBridgeConnected, kExample, kConnected))) << e2e::Visible(poll.latest());
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_EQ(poll.failures(), 0);
}

}  // namespace
