// Sensor names of the editor's menu, as device type and mode or I2C register.
#include <gtest/gtest.h>

#include "boards/mindstorms/ev3_sensor_table.h"

namespace EV3 {
namespace {

// A name that is not in the table gives the same answer as "Auto" or an empty name: type -1, mode
// 0 and no register. "ev3 touch" shows that a name in lower case is found too.
TEST(Ev3SensorTable, NamesGiveTypeModeAndRegister) {
  const struct {
    const char* name;
    int32_t type, mode;
    std::optional<int32_t> i2c;
  } kCases[] = {
      {"ev3 touch", 16, 0, std::nullopt},
      {"Auto", -1, 0, std::nullopt},
      {"", -1, 0, std::nullopt},
      {"EV3 Energy -Power Out", 99, 6, std::nullopt},
      {"NXT RGB -Green (9694)", 4, 3, std::nullopt},
      {"NXT Ultrasonic -cm (9846)", 5, 0, std::nullopt},
      {"NXT i2c", 100, 0, 0},
      {"HT Compass (MS1034)", 100, 0, 0x43},
      {"HT IRSeeker V2 -AC (NSK1042)", 100, 0, 0x49},
      {"HT Gyro (NGY1044)", 4, 1, std::nullopt},
      {"Battery Voltage", -1, 0, std::nullopt},
      {"Keypad", -1, 0, std::nullopt},
      {"a sensor nobody sells", -1, 0, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const SensorSetup s = SensorStringToType(c.name);
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.mode, c.mode);
    // Compares optionals, so register 0 of "NXT i2c" is not the same as no register at all.
    EXPECT_EQ(s.i2c, c.i2c);
  }
}

// The register read here can differ from the one in SensorSetup: the compass has 0x43 there but
// 0x42 here, with heading set, while the IRSeeker has 0x49 in both.
TEST(Ev3SensorTable, HtNamesChooseTheirRegisterRead) {
  const struct {
    const char* name;
    std::optional<int32_t> reg;
    bool heading;
  } kCases[] = {
      {"HT Accel -X (MS1040)", 0x42, false},
      {"ht color v2 -b (ms1038)", 0x45, false},
      {"HT IRSeeker V2 -AC (NSK1042)", 0x49, false},
      {"HT Compass (MS1034)", 0x42, true},
      {"HT Angle (NAA1030)", 0x42, true},
      {"NXT i2c", std::nullopt, false},
      {"NONE", std::nullopt, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto read = I2CReadFor(c.name);
    // Stops the test on a mismatch, so that past the next line both optionals hold a value and can
    // be dereferenced.
    ASSERT_EQ(read.has_value(), c.reg.has_value());
    if (!read) continue;
    EXPECT_EQ(read->registerNumber, *c.reg);
    EXPECT_EQ(read->heading, c.heading);
  }
}

}  // namespace
}  // namespace EV3
