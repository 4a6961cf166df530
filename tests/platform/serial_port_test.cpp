/*
 * Runs the serial port against pseudo-terminals to check transfer, flushing, hang-ups, refused
 * opens and baud indexes. Several tests share a fixture that pairs an echoing device with a
 * configured but still closed port, and records received bytes and lost-link reports. Tests pump
 * the event loop until a condition holds, or for a fixed time to show that nothing more arrives.
 * Where the loop must not have fetched data yet, they sleep instead.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "platform/event_loop.h"
#include "sim/denied_device.h"
#include "sim/pty_device.h"
#include "sim/test_app.h"

using namespace std::chrono_literals;

namespace {

class EchoDevice : public sim::PtyDevice {
 protected:
  void onBytes(const std::string& bytes) override { send(bytes); }
};

// The device is built before the port and destroyed after it, so the slave path exists when the
// constructor asks for it. The callbacks capture this, so an instance must stay where it was built
// and not be copied.
struct OpenPort {
  EchoDevice device;
  platform::SerialPort port;
  std::string got;
  int lost = 0;
  std::string why;
  OpenPort() {
    port.SetPortName(device.slavePath());
    port.setBaud(12);  // 38400
    port.setDTR(true);  // a pty has no modem lines; this must not fail the open
    port.DataAvailable = [this] { got += port.ReadAll(); };
    port.LinkLost = [this](const std::string& w) {
      ++lost;
      why = w;
    };
  }
};

}  // namespace

TEST(PlatformSerialPort, OpensAPtyByPathAndMovesBytesBothWays) {
  OpenPort p;
  ASSERT_TRUE(p.device.ok());
  ASSERT_TRUE(p.port.Open());
  EXPECT_EQ(p.port.Baud(), 38400);
  EXPECT_EQ(p.port.PortName(), p.device.slavePath());
  // Six bytes with an explicit length, because the second one is zero. CR and LF are included
  // since a terminal line in cooked mode would translate them.
  std::string binary("\x01\x00\xff\x80\r\n", 6);
  p.port.Write(binary);
  p.port.Flush();
  ASSERT_TRUE(sim::pumpUntil([&] { return p.got.size() >= binary.size(); }, 2s));
  EXPECT_EQ(p.got, binary);
  EXPECT_EQ(p.device.received(), binary);
}

TEST(PlatformSerialPort, WritesLargerThanTheLineHoldsArriveWholeAndInOrder) {
  sim::PtyDevice device;
  platform::SerialPort port;
  port.SetPortName(device.slavePath());
  ASSERT_TRUE(port.Open());
  // Far more than a pty takes at once: the first write is partly queued, and
  // the second must wait behind what is left of it.
  std::string first(300 * 1024, '\0'), second(1000, 'z');
  // The cycle of 23 letters does not line up with power-of-two block sizes, so a lost or swapped
  // block shows in the comparison. Both writes together make 307200 + 1000 = 308200 bytes.
  for (size_t i = 0; i < first.size(); ++i) first[i] = char('a' + i % 23);
  port.Write(first);
  port.Write(second);
  const std::string all = first + second;
  ASSERT_TRUE(sim::pumpUntil([&] { return device.received().size() >= all.size(); }, 5s))
      << device.received().size() << " of " << all.size() << " bytes arrived";
  EXPECT_TRUE(port.IsOpen()) << "a full line is no failed device";
  EXPECT_TRUE(device.received() == all);
}

TEST(PlatformSerialPort, ReadAllRightAfterOpenTakesWhatTheDeviceAlreadySent) {
  OpenPort p;
  // Without the handler, only the ReadAll below can take the bytes.
  p.port.DataAvailable = nullptr;
  ASSERT_TRUE(p.port.Open());
  p.device.send("stale");
  std::this_thread::sleep_for(50ms);  // no loop turn: Qt has fetched nothing yet
  EXPECT_EQ(p.port.ReadAll(), "stale");
}

TEST(PlatformSerialPort, FlushDiscardsWhatWasReceived) {
  OpenPort p;
  ASSERT_TRUE(p.port.Open());
  p.device.send("junk");
  // Time for the bytes to reach the port's end while the loop stands still, so Flush meets data
  // that no handler has seen. The pumping afterwards would bring up anything it left behind.
  std::this_thread::sleep_for(50ms);
  p.port.Flush();
  sim::pumpFor(100ms);
  EXPECT_EQ(p.got, "");
  p.port.Write("x");  // the port still works both ways after a flush
  ASSERT_TRUE(sim::pumpUntil([&] { return p.got == "x"; }, 2s));
}

TEST(PlatformSerialPort, HangUpClosesThePortAndReportsOnce) {
  // Seen by the loop after a write went out, or by the next write itself.
  for (const bool gonePastWrite : {true, false}) {
    SCOPED_TRACE(gonePastWrite ? "the device hangs up after a write" : "a write to a device already gone");
    OpenPort p;
    ASSERT_TRUE(p.port.Open());
    if (gonePastWrite) {
      p.device.setMode(sim::PtyDevice::Mode::HangUpOnWrite);
      p.port.Write("request");
    } else {
      p.device.hangUp();
      p.port.Write("request");
      EXPECT_EQ(p.lost, 1) << "the failed write itself tells";
    }
    ASSERT_TRUE(sim::pumpUntil([&] { return p.lost > 0; }, 2s));
    // The device stays gone; the repeated errors must not reach the owner.
    sim::pumpFor(200ms);
    EXPECT_EQ(p.lost, 1);
    EXPECT_FALSE(p.port.IsOpen());
    EXPECT_FALSE(p.why.empty());
    p.port.Write("more");  // writing to a closed port is harmless
    EXPECT_EQ(p.lost, 1);
  }
}

TEST(PlatformSerialPort, CloseByTheOwnerIsNoLostLink) {
  OpenPort p;
  ASSERT_TRUE(p.port.Open());
  // Closing comes before the hang-up: the port has let go of the device by then, so its going away
  // must not be reported.
  p.port.Close();
  p.device.hangUp();
  sim::pumpFor(50ms);
  EXPECT_EQ(p.lost, 0);
  EXPECT_FALSE(p.port.IsOpen());
}

TEST(PlatformSerialPort, MissingDeviceFailsToOpen) {
  sim::TestApp();
  platform::SerialPort port;
  port.SetPortName("/dev/veltrix-no-such-port");
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.ReadAll(), "");
  EXPECT_FALSE(port.OpenDenied()) << "a port that is not there is not a refused one";
}

TEST(PlatformSerialPort, DeviceThisUserMayNotOpenIsToldApart) {
  sim::TestApp();
  sim::DeniedPty device;
  platform::SerialPort port;
  port.SetPortName(device.slavePath());
  {
    sim::AsUser user;
    ASSERT_TRUE(user.ok());
    EXPECT_FALSE(port.Open());
  }
  // Asked after the AsUser block has ended, so the outcome of the refused open must still be known
  // here. Mode 0600 then gives the owner read and write access, and the next open clears the mark.
  EXPECT_TRUE(port.OpenDenied());
  ::chmod(device.slavePath().c_str(), 0600);
  EXPECT_TRUE(port.Open());
  EXPECT_FALSE(port.OpenDenied()) << "each open is judged anew";
}

TEST(PlatformSerialPort, BaudIndexesFollowTheTableAndOthersAreIgnored) {
  sim::TestApp();
  platform::SerialPort port;
  const struct {
    int index;
    int baud;
  } kCases[] = {{0, 300}, {8, 9600}, {12, 38400}, {14, 115200}, {15, 230400}};
  for (const auto& c : kCases) {
    port.setBaud(c.index);
    EXPECT_EQ(port.Baud(), c.baud) << c.index;
  }
  // The loop ended with index 15, so 230400 must survive both out-of-range indexes.
  port.setBaud(16);
  port.setBaud(-1);
  EXPECT_EQ(port.Baud(), 230400);
}
