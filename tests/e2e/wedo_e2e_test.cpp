// The editor drives a WeDo hub through the whole program: main window,
// local server, board module, HID.
#include <gtest/gtest.h>

#include "sim/hex.h"
#include "sim/program_rig.h"
#include "e2e/poll_loop.h"
#include "sim/editor_client.h"
#include "sim/test_app.h"
#include "sim/wedo_hub_sim.h"

namespace {

using namespace std::chrono_literals;
using sim::WeDoDevice::kDistance;
using sim::WeDoDevice::kMotor;
using sim::WeDoDevice::kTilt;

// The WeDo's port in tests, beside any copy of the program that runs here.
const int kWeDoPort = sim::ProgramRig::HttpPort("WeDo");

std::string PollAnswer(const std::string& distance, const std::string& tilt, const std::string& sensorA,
                       const std::string& sensorB, const char* tiltFlags, const std::string& tail) {
  std::string out = "distance" + distance + "\ntilt" + tilt + "\nsensorA" + sensorA + "\nsensorB" + sensorB + "\n";
  const char* names[] = {"any", "up", "down", "left", "right"};
  for (int i = 0; i < 5; ++i)
    out += std::string("isTilted/") + names[i] + (tiltFlags[i] == '1' ? " true\n" : " false\n");
  return out + tail;
}

const std::string kConnected = "_success Wedo Connected\n";

class WeDoEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    hub.portA = {0, kMotor};
    hub.portB = {20, kTilt};  // tipped up
    rig.Open();
    rig.Connect("WeDo");
    ASSERT_TRUE(rig.ServesChosenBoard());
    ASSERT_EQ(rig.StatusText(), "Link established with WeDo");
    ASSERT_TRUE(commands.connect());
  }

  // The answer once the first reports are decoded: only then does the
  // program know that port A has a motor.
  const std::string kIdle = PollAnswer(" 0", " 3", " 0", " \t3", "11000", kConnected);

  // Sends a command as the editor does and returns the last output report.
  std::string Command(const std::string& path) {
    auto r = commands.get(path);
    EXPECT_TRUE(r) << path;
    if (r) {
      EXPECT_EQ(r->statusLine, "HTTP/1.1 200 OK");
      EXPECT_EQ(r->body, "");
    }
    return hub.outputReports().empty() ? "" : toHex(hub.outputReports().back());
  }

  sim::ProgramRig rig;
  sim::WeDoHubSim hub{rig.hid};
  sim::EditorClient commands{kWeDoPort};
};

TEST_F(WeDoEndToEnd, PollReportsTheHubsSensors) {
  e2e::PollLoop poll(kWeDoPort);
  EXPECT_TRUE(poll.waitForAnswer(kIdle)) << e2e::Visible(poll.latest());

  hub.portB = {140, kDistance};
  EXPECT_TRUE(poll.waitForAnswer(PollAnswer(" 50", " 0", " 0", " \t50", "00000", kConnected)))
      << e2e::Visible(poll.latest());

  hub.portB = {230, kTilt};
  EXPECT_TRUE(poll.waitForAnswer(PollAnswer(" 0", " 4", " 0", " \t4", "10010", kConnected)))
      << e2e::Visible(poll.latest());
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(WeDoEndToEnd, CommandsBecomeOutputReports) {
  e2e::PollLoop poll(kWeDoPort);
  ASSERT_TRUE(poll.waitForAnswer(kIdle)) << e2e::Visible(poll.latest());
  EXPECT_EQ(Command("/motorOn/motor%20A"), "40 7f 00 00 00 00 00 00");
  EXPECT_EQ(Command("/startMotorPower/motor%20A/50"), "40 48 00 00 00 00 00 00");
  EXPECT_EQ(Command("/setMotorDirection/motor%20A/that%20way"), "40 b8 00 00 00 00 00 00");
  // Above full power the motor runs at full power, still in its direction.
  EXPECT_EQ(Command("/startMotorPower/motor%20A/150"), "40 81 00 00 00 00 00 00");
  EXPECT_EQ(Command("/setMotorDirection/motor%20A/reverse"), "40 7f 00 00 00 00 00 00");
  EXPECT_EQ(Command("/motorOff/motor%20A"), "40 00 00 00 00 00 00 00");
  // A tilt sensor is no motor: port B stays off, the report still goes out.
  const size_t before = hub.outputReports().size();
  EXPECT_EQ(Command("/motorOn/motor%20B"), "40 00 00 00 00 00 00 00");
  EXPECT_EQ(hub.outputReports().size(), before + 1);
  EXPECT_EQ(Command("/MOTORON/MOTOR%20A"), "40 7f 00 00 00 00 00 00");
  EXPECT_EQ(Command("/reset_all"), "40 00 00 00 00 00 00 00");
  EXPECT_EQ(poll.failures(), 0);
  auto policy = commands.get("/crossdomain.xml");
  ASSERT_TRUE(policy);
  EXPECT_NE(policy->body.find("to-ports=\"" + std::to_string(kWeDoPort) + "\""), std::string::npos);
}

TEST_F(WeDoEndToEnd, TimedBlockIsBusyUntilItsTimeIsUp) {
  e2e::PollLoop poll(kWeDoPort);
  ASSERT_TRUE(poll.waitForAnswer(kIdle)) << e2e::Visible(poll.latest());
  EXPECT_EQ(Command("/motorOnFor/12/motor%20A/1"), "40 7f 00 00 00 00 00 00");
  const auto start = std::chrono::steady_clock::now();
  // While A runs its port is not sampled, so sensorA reads empty.
  const std::string busy = PollAnswer(" 0", " 3", "", " \t3", "11000", "_busy 12\n" + kConnected);
  EXPECT_TRUE(poll.waitForAnswer(busy, 1000)) << e2e::Visible(poll.latest());

  EXPECT_TRUE(poll.waitFor([](const std::string& a) { return a.find("_busy") == std::string::npos; }, 3000));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_EQ(toHex(hub.outputReports().back()), "40 00 00 00 00 00 00 00");
  EXPECT_EQ(poll.failures(), 0);
}

TEST_F(WeDoEndToEnd, UnpluggedHubTurnsThePollToAProblem) {
  e2e::PollLoop poll(kWeDoPort);
  ASSERT_TRUE(poll.waitFor([](const std::string& a) { return a.find(kConnected) != std::string::npos; }));
  hub.unplug();
  const std::string problem = "_problem Veltrix plugin not communicating with Wedo\n";
  EXPECT_TRUE(poll.waitFor([&](const std::string& a) {
    return a.size() > problem.size() && a.substr(a.size() - problem.size()) == problem;
  })) << e2e::Visible(poll.latest());
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "Wedo has been removed!");
  EXPECT_EQ(rig.StatusText(), "Communication with WeDo was disconnected");
  EXPECT_TRUE(rig.ConnectShown());
}

}  // namespace
