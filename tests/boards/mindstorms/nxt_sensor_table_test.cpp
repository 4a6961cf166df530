// NXT sensor names, their port set-up and their readings.
#include "boards/mindstorms/nxt_sensor_table.h"

#include <gtest/gtest.h>

#include "sim/hex.h"

namespace {

using namespace nxt;

// Several names may share one row, as both HT Accel names give 13. An unknown or empty name gives
// 0, the row with type 0x00 and mode 0x20.
TEST(NxtSensorTable, NamesGiveTheirIndexIgnoringCase) {
  const struct {
    const char* name;
    int32_t want;
  } kCases[] = {
      {"nxt touch (9843)", 1},
      {"RCX Touch", 1},
      {"HT Accel (MS1040)", 13},
      {"HT Accel -X (MS1040)", 13},
      {"Battery Voltage", 34},
      {"HT IRSeeker V2 -DC (NSK1042)", 36},
      {"Keypad", 0},
      {"", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SensorStringToIndex(c.name), c.want);
  }
  // No name is hidden behind an earlier row.
  for (int32_t i = 0; i < kSensorCount; ++i) {
    for (const char* name : SensorRowOf(i).names) {
      // A row with fewer names than places has null in the rest.
      if (!name) continue;
      EXPECT_EQ(SensorStringToIndex(name), i) << name;
    }
  }
}

TEST(NxtSensorTable, SetUpAndReadMethod) {
  EXPECT_EQ(SensorRowOf(5).type, 0x05);
  EXPECT_EQ(SensorRowOf(5).mode, 0x80);
  EXPECT_EQ(SensorRowOf(0).type, 0x00);
  EXPECT_EQ(SensorRowOf(0).mode, 0x20);
  EXPECT_EQ(SensorRowOf(34).type, 0x00);  // battery: the port has no sensor
  EXPECT_EQ(SensorRowOf(34).method, ReadMethod::Battery);
  EXPECT_EQ(SensorRowOf(11).type, 0x0B);  // the ultrasonic sensor needs the 9 V supply
  EXPECT_EQ(SensorRowOf(9).type, 0x0A);
  EXPECT_EQ(SensorRowOf(26).reg, 0x45);
  EXPECT_EQ(SensorRowOf(35).reg, 0x49);
  EXPECT_EQ(SensorRowOf(14).method, ReadMethod::Heading);
  EXPECT_EQ(SensorRowOf(21).method, ReadMethod::Temperature);
  EXPECT_TRUE(SensorRowOf(21).fahrenheit);
  // An index outside the table gives a row that reads nothing.
  EXPECT_EQ(SensorRowOf(99).method, ReadMethod::None);
}

// Builds a full bus reply of 22 bytes: two length bytes for the 20 that follow, type, opcode,
// status, the count of valid bytes, then 16 data bytes padded with zeros.
std::string LsReadReply(const std::string& bytes) {
  std::string r = hex("14 00 02 10 00") + std::string(1, static_cast<char>(bytes.size())) + bytes;
  r.resize(22, '\0');
  return r;
}

TEST(NxtSensorTable, Readings) {
  std::string inputs = hex("10 00 02 07 00 00 01 00 01 20 00 00 00 00 ff ff 00 00");
  EXPECT_EQ(ScaledInput(inputs), -1);  // the scaled value is signed
  // Bytes 14 and 15 hold the scaled value, low byte first: 34 02 is 0x0234, or 564.
  inputs[14] = 0x34;
  inputs[15] = 0x02;
  EXPECT_EQ(ScaledInput(inputs), 564);
  EXPECT_EQ(ScaledInput(hex("03 00 02 07 c0")), std::nullopt);

  EXPECT_EQ(Temperature(LsReadReply(hex("19 00")), false), 25);
  // 25 degrees Celsius times 9/5 plus 32 is 77.
  EXPECT_EQ(Temperature(LsReadReply(hex("19 00")), true), 77);
  EXPECT_EQ(Temperature(LsReadReply(hex("00 00")), true), 32);
  EXPECT_EQ(Temperature(LsReadReply(hex("fb 00")), false), -5);  // below 0
  // The byte fb is signed, -5, which gives -9 + 32 = 23.
  EXPECT_EQ(Temperature(LsReadReply(hex("fb 00")), true), 23);
  // The first byte counts in steps of two degrees and the second adds the odd one: 0x5a is 90, so
  // 180 + 1.
  EXPECT_EQ(Heading(LsReadReply(hex("5a 01"))), 181);
  // A register byte is unsigned, so ff is 255 and not -1.
  EXPECT_EQ(I2CByte(LsReadReply(hex("ff"))), 255);
  EXPECT_EQ(I2CByte(hex("03 00 02 10 dd")), std::nullopt);
  // e8 1c is 0x1ce8, low byte first, which is 7400 mV.
  EXPECT_EQ(BatteryMillivolts(hex("05 00 02 0b 00 e8 1c")), 7400);
}

TEST(NxtSensorTable, PanelText) {
  const std::string text = PanelText({0, 1, -3, 7400}, {"None", "NXT Touch (9843)", "x", "Battery Voltage"});
  const std::string first = "Sensor1 \t0\r\n   - None\r\n\r\n";
  // Only the first block is compared here, so its place at the very start of the text is checked
  // too.
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_NE(text.find("Sensor3 \t-3\r\n   - x\r\n\r\nSensor4 \t7400\r\n   - Battery Voltage\r\n\r\n"),
            std::string::npos);
}

}  // namespace
