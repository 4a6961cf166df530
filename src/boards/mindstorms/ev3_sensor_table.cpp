/*
 * Turns a sensor name from the editor into what the EV3 brick is asked, by a linear search through
 * two constant tables. SensorStringToType yields the device type, the mode and, for I2C names, a
 * number; I2CReadFor yields the register to read and whether it holds a heading. The two lookups
 * do not consult each other, so an HT sensor read over I2C needs a row of the same name in both
 * tables. Nothing is stored between calls.
 */
#include "boards/mindstorms/ev3_sensor_table.h"

#include <array>

#include "platform/text.h"

namespace EV3 {
namespace {

struct SensorRow {
  const char* name;
  int32_t type, mode;
  int32_t i2c;  // -1: not an I2C name
};

// Has to be a value that no row uses as its number; 0 would not do, because "NXT i2c" carries it.
constexpr int32_t kNoI2C = -1;

// First equal name wins.
constexpr std::array<SensorRow, 61> kSensors{{
    {"None", -1, 0, kNoI2C},
    {"NONE", -1, 0, kNoI2C},
    {"Default", -1, 0, kNoI2C},
    {"Auto", -1, 0, kNoI2C},
    {"Automatic", -1, 0, kNoI2C},
    {"EV3 Touch", 16, 0, kNoI2C},
    {"EV3 Bump", 16, 1, kNoI2C},
    {"EV3 Ultrasonic -cm", 30, 0, kNoI2C},
    {"EV3 Ultrasonic -inch", 30, 1, kNoI2C},
    {"EV3 Light -Reflected", 29, 0, kNoI2C},
    {"EV3 Light -Ambient", 29, 1, kNoI2C},
    {"EV3 Light -Color", 29, 2, kNoI2C},
    {"EV3 Giro -Angle", 32, 0, kNoI2C},
    {"EV3 Giro -Rate", 32, 1, kNoI2C},
    {"EV3 IR -Proximity", 33, 0, kNoI2C},
    {"EV3 IR -Seeker", 33, 1, kNoI2C},
    {"EV3 IR -Remote", 33, 2, kNoI2C},
    {"EV3 Energy -Voltage In", 99, 0, kNoI2C},
    {"EV3 Energy -Voltage Out", 99, 2, kNoI2C},
    {"EV3 Energy -Current In", 99, 1, kNoI2C},
    {"EV3 Energy -Current Out", 99, 3, kNoI2C},
    {"EV3 Energy -Power In", 99, 5, kNoI2C},
    {"EV3 Energy -Power Out", 99, 6, kNoI2C},
    {"EV3 Energy -Joule", 99, 4, kNoI2C},
    {"RCX Touch", 1, 0, kNoI2C},
    {"RCX Bump", 1, 1, kNoI2C},
    {"NXT Touch (9843)", 1, 0, kNoI2C},
    {"NXT Bump (9843)", 1, 1, kNoI2C},
    {"NXT Light -Reflected (9844)", 2, 0, kNoI2C},
    {"NXT Light -Ambient (9844)", 2, 1, kNoI2C},
    {"NXT Sound -db (9845)", 3, 0, kNoI2C},
    {"NXT Sound -dba (9845)", 3, 1, kNoI2C},
    {"NXT Temp -C (9749)", 6, 0, kNoI2C},
    {"NXT Temp -F (9749)", 6, 1, kNoI2C},
    {"NXT i2c", 100, 0, 0},
    {"NXT Ultrasonic (9846)", 5, 0, kNoI2C},
    {"NXT Ultrasonic -cm (9846)", 5, 0, kNoI2C},
    {"NXT Ultrasonic -inch (9846)", 5, 1, kNoI2C},
    {"NXT RGB -Color (9694)", 4, 2, kNoI2C},
    {"NXT RGB -Red (9694)", 4, 0, kNoI2C},
    {"NXT RGB -Green (9694)", 4, 3, kNoI2C},
    {"NXT RGB -Blue (9694)", 4, 4, kNoI2C},
    {"NXT RGB -Ambient (9694)", 4, 1, kNoI2C},
    {"HT Compass (MS1034)", 100, 0, 0x43},
    {"HT Accel (MS1040)", 100, 0, 0x42},
    {"HT Accel -X (MS1040)", 100, 0, 0x42},
    {"HT Accel -Y (MS1040)", 100, 0, 0x43},
    {"HT Accel -Z (MS1040)", 100, 0, 0x44},
    {"HT Color v2 (MS1038)", 100, 0, 0x42},
    {"HT Color v2 -R (MS1038)", 100, 0, 0x43},
    {"HT Color v2 -G (MS1038)", 100, 0, 0x44},
    {"HT Color v2 -B (MS1038)", 100, 0, 0x45},
    {"HT IRReceiver -L (NIR1032)", 100, 0, 0x42},
    {"HT IRReceiver -R (NIR1032)", 100, 0, 0x43},
    {"HT PIR (NIS1070)", 100, 0, 0x43},
    {"HT Angle (NAA1030)", 100, 0, 0x43},
    {"HT Force (NFS1074)", 4, 1, kNoI2C},
    {"HT Magnetic (NMS1035)", 4, 1, kNoI2C},
    {"HT Gyro (NGY1044)", 4, 1, kNoI2C},
    {"HT IRSeeker V2 -AC (NSK1042)", 100, 0, 0x49},
    {"HT IRSeeker V2 -DC (NSK1042)", 100, 0, 0x42},
}};
// "Battery Voltage", "Keypad" and every other name read as "None".

struct RegisterRow {
  const char* name;
  int32_t registerNumber;
  bool heading;
};

// The register is kept apart from the i2c column of kSensors and can differ from it: the compass
// has 0x43 there and 0x42 here. The array size has to match the rows, because a spare slot would
// hold a null name that the search then compares.
constexpr std::array<RegisterRow, 15> kRegisters{{
    {"HT Accel (MS1040)", 0x42, false},
    {"HT Color v2 (MS1038)", 0x42, false},
    {"HT IRReceiver -L (NIR1032)", 0x42, false},
    {"HT IRSeeker V2 -DC (NSK1042)", 0x42, false},
    {"HT PIR (NIS1070)", 0x42, false},
    {"HT Accel -X (MS1040)", 0x42, false},
    {"HT Color v2 -R (MS1038)", 0x43, false},
    {"HT IRReceiver -R (NIR1032)", 0x43, false},
    {"HT Accel -Y (MS1040)", 0x43, false},
    {"HT Color v2 -G (MS1038)", 0x44, false},
    {"HT Accel -Z (MS1040)", 0x44, false},
    {"HT Color v2 -B (MS1038)", 0x45, false},
    {"HT IRSeeker V2 -AC (NSK1042)", 0x49, false},
    {"HT Compass (MS1034)", 0x42, true},
    {"HT Angle (NAA1030)", 0x42, true},
}};

}  // namespace

SensorSetup SensorStringToType(std::string_view name) {
  for (const SensorRow& row : kSensors) {
    if (!platform::TextEquals(row.name, name)) continue;
    SensorSetup s{row.type, row.mode, std::nullopt};
    // Left empty unless the row has a number, so that 0 and "not set" stay distinct: "NXT i2c"
    // gives type 100 with i2c 0, "EV3 Touch" gives type 16 with no i2c.
    if (row.i2c != kNoI2C) s.i2c = row.i2c;
    return s;
  }
  // The defaults of SensorSetup are type -1, mode 0 and no i2c, the same as the "None" row.
  // Unknown names depend on the two staying in step.
  return {};
}

std::optional<I2CRead> I2CReadFor(std::string_view name) {
  for (const RegisterRow& row : kRegisters)
    if (platform::TextEquals(row.name, name)) return I2CRead{row.registerNumber, row.heading};
  // Type 100 alone does not promise a register: "NXT i2c" has that type in kSensors but no row in
  // kRegisters, so it gets nothing.
  return std::nullopt;
}

}  // namespace EV3
