/*
 * Checks how a WeDo hub's input report turns into device names, sensor values and the panel's
 * text, without a hub. The helpers are tested first, one value at a time, and then whole reports
 * go through DecodeInputReport together with the output state of both ports. In the hex strings,
 * counting from 0, byte 1 is the voltage, bytes 2 and 3 are the raw value and device ID of port A,
 * and bytes 4 and 5 are the same for port B.
 */
#include "boards/usb/wedo_input_report.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using WeDo::DecodeInputReport;
using WeDo::PortState;

// The default state is an output that is not running, so the port's bytes in the report are read
// as a sensor. A running port is given as on flag, device ID and power.
const PortState kSampled{};

TEST(WeDoInputReport, DeviceNamesAtTheEdgesOfEveryBand) {
  const struct {
    int32_t id;
    const char* name;
  } kCases[] = {
      {0, "None"},     {9, "None"},     {10, "Bend"},   {27, "Bend"},      {28, "Tilt"},      {47, "Tilt"},
      {48, "Future"},  {68, "Custom"},  {88, "Touch"},  {97, "Touch"},     {98, "Servo"},     {109, "Servo"},
      {110, "Sound"},  {132, "Temp."},  {153, "Light"}, {170, "Distance"}, {190, "Distance"}, {191, "Lights"},
      {211, "Lights"}, {212, "Future"}, {225, "None"},  {234, "Motor"},    {246, "Motor"},    {247, "None"},
      {255, "None"},   {-1, "None"},    {256, "None"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    // The name comes with a leading tab because it goes into the panel as the next column.
    EXPECT_EQ(WeDo::GetID(c.id), std::string("\t") + c.name);
  }
}

TEST(WeDoInputReport, TiltClassesAtTheirEdges) {
  const int32_t raws[] = {48, 49, 99, 100, 153, 154, 204, 205};
  // Raw values run through the classes out of numeric order: 48 gives 3, 49 to 99 give 2, 100 to
  // 153 give 0, 154 to 204 give 1, and 205 gives 4.
  const int32_t want[] = {3, 2, 2, 0, 0, 1, 1, 4};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(raws[i]);
    EXPECT_EQ(WeDo::TiltClass(raws[i]), want[i]);
  }
}

// Distance is the raw value's place between 70 and 210 in percent, held to 0 and 100 outside: 140
// gives 70 / 140, which is 50, and 141 gives 50.7, which rounds to 51. Tilt and distance also fill
// their slots, with a space in place of the tab.
TEST(WeDoInputReport, ScaledValuesByDevice) {
  const struct {
    const char* why;
    int32_t id, raw;
    const char* scaled;
    const char* tilt;
    const char* distance;
  } kCases[] = {
      {"distance halfway", 180, 140, "\t50", "", " 50"},
      {"distance nearest", 180, 70, "\t0", "", " 0"},
      {"distance below its range", 180, 10, "\t0", "", " 0"},
      {"distance farthest", 180, 210, "\t100", "", " 100"},
      {"distance beyond its range", 180, 255, "\t100", "", " 100"},
      {"distance rounds half up", 180, 141, "\t51", "", " 51"},
      {"tilt level", 38, 120, "\t0", " 0", ""},
      {"tilt up", 38, 20, "\t3", " 3", ""},
      {"touch pressed", 90, 5, "\t1", "", ""},
      {"touch released", 90, 10, "\t0", "", ""},
      {"custom sensor shows its raw value", 70, 123, "\t123", "", ""},
      {"light brick has no value", 200, 77, "", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // New for each case, so that a slot filled by an earlier one cannot pass for this one's
    // result.
    WeDo::SensorSlots found;
    EXPECT_EQ(WeDo::ScaleSensor(c.id, c.raw, found), c.scaled);
    EXPECT_EQ(found.sValueTilt, c.tilt);
    EXPECT_EQ(found.sValueDistance, c.distance);
  }
}

// One step is 0.049 V: 153 * 0.049 is 7.497. Zeros at the end are dropped, so 20 gives 0.98 and
// not 0.980.
TEST(WeDoInputReport, VoltageKeepsItsFraction) {
  EXPECT_EQ(WeDo::ScaleVoltage(153), "\t7.497V");
  EXPECT_EQ(WeDo::ScaleVoltage(20), "\t0.98V");
  EXPECT_EQ(WeDo::ScaleVoltage(0), "\t0V");
  EXPECT_EQ(WeDo::ScaleVoltage(255), "\t12.495V");
}

TEST(WeDoInputReport, TiltOnPortAWithNothingOnB) {
  auto d = DecodeInputReport(hex("00 99 78 26 00 00 00 00"), kSampled, kSampled);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->IDA, 38);
  // A space followed by the tabbed text of ScaleSensor; the empty port B below has a plain " 0"
  // without the tab.
  EXPECT_EQ(d->sensorA, " \t0");
  EXPECT_EQ(d->found.sValueTilt, " 0");
  EXPECT_EQ(d->IDB, 0);
  EXPECT_EQ(d->sensorB, " 0");
  EXPECT_EQ(d->found.sValueDistance, " 0");
}

TEST(WeDoInputReport, PortAWinsWhenBothCarryTheSameSensor) {
  // A reads 0x14, which is 20 and class 3; B reads 0xe0, which is 224 and class 4. B's own text
  // still shows 4, but the shared tilt value keeps A's 3.
  auto tilts = DecodeInputReport(hex("00 99 14 26 e0 26"), kSampled, kSampled);
  ASSERT_TRUE(tilts);
  EXPECT_EQ(tilts->found.sValueTilt, " 3");
  EXPECT_EQ(tilts->sensorB, " \t4");

  auto distances = DecodeInputReport(hex("00 99 8c b4 d2 b4"), kSampled, kSampled);
  ASSERT_TRUE(distances);
  EXPECT_EQ(distances->found.sValueDistance, " 50");
  EXPECT_EQ(distances->sensorB, " \t100");
}

TEST(WeDoInputReport, RunningOutputIsNotSampled) {
  // A runs (its old ID 240 stays); B has a tilt sensor that still counts.
  const PortState running{true, 240, 75};
  auto d = DecodeInputReport(hex("00 99 78 26 14 26"), running, kSampled);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->IDA, 240);
  // The report's bytes for A describe a tilt sensor, but they are passed over while A runs, so the
  // tilt of 3 found below comes from B.
  EXPECT_EQ(d->sensorA, "");
  EXPECT_EQ(d->found.sValueTilt, " 3");
  EXPECT_NE(d->panel.find("ADC_A\tOutput Power 75\r\n"), std::string::npos);
}

TEST(WeDoInputReport, PanelTable) {
  // The report gives ID 0 for B, yet the panel keeps the known motor and shows its power where the
  // raw value would stand.
  const PortState runningB{true, 240, 100};
  auto d = DecodeInputReport(hex("00 99 78 26 00 00 00 00"), kSampled, runningB);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->panel,
            " ADC\tRaw\tInfo\r\n"
            "\r\n"
            " ID_A\t38\tTilt\r\n"
            "ADC_A\t120\t0\r\n"
            "\r\n"
            " ID_B\t240\tMotor\r\n"
            "ADC_B\tOutput Power 100\r\n"
            "\r\n"
            "Volt\t153\t7.497V\r\n");
}

TEST(WeDoInputReport, ReportTooShortForBothPortsGivesNothing) {
  EXPECT_FALSE(DecodeInputReport(hex("00 99 78 26 00"), kSampled, kSampled));
  EXPECT_FALSE(DecodeInputReport("", kSampled, kSampled));
  // Six bytes are the least that hold port B's device ID, at index 5; the last two bytes of a full
  // report are not needed.
  EXPECT_TRUE(DecodeInputReport(hex("00 99 78 26 00 00"), kSampled, kSampled));
}

}  // namespace
