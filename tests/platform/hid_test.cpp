/*
 * Follows one fake device from enumeration through open, reports both ways, unplugging and
 * release, then checks lookups that must come back empty with no backend installed. The installed
 * backend is global state, so the first test puts it back to null at its end and the second does
 * so before it starts.
 */
#include "platform/hid.h"

#include <gtest/gtest.h>

#include "sim/hid_test_backend.h"
#include "sim/test_app.h"

using namespace std::chrono_literals;

TEST(PlatformHid, TestBackendPlaysADevice) {
  sim::HidTestBackend& backend = sim::HidTestBackend::Install();
  sim::FakeHidDevice& hub = backend.addDevice(0x0694, 0x0003, "WeDo");
  backend.addDevice(0x1234, 0x0001);

  auto found = platform::Hid().Enumerate(0x0694, 0x0003);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].product, "WeDo");
  std::unique_ptr<platform::HidDevice> dev = platform::Hid().Open(found[0]);
  ASSERT_TRUE(dev);
  EXPECT_TRUE(hub.isOpen());

  std::vector<std::string> inputs;
  int removed = 0;
  dev->InputReport = [&](const std::string& r) { inputs.push_back(r); };
  dev->Removed = [&] { ++removed; };

  // The length is passed because the report ends in a zero byte, which a plain C string would
  // lose.
  EXPECT_TRUE(dev->SendReport(std::string("\x40\x7f\x00", 3)));
  ASSERT_EQ(hub.outputReports().size(), 1u);
  EXPECT_EQ(hub.outputReports()[0], std::string("\x40\x7f\x00", 3));

  hub.pushInput("report-1");
  hub.pushInput("report-2");
  ASSERT_TRUE(sim::pumpUntil([&] { return inputs.size() == 2; }, 2s));
  EXPECT_EQ(inputs[0], "report-1");

  hub.unplug();
  hub.unplug();
  ASSERT_TRUE(sim::pumpUntil([&] { return removed > 0; }, 2s));
  // Pumping on after the first notice gives a second one, from the repeated unplug, time to show
  // up.
  sim::pumpFor(20ms);
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(dev->SendReport("x"));
  EXPECT_TRUE(platform::Hid().Enumerate(0x0694, 0x0003).empty());

  dev.reset();
  EXPECT_FALSE(hub.isOpen());
  platform::SetHidBackend(nullptr);
}

TEST(PlatformHid, HidapiBackendFindsNoAbsentDeviceAndOpensNoBogusPath) {
  sim::TestApp();
  platform::SetHidBackend(nullptr);
  EXPECT_TRUE(platform::Hid().Enumerate(0xFFFE, 0xFFFE).empty());
  EXPECT_EQ(platform::Hid().Open({"/dev/veltrix-no-hidraw", 0xFFFE, 0xFFFE, ""}), nullptr);
}
