// Connect, discovery, lookups, notifications and writes through the real
// facade and serial port against the pretend dongle.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "bluetooth/BLE.h"
#include "bluetooth/Chrome.h"
#include "sim/hex.h"
#include "dongle_fixture.h"
#include "platform/event_loop.h"
#include "sim/test_app.h"

namespace bletest {
namespace {

using namespace std::chrono_literals;

// Command class shared by discovery and writes. Within it, id 5 is the acknowledged write of
// WriteDescriptorValue and id 6 the unacknowledged one of Chrome::Write.
constexpr uint8_t kAttClient = 4;
// Ten minutes, far beyond the wait of a write, so a completion delayed by this much does not
// arrive during the test.
constexpr int kAfterTheTestMs = 600000;

struct Value {
  int32_t connection, handle;
  std::string bytes;
  bool operator==(const Value&) const = default;
};

TEST_F(DongleTest, DiscoveryFillsBothTablesAndTheLookupsReadThem) {
  ConnectAndDiscover();
  EXPECT_TRUE(Chrome::IsConnected());
  // The characteristics table holds value handles, while the descriptors table holds each
  // attribute found, declarations included. Handle 7 sits after value 6, which is how a lookup
  // gets from the sensor's UUID to its 2902.
  const std::map<uint16_t, std::string> wantCharacteristics = {
      {3, "2A00"}, {6, SensorPeripheral::kSensorUuid}, {9, SensorPeripheral::kOutputUuid}};
  EXPECT_EQ(BLE::listCharacteristics, wantCharacteristics);
  const std::map<uint16_t, std::string> wantDescriptors = {
      {1, "2800"}, {2, "2803"}, {3, "2A00"},
      {4, "2800"}, {5, "2803"}, {6, SensorPeripheral::kSensorUuid},
      {7, "2902"}, {8, "2803"}, {9, SensorPeripheral::kOutputUuid}};
  EXPECT_EQ(BLE::listDescriptors, wantDescriptors);

  EXPECT_EQ(Chrome::GetDescriptor("2a00"), 3) << "letter case is ignored";
  EXPECT_EQ(Chrome::GetDescriptor("2902"), 7);
  EXPECT_EQ(Chrome::GetDescriptor("2A01"), -1);
  EXPECT_EQ(Chrome::GetHandleFromCharacteristicUuid("00001524-1212-efde-1523-785feabcd123", "2902"), 7);
  EXPECT_EQ(Chrome::GetHandleFromCharacteristicUuid(SensorPeripheral::kSensorUuid, ""), 6);
  EXPECT_EQ(Chrome::GetHandleFromCharacteristicUuid(SensorPeripheral::kOutputUuid, "2902"), -1)
      << "the table ends before a descriptor";
  EXPECT_EQ(Chrome::GetHandleFromCharacteristicUuid("2A00", "2902"), -1) << "the next service begins first";
}

TEST_F(DongleTest, LookupStopsAtTheNextCharacteristic) {
  // Tables as discovery leaves them for a characteristic without a
  // configuration descriptor of its own, followed by one with.
  BLE::listDescriptors = {{1, "2800"}, {2, "2803"}, {3, "FFE1"}, {4, "2803"}, {5, "2902"}};
  BLE::listCharacteristics = {{3, "FFE1"}};
  EXPECT_EQ(Chrome::GetHandleFromCharacteristicUuid("FFE1", "2902"), -1);
  BLE::listCharacteristics = {{0, "FFE1"}};
  EXPECT_EQ(Chrome::GetHandleFromCharacteristicUuid("FFE1", ""), -1) << "value handle 0 is no characteristic";
}

TEST_F(DongleTest, FramesCutInPiecesOrJoinedGiveTheSameTables) {
  const struct {
    const char* why;
    std::vector<size_t> pieces;
    bool join;
  } kCases[] = {{"one byte at a time", {1}, false}, {"odd cuts", {3, 7, 2}, false}, {"joined", {}, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    dongle.pieces = c.pieces;
    dongle.joinFrames = c.join;
    ConnectAndDiscover();
    EXPECT_EQ(BLE::listCharacteristics.size(), 3u);
    EXPECT_EQ(BLE::listDescriptors.size(), 9u);
    // Ends the link so that the next case connects and discovers anew with its own way of cutting
    // the frames.
    Chrome::Disconnect();
  }
}

TEST_F(DongleTest, GarbageBetweenFramesIsPassedOver) {
  // Sent before the first command, so the junk lies ahead of the connect's response and has to be
  // skipped to find where that frame starts.
  dongle.SendRaw(hex("12 34 ff"));
  ConnectAndDiscover();
  EXPECT_EQ(BLE::listDescriptors.size(), 9u);
}

TEST_F(DongleTest, NotificationsReachTheCallbackWithTheirOwnCopy) {
  std::vector<Value> seen;
  Chrome::AddDelegates(nullptr, nullptr, [&](int32_t connection, int32_t handle, const std::string& value) {
    seen.push_back({connection, handle, value});
    // A callback may pump the loop while more values arrive.
    if (seen.size() == 1) sim::pumpFor(30ms);
  });
  ConnectAndDiscover();
  ASSERT_TRUE(Chrome::StartCharacteristicNotifications(SensorPeripheral::kSensorUuid));
  EXPECT_TRUE(sensor.NotificationsOn(sensor.sensor));
  // Handle 7 is the sensor's 2902, and 01 00 is the value 1 with the low byte first, which
  // switches notifications on.
  EXPECT_EQ(sensor.Value(7), hex("01 00"));

  dongle.joinFrames = true;
  ASSERT_TRUE(sensor.Notify(sensor.sensor, hex("01 02")));
  sim::pumpFor(5ms);
  ASSERT_TRUE(sensor.Notify(sensor.sensor, hex("03")));
  ASSERT_TRUE(sensor.Notify(sensor.sensor, hex("04 05 06")));
  ASSERT_TRUE(sim::pumpUntil([&] { return seen.size() == 3; }, 1s));
  // The values have 2, 1 and 3 bytes, so one that was overwritten or given another's length during
  // the nested pumping would show up here, as would a changed order.
  const std::vector<Value> want = {{0, 6, hex("01 02")}, {0, 6, hex("03")}, {0, 6, hex("04 05 06")}};
  EXPECT_EQ(seen, want);
}

TEST_F(DongleTest, NotificationsOfACharacteristicNotFoundAreNotSwitchedOn) {
  ConnectAndDiscover();
  // The output exists but has no 2902, and FFE1 is not in the tables at all. Both lookups give -1,
  // whose low 16 bits would be attribute 0xFFFF if it were sent.
  const size_t before = dongle.commands().size();
  EXPECT_FALSE(Chrome::StartCharacteristicNotifications(SensorPeripheral::kOutputUuid));
  EXPECT_FALSE(Chrome::StartCharacteristicNotifications("FFE1"));
  EXPECT_EQ(dongle.commands().size(), before) << "nothing is written to attribute 0xFFFF";
}

TEST_F(DongleTest, WritesReachThePeripheral) {
  ConnectAndDiscover();
  const int32_t output = Chrome::GetDescriptor(SensorPeripheral::kOutputUuid);
  EXPECT_TRUE(Chrome::Write(output, hex("aa 01")));
  EXPECT_TRUE(Chrome::WriteDescriptorValue(output, hex("bb 02")));
  ASSERT_EQ(sensor.writes().size(), 2u);
  EXPECT_EQ(sensor.writes()[0].data, hex("aa 01"));
  EXPECT_FALSE(sensor.writes()[0].withResponse);
  EXPECT_EQ(sensor.writes()[1].data, hex("bb 02"));
  EXPECT_TRUE(sensor.writes()[1].withResponse);
  EXPECT_FALSE(Chrome::Write(-1, hex("cc"))) << "an attribute not discovered";
  EXPECT_FALSE(Chrome::WriteDescriptorValue(-1, hex("cc")));
  EXPECT_EQ(sensor.writes().size(), 2u);
}

TEST_F(DongleTest, RefusedOrFailedWritesAreFailures) {
  ConnectAndDiscover();
  const int32_t output = Chrome::GetDescriptor(SensorPeripheral::kOutputUuid);
  // A refused command fails in its response. In the later failProcedure case the command is taken
  // and fails in its completion, and StartCharacteristicNotifications meets the same error because
  // it uses the acknowledged write too.
  dongle.refuse[{kAttClient, 6}] = sim::kBgWrongState;
  EXPECT_FALSE(Chrome::Write(output, hex("01")));
  dongle.refuse[{kAttClient, 5}] = sim::kBgWrongState;
  EXPECT_FALSE(Chrome::WriteDescriptorValue(output, hex("01")));
  dongle.refuse.clear();
  dongle.failProcedure[{kAttClient, 5}] = sim::kAttWriteNotPermitted;
  EXPECT_FALSE(Chrome::WriteDescriptorValue(output, hex("01")));
  EXPECT_FALSE(Chrome::StartCharacteristicNotifications(SensorPeripheral::kSensorUuid));
}

TEST_F(DongleTest, AWaitEndsOnlyOnTheAnswerToItsOwnCommand) {
  ConnectAndDiscover();
  const int32_t output = Chrome::GetDescriptor(SensorPeripheral::kOutputUuid);
  dongle.silentOn.insert({kAttClient, 6});
  // A response to another command arrives while the write waits.
  QTimer::singleShot(20, [&] { dongle.SendRaw(hex("00 02 06 01 00 00")); });
  const int64_t start = platform::Milliseconds();
  EXPECT_FALSE(Chrome::Write(output, hex("01")));
  // Had the foreign response been taken, the wait would have ended after about 20 ms. The 50 ms
  // are slack for timing.
  EXPECT_GE(platform::Milliseconds() - start, BLE::kWriteBudgetMs - 50);
  // The next wait has its own budget and its answer.
  dongle.silentOn.clear();
  EXPECT_TRUE(Chrome::Write(output, hex("02")));
}

TEST_F(DongleTest, AWriteTakesOnlyItsOwnCompletion) {
  ConnectAndDiscover();
  const int32_t output = Chrome::GetDescriptor(SensorPeripheral::kOutputUuid);
  const uint16_t sensorConfiguration = sensor.CccdOf(sensor.sensor);
  const auto sendSoon = [&](const std::string& bytes) {
    // The inner lambda copies bytes, because the caller's string is gone when the timer fires 50
    // ms later.
    QTimer::singleShot(50, [&, bytes] { dongle.SendRaw(bytes); });
  };
  const struct {
    const char* why;
    std::function<void()> before;
  } kCases[] = {
      {"the late completion of an earlier write",
       [&] {
         // The completion of this first write comes 200 ms after its budget has run out, and so
         // falls into the wait of the output's write that follows.
         dongle.completeWritesAfterMs[sensorConfiguration] = BLE::kWriteBudgetMs + 200;
         EXPECT_FALSE(Chrome::StartCharacteristicNotifications(SensorPeripheral::kSensorUuid));
       }},
      {"a completion naming another attribute", [&] { sendSoon(hex("80 05 04 01 00 00 00 07 00")); }},
      {"a completion on another connection", [&] { sendSoon(hex("80 05 04 01 01 00 00 09 00")); }},
      {"a completion before the dongle took the write",
       [&] {
         dongle.silentOn.insert({kAttClient, 5});
         sendSoon(hex("80 05 04 01 00 00 00 09 00") + hex("00 03 04 05 00 00 00"));
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    dongle.silentOn.clear();
    // The output's own completion comes only after the test.
    dongle.completeWritesAfterMs = {{sensor.output, kAfterTheTestMs}};
    // Runs after the settings are reset, since the cases add their own entries to them. The last
    // case needs the dongle silent on 4/5, so that its completion arrives ahead of its response.
    c.before();
    EXPECT_FALSE(Chrome::WriteDescriptorValue(output, hex("01")));
  }
}

TEST_F(DongleTest, EncodedHandlesCarryTheConnection) {
  dongle.nextConnection = 1;
  ConnectAndDiscover();
  EXPECT_EQ(BLE::CurrentConnection, 1);
  const int32_t output = Chrome::GetDescriptor(SensorPeripheral::kOutputUuid);
  // The connection is in the upper 16 bits and the attribute in the lower: 1 << 16 | 9 is 65545.
  // On connection 0 the encoded handle equals the plain one, which is why other tests compare with
  // 3, 6 or 7.
  EXPECT_EQ(output, 1 << 16 | 9);
  EXPECT_TRUE(Chrome::WriteDescriptorValue(output, hex("01")));
  ASSERT_FALSE(dongle.commands().empty());
  // The write splits the handle again: connection 01, attribute 9 as 09 00, a length of 01 and the
  // one data byte.
  EXPECT_EQ(toHex(dongle.commands().back().payload), "01 09 00 01 01");
}

TEST_F(DongleTest, ConnectToNoDeviceTimesOutAndCancelsTheAttempt) {
  sensor.connectable = false;
  const int64_t start = platform::Milliseconds();
  EXPECT_FALSE(Chrome::Connect(SensorPeripheral::kMac, sim::kPublicAddress));
  EXPECT_GE(platform::Milliseconds() - start, BLE::kConnectBudgetMs - 50);
  EXPECT_FALSE(Chrome::IsConnected());
  ASSERT_FALSE(dongle.commands().empty());
  EXPECT_TRUE(dongle.commands().back().Is(6, 4)) << "end procedure";
}

TEST_F(DongleTest, ARefusedConnectFailsAtOnce) {
  dongle.refuse[{6, 3}] = sim::kBgWrongState;
  const int64_t start = platform::Milliseconds();
  EXPECT_FALSE(Chrome::Connect(SensorPeripheral::kMac, sim::kPublicAddress));
  EXPECT_LT(platform::Milliseconds() - start, 1000);
  EXPECT_FALSE(Chrome::Connect("not a mac", sim::kPublicAddress));
}

TEST_F(DongleTest, ALostLinkReachesTheBoard) {
  std::vector<std::pair<int32_t, int32_t>> lost;
  Chrome::AddDelegates(
      nullptr, [&](int32_t connection, int32_t reason) { lost.emplace_back(connection, reason); }, nullptr);
  ConnectAndDiscover();
  dongle.DropLink(sim::kLinkSupervisionTimeout);
  ASSERT_TRUE(sim::pumpUntil([&] { return !lost.empty(); }, 1s));
  EXPECT_FALSE(Chrome::IsConnected());
  EXPECT_EQ(lost, (std::vector<std::pair<int32_t, int32_t>>{{0, sim::kLinkSupervisionTimeout}}));
}

TEST_F(DongleTest, DisconnectWithoutALinkReturnsAtOnce) {
  const int64_t start = platform::Milliseconds();
  // The disconnect command goes out even without a link, but there is no disconnect event to wait
  // for. The bound checks that the call does not wait for one.
  Chrome::Disconnect();
  EXPECT_LT(platform::Milliseconds() - start, 500);
  ASSERT_TRUE(sim::pumpUntil([&] { return dongle.commands().size() == 1; }, 1s));
  EXPECT_TRUE(dongle.commands()[0].Is(3, 0));
}

TEST_F(DongleTest, AnUnpluggedDongleEndsTheWait) {
  ASSERT_TRUE(Chrome::Connect(SensorPeripheral::kMac, sim::kPublicAddress));
  // Set after the connect, so that the port hangs up on the next write, which is the discovery's
  // command. The wait has to end on the lost port.
  dongle.setMode(sim::PtyDevice::Mode::HangUpOnWrite);
  const int64_t start = platform::Milliseconds();
  EXPECT_FALSE(Chrome::DiscoverCharacteristics());
  EXPECT_LT(platform::Milliseconds() - start, 2000);
}

}  // namespace
}  // namespace bletest
