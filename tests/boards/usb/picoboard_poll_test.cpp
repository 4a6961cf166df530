// The PicoBoard's poll answer from the values its frames left behind.
#include <gtest/gtest.h>

#include "boards/usb/PicoBoard.h"
#include "bridge/ComLink.h"

namespace {

// Stands for what is already in the reply when the board is asked. The board must add its lines
// after it and leave it in place.
constexpr const char* kBridgeLine = "_success PicoBoard is connected\r\n";

// The command is the second element of the path; the first is empty. Returns the whole reply, the
// bridge's line included.
std::string Poll(const std::string& command = "poll") {
  std::string reply = kBridgeLine;
  PicoBoard::HandleScratch(reply, {"", command});
  return reply;
}

// A value no frame has set is an empty string, so its name is followed directly by the line end.
// The values are statics that the tests below set and do not put back, so within one process this
// test has to run before them.
TEST(PicoBoardPoll, BeforeAnyFrameTheNamesStandAlone) {
  EXPECT_EQ(Poll(), std::string(kBridgeLine) +
                        "resistance-A\r\nresistance-B\r\nresistance-C\r\nresistance-D\r\n"
                        "button\r\nlight\r\nsound\r\nslider\r\n"
                        "sensor/resistance-A\r\nsensor/resistance-B\r\nsensor/resistance-C\r\n"
                        "sensor/resistance-D\r\nsensor/button\r\nsensor/light\r\nsensor/sound\r\n"
                        "sensor/slider\r\n"
                        "getSensorBooleanValue/A-connected\r\ngetSensorBooleanValue/B-connected\r\n"
                        "getSensorBooleanValue/C-connected\r\ngetSensorBooleanValue/D-connected\r\n"
                        "getSensorBooleanValue/button-pressed\r\n"
                        "_problem Veltrix plugin not communicating with PicoBoard\r\n");
}

TEST(PicoBoardPoll, ValuesAndTheLinkStatus) {
  PicoBoard::sValueResistanceA = " 50";
  PicoBoard::sValueSlider = " 100";
  PicoBoard::sBooleanValueResistanceA = " true";
  PicoBoard::sBooleanValueButton = " false";
  ComLink::flgComPortLinkEstablished = true;
  // Upper case on purpose: the command is matched without regard to case.
  const std::string reply = Poll("POLL");
  // The line break in front anchors the name to the start of a line; without it "resistance-A 50"
  // would also match inside "sensor/resistance-A 50".
  EXPECT_NE(reply.find("\r\nresistance-A 50\r\n"), std::string::npos);
  EXPECT_NE(reply.find("\r\nsensor/slider 100\r\n"), std::string::npos);
  EXPECT_NE(reply.find("\r\ngetSensorBooleanValue/A-connected true\r\n"), std::string::npos);
  // One search string covers two lines, which fixes the order: the link status comes right after
  // the last value.
  EXPECT_NE(reply.find("\r\ngetSensorBooleanValue/button-pressed false\r\n_success PicoBoard Connected\r\n"),
            std::string::npos);
}

TEST(PicoBoardPoll, EachPollShowsTheValuesOfTheLastFrame) {
  PicoBoard::sValueLight = " 10";
  EXPECT_NE(Poll().find("\r\nsensor/light 10\r\n"), std::string::npos);
  PicoBoard::sValueLight = " 11";
  PicoBoard::sBooleanValueButton = " true";
  const std::string reply = Poll();
  // The short name and the sensor/ name show the same static, so both must move from 10 to 11.
  EXPECT_NE(reply.find("\r\nlight 11\r\n"), std::string::npos);
  EXPECT_NE(reply.find("\r\nsensor/light 11\r\n"), std::string::npos);
  EXPECT_NE(reply.find("\r\ngetSensorBooleanValue/button-pressed true\r\n"), std::string::npos);
}

TEST(PicoBoardPoll, OtherCommandsLeaveTheReplyAlone) {
  for (const char* command : {"reset_all", "motorOn", ""}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Poll(command), kBridgeLine);
  }
  std::string reply = "x";
  // With an empty path there is no command element to read, and the reply must stay as it was.
  PicoBoard::HandleScratch(reply, {});
  EXPECT_EQ(reply, "x");
}

}  // namespace
