// The scan through the real facade against the pretend dongle: the chooser
// fills while it is shown, and the test answers it as the user would.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "bluetooth/BLE.h"
#include "bluetooth/Chrome.h"
#include "bluetooth/ble_text.h"
#include "bridge/BoardHost.h"
#include "dongle_fixture.h"
#include "sim/test_app.h"

namespace bletest {
namespace {

using namespace std::chrono_literals;

// Plays the chooser window: records its rows, and while modal lets the test
// decide when and what to answer.
struct TestChooser {
  std::vector<std::string> rows;
  bool open = false, shownModal = false;
  std::function<std::optional<std::string>(const std::vector<std::string>&)> answer;

  TestChooser() {
    BoardHost::Operations host;
    host.ChooserOpen = [this] {
      rows.clear();
      open = true;
    };
    host.ChooserAdd = [this](const std::string& row) { rows.push_back(row); };
    host.ChooserShowModal = [this] {
      shownModal = true;
      std::optional<std::string> chosen;
      sim::pumpUntil([&] { return (chosen = answer(rows)).has_value(); }, 5s);
      open = false;
      return chosen.value_or("");
    };
    host.ChooserClose = [this] { open = false; };
    BoardHost::Install(std::move(host));
  }
  ~TestChooser() { BoardHost::Remove(); }
};

class ScanTest : public DongleTest {
 protected:
  ScanTest() : other("11:22:33:44:55:66", sim::kRandomAddress) { other.advertisements = {sim::AdName("Other")}; }
  void SetUp() override {
    DongleTest::SetUp();
    dongle.Add(other);
  }
  // The board's callback: accepts the reports whose name structure says "Sensor".
  static std::string SensorsOnly(const bgapi::ScanResponse& r) {
    return r.data.find("Sensor") != std::string::npos ? "Sensor" : "";
  }

  sim::BlePeripheral other;
  TestChooser chooser;
};

TEST_F(ScanTest, TheChooserFillsWhileShownAndGivesTheChosenAddress) {
  Chrome::AddDelegates(SensorsOnly, nullptr, nullptr);
  chooser.answer = [](const std::vector<std::string>& rows) -> std::optional<std::string> {
    if (rows.empty()) return std::nullopt;
    return rows[0].substr(0, rows[0].find(" - "));
  };
  EXPECT_EQ(Chrome::ScanForDevice(), SensorPeripheral::kMac);
  EXPECT_TRUE(chooser.shownModal);
  EXPECT_EQ(chooser.rows, std::vector<std::string>{"AA:BB:CC:DD:EE:FF - Sensor"}) << "one row, however many reports";
  EXPECT_EQ(BLE::listDeviceMacAddress, std::vector<std::string>{SensorPeripheral::kMac});

  // The scan's commands in order; the clean-up ones got "wrong state" and
  // "not connected" from an idle dongle and the scan went on.
  std::vector<std::pair<int, int>> sent;
  for (const auto& c : dongle.commands()) sent.emplace_back(c.cls, c.id);
  const std::vector<std::pair<int, int>> want = {{6, 4}, {6, 1}, {3, 0}, {6, 7}, {6, 2}, {6, 4}};
  EXPECT_EQ(sent, want);
  EXPECT_FALSE(dongle.scanning());
}

TEST_F(ScanTest, ADeviceIsOfferedUntilTheBoardAcceptsIt) {
  std::vector<std::string> offered;
  int sensorReports = 0;
  Chrome::AddDelegates(
      [&](const bgapi::ScanResponse& r) -> std::string {
        offered.push_back(ble::MacText(r.address));
        if (r.address != sensor.addressBytes()) return "";
        // Refused once, then accepted without a name, then it would have one.
        ++sensorReports;
        return sensorReports == 1 ? "" : sensorReports == 2 ? "?" : "Late name";
      },
      nullptr, nullptr);
  chooser.answer = [&](const std::vector<std::string>&) -> std::optional<std::string> {
    if (sensorReports < 2 || std::count(offered.begin(), offered.end(), "11:22:33:44:55:66") < 3) return std::nullopt;
    return "";
  };
  EXPECT_EQ(Chrome::ScanForDevice(), "") << "Cancel";
  EXPECT_EQ(chooser.rows, std::vector<std::string>{"AA:BB:CC:DD:EE:FF - "});
  EXPECT_EQ(sensorReports, 2) << "a listed device is not offered again";

  // A new scan starts with an empty list: the device is offered anew.
  chooser.answer = [&](const std::vector<std::string>& rows) -> std::optional<std::string> {
    if (rows.empty()) return std::nullopt;
    return "";
  };
  Chrome::ScanForDevice();
  EXPECT_EQ(chooser.rows, std::vector<std::string>{"AA:BB:CC:DD:EE:FF - Late name"});
}

TEST_F(ScanTest, ACrowdFillsTheListUpToItsBoundAndTheNextScanStartsAnew) {
  // 150 devices of the board's kind pass by, each reported in two rounds.
  dongle.advertiseEveryMs = 10;
  dongle.crowd = {.count = 150, .arrivePerRound = 30, .roundsInRange = 2, .advertisements = {sim::AdName("Sensor")}};
  std::map<std::string, int> offered;
  Chrome::AddDelegates(
      [&](const bgapi::ScanResponse& r) {
        ++offered[ble::MacText(r.address)];
        return SensorsOnly(r);
      },
      nullptr, nullptr);
  chooser.answer = [&](const std::vector<std::string>&) -> std::optional<std::string> {
    if (!dongle.crowdPassed()) return std::nullopt;
    return "";
  };
  EXPECT_EQ(Chrome::ScanForDevice(), "");
  EXPECT_EQ(dongle.crowdReports(), 300);
  ASSERT_EQ(chooser.rows.size(), 100u);
  EXPECT_EQ(chooser.rows.front(), "AA:BB:CC:DD:EE:FF - Sensor");
  EXPECT_EQ(chooser.rows.back(), sim::Bled112Sim::CrowdMac(98) + " - Sensor");
  EXPECT_EQ(std::set<std::string>(chooser.rows.begin(), chooser.rows.end()).size(), 100u) << "no address twice";
  EXPECT_EQ(BLE::listDeviceMacAddress.size(), 100u);
  EXPECT_EQ(offered[sim::Bled112Sim::CrowdMac(0)], 1) << "a listed device is not offered again";
  EXPECT_EQ(offered.count(sim::Bled112Sim::CrowdMac(99)), 0u) << "a full list asks the board about no one";

  // The next scan lists anew: the device listed before, and newcomers up to the bound.
  dongle.crowd.count = 300;
  Chrome::ScanForDevice();
  EXPECT_TRUE(dongle.crowdPassed());
  ASSERT_EQ(chooser.rows.size(), 100u);
  EXPECT_EQ(chooser.rows.front(), "AA:BB:CC:DD:EE:FF - Sensor");
  EXPECT_EQ(chooser.rows.back(), sim::Bled112Sim::CrowdMac(150 + 98) + " - Sensor");
}

TEST_F(ScanTest, ADongleThatDoesNotScanClosesTheChooserUnanswered) {
  Chrome::AddDelegates(SensorsOnly, nullptr, nullptr);
  chooser.answer = [](const std::vector<std::string>&) { return std::optional<std::string>("AA:BB:CC:DD:EE:FF"); };
  for (sim::Bled112Sim::CommandId refused : {sim::Bled112Sim::CommandId{6, 1}, {6, 7}, {6, 2}}) {
    SCOPED_TRACE(int(refused.second));
    dongle.refuse = {{refused, sim::kBgWrongState}};
    chooser.shownModal = false;
    EXPECT_EQ(Chrome::ScanForDevice(), "");
    EXPECT_FALSE(chooser.shownModal);
    EXPECT_FALSE(chooser.open);
  }
}

TEST_F(ScanTest, WithoutACallbackNoDeviceIsListed) {
  Chrome::AddDelegates(nullptr, nullptr, nullptr);
  int polls = 0;
  chooser.answer = [&](const std::vector<std::string>&) -> std::optional<std::string> {
    if (++polls < 20) return std::nullopt;
    return "";
  };
  EXPECT_EQ(Chrome::ScanForDevice(), "");
  EXPECT_TRUE(chooser.rows.empty());
}

}  // namespace
}  // namespace bletest
