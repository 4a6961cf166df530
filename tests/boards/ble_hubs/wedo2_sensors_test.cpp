/*
 * Checks how DecodeNotification turns raw hub notifications into the text fields of Sensors, and
 * what stays untouched when a value is malformed. Small builders make the attach, detach and
 * reading bytes, which go by handle into a Sensors object; its fields, its queued set-ups and
 * sometimes the returned refresh flag are then compared. Order matters: the kind a port has been
 * given (IDA, IDB) decides how its later readings are converted, so tests attach a device or set
 * the kind before sending a value. Reading texts carry a leading space, as in " 45".
 */
#include "boards/ble_hubs/wedo2_sensors.h"

#include <gtest/gtest.h>

#include <bit>

#include "boards/ble_hubs/wedo2_frames.h"
#include "sim/hex.h"

namespace {

using WeDo2::DecodeNotification;
using WeDo2::Sensors;

// Starts with readings at " 0", so a test can tell an ignored notification from one that wrote a
// value.
Sensors AfterReset() {
  Sensors s;
  s.ResetReadings();
  return s;
}

// A report that counts as an attach has twelve bytes with 1 in byte 1; the port goes in byte 0 and
// the device type in byte 3.
std::string Attach(int port, int type) {
  std::string v = hex("00 01 00 00 00 00 00 00 00 00 00 00");
  v[0] = static_cast<char>(port);
  v[3] = static_cast<char>(type);
  return v;
}

// The braces build a two-byte string from a list of characters, so the zero flag is kept as data:
// Detach(1) is 01 00.
std::string Detach(int port) { return std::string{static_cast<char>(port), 0}; }

// Sensor value notification: byte 0 unused, port, IEEE single LE.
std::string Value(int port, float x) {
  // Works on the bit pattern, not the number, and sends the low byte first: Value(1, 9) has the
  // bits 0x41100000 and becomes 00 01 00 00 10 41.
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  std::string v{0, static_cast<char>(port)};
  for (int i = 0; i < 4; ++i) v += static_cast<char>(bits >> (8 * i));
  return v;
}

// Drops the refresh flag, for tests that look only at the fields.
void Notify(Sensors& s, int32_t handle, const std::string& value) { DecodeNotification(s, handle, value); }

// Only the value 1 means pressed; 2 reads as released, just like 0. A wrong length must also
// return false, unlike the attach and value handles, which ask for a refresh even then.
TEST(WeDo2Sensors, Button) {
  const struct {
    const char* value;
    const char* button;
    const char* button1;
    bool refresh;
  } kCases[] = {
      {"01", " 1", " true", true},
      {"00", " 0", " false", true},
      {"02", " 0", " false", true},
      {"01 00", "unchanged", "unchanged", false},  // wrong length: nothing at all
      {"", "unchanged", "unchanged", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    Sensors s;
    // A text the decoder would not write itself, so an untouched field differs from one set to
    // released.
    s.button = s.button1 = "unchanged";
    EXPECT_EQ(DecodeNotification(s, WeDo2::kButtonHandle, hex(c.value)), c.refresh);
    EXPECT_EQ(s.button, c.button);
    EXPECT_EQ(s.button1, c.button1);
  }
}

// Port 1 names IDA and port 2 names IDB; ports 3 and 4 leave both at "none". Types 34 and 35 queue
// a set-up on whatever port they appear, port 3 included, with the port and type in its third and
// fourth bytes: port 1, type 34 gives 01 22. Type 20 sets voltPending instead of queueing a
// command.
TEST(WeDo2Sensors, AttachNamesTheKindAndQueuesSetUps) {
  const struct {
    int port, type;
    const char* IDA;
    const char* IDB;
    const char* setup;  // queued input-format command for the port, "" none
    bool volt;
  } kCases[] = {
      {1, 34, "tilt", "none", "01 02 01 22 01 01 00 00 00 02 01", false},
      {2, 35, "none", "distance", "01 02 02 23 00 01 00 00 00 02 01", false},
      {1, 1, "motor", "none", "", false},
      {2, 36, "none", "generic", "", false},
      {1, 21, "none", "none", "", false},
      {3, 34, "none", "none", "01 02 03 22 01 01 00 00 00 02 01", false},
      {4, 20, "none", "none", "", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("port " + std::to_string(c.port) + " type " + std::to_string(c.type));
    Sensors s;
    EXPECT_TRUE(DecodeNotification(s, WeDo2::kAttachedDevicesHandle, Attach(c.port, c.type)));
    EXPECT_EQ(s.IDA, c.IDA);
    EXPECT_EQ(s.IDB, c.IDB);
    const auto queued = s.inputFormatPending.find(static_cast<uint8_t>(c.port));
    // A port without an entry counts as "", which matches the empty set-up in the table.
    EXPECT_EQ(queued == s.inputFormatPending.end() ? "" : toHex(queued->second), c.setup);
    EXPECT_EQ(s.inputFormatPending.size(), *c.setup ? 1u : 0u);
    EXPECT_EQ(s.voltPending, c.volt);
  }
}

TEST(WeDo2Sensors, SetUpsForDifferentPortsStayQueuedTogether) {
  Sensors s;
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(2, 34));
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(3, 35));
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(1, 35));
  // Checked before the lookups below, because operator[] adds an empty entry for a port that is
  // not there; the last size check would then see more than three.
  ASSERT_EQ(s.inputFormatPending.size(), 3u);
  EXPECT_EQ(toHex(s.inputFormatPending[2]), "01 02 02 22 01 01 00 00 00 02 01");
  EXPECT_EQ(toHex(s.inputFormatPending[3]), "01 02 03 23 00 01 00 00 00 02 01");
  // A new device on a port replaces that port's set-up only.
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(2, 35));
  EXPECT_EQ(toHex(s.inputFormatPending[2]), "01 02 02 23 00 01 00 00 00 02 01");
  EXPECT_EQ(s.inputFormatPending.size(), 3u);
}

// The reports fail in turn by being one byte short, by a flag of 2, by a zero flag with a third
// byte, by an attach flag on two bytes, and by being empty.
TEST(WeDo2Sensors, MalformedAttachReportsChangeNothingButRefresh) {
  for (const char* value :
       {"01 01 00 22 00 00 00 00 00 00 00", "01 02 00 22 00 00 00 00 00 00 00 00", "01 00 00", "01 01", ""}) {
    SCOPED_TRACE(value);
    Sensors s = AfterReset();
    // A kind that neither outcome would leave: an accepted attach of type 0x22 would make it
    // "tilt", an accepted detach "none".
    s.IDA = "motor";
    EXPECT_TRUE(DecodeNotification(s, WeDo2::kAttachedDevicesHandle, hex(value)));
    EXPECT_EQ(s.IDA, "motor");
    EXPECT_TRUE(s.inputFormatPending.empty());
  }
}

// Some raw tilt numbers are translated, so 9 becomes 1, 5 becomes 2 and 7 becomes 4, while 8 comes
// through as it is. The kind is set by hand, since without "tilt" the raw number would be shown.
TEST(WeDo2Sensors, TiltCodes) {
  const struct {
    float x;
    const char* text;
  } kCases[] = {{9, " 1"}, {5, " 2"}, {7, " 4"}, {3, " 3"}, {0, " 0"}, {8, " 8"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    Sensors s = AfterReset();
    s.IDA = "tilt";
    Notify(s, WeDo2::kSensorValuesHandle, Value(1, c.x));
    EXPECT_EQ(s.sensorA, c.text);
    EXPECT_EQ(s.sValueTilt, c.text);
  }
}

TEST(WeDo2Sensors, ValuesByPortAndKind) {
  Sensors s = AfterReset();
  // Distance readings are shown times ten, so 4.5 becomes 45, both for the port and in the shared
  // distance value.
  s.IDB = "distance";
  Notify(s, WeDo2::kSensorValuesHandle, Value(2, 4.5f));
  EXPECT_EQ(s.sensorB, " 45");
  EXPECT_EQ(s.sValueDistance, " 45");

  // A motor's number goes to its port alone; the tilt and distance values keep what they had.
  s.IDA = "motor";
  Notify(s, WeDo2::kSensorValuesHandle, Value(1, 12));
  EXPECT_EQ(s.sensorA, " 12");
  EXPECT_EQ(s.sValueTilt, " 0");
  EXPECT_EQ(s.sValueDistance, " 45");

  s.IDA = "none";  // no attach report yet: the raw value, no tilt or distance
  Notify(s, WeDo2::kSensorValuesHandle, Value(1, 2.5f));
  EXPECT_EQ(s.sensorA, " 2.5");
  EXPECT_EQ(s.sValueDistance, " 45");
}

// Port 3 fills current1, rounded down rather than towards zero: 123.9 gives 123 and -0.5 gives -1.
// Port 4 fills voltage1 with a thousandth of the reading, cut to two decimals: 7456 gives 7.45, 99
// gives 0.09 and 5 gives plain 0. The other field must stay empty.
TEST(WeDo2Sensors, SupplyReadings) {
  const struct {
    int port;
    float x;
    const char* current;
    const char* voltage;
  } kCases[] = {
      {3, 123.9f, " 123", ""}, {4, 7456, "", " 7.45"}, {4, 99, "", " 0.09"}, {4, 5, "", " 0"}, {3, -0.5f, " -1", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    Sensors s;
    Notify(s, WeDo2::kSensorValuesHandle, Value(c.port, c.x));
    EXPECT_EQ(s.current1, c.current);
    EXPECT_EQ(s.voltage1, c.voltage);
  }
}

TEST(WeDo2Sensors, ValuesOfTheWrongShapeChangeNothingButRefresh) {
  // An unknown port, then five bytes and seven bytes where a reading has six.
  for (const std::string& value : {Value(5, 3), Value(1, 3).substr(0, 5), Value(1, 3) + '\0'}) {
    Sensors s = AfterReset();
    s.IDA = "tilt";
    EXPECT_TRUE(DecodeNotification(s, WeDo2::kSensorValuesHandle, value));
    EXPECT_EQ(s.sensorA, " 0");
    EXPECT_EQ(s.sValueTilt, " 0");
    EXPECT_EQ(s.current1, "");
  }
  Sensors s = AfterReset();
  // The same byte on the button handle would set button to " 1".
  EXPECT_TRUE(DecodeNotification(s, 99, hex("01")));  // unknown handle: a refresh only
  EXPECT_EQ(s.button, " 0");
}

TEST(WeDo2Sensors, DetachedDeviceReadsAsNoValue) {
  Sensors s = AfterReset();
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(1, 34));
  Notify(s, WeDo2::kSensorValuesHandle, Value(1, 9));
  ASSERT_EQ(s.sValueTilt, " 1");
  Notify(s, WeDo2::kAttachedDevicesHandle, Detach(1));
  EXPECT_EQ(s.IDA, "none");
  EXPECT_EQ(s.sensorA, " 0");
  EXPECT_EQ(s.sValueTilt, " 0");

  // With a second sensor of the kind still there, its reading stands.
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(1, 35));
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(2, 35));
  Notify(s, WeDo2::kSensorValuesHandle, Value(2, 3));
  Notify(s, WeDo2::kSensorValuesHandle, Value(1, 8));
  // The shared distance value follows the latest reading, here port 1's 8, although port 2 still
  // holds 30. Detaching port 1 must fall back to that 30, not to 0.
  ASSERT_EQ(s.sValueDistance, " 80");
  Notify(s, WeDo2::kAttachedDevicesHandle, Detach(1));
  EXPECT_EQ(s.sValueDistance, " 30");

  // Detach of another port, or with a non-zero flag, changes nothing.
  Notify(s, WeDo2::kAttachedDevicesHandle, Detach(3));
  // Two bytes for port 2, but a flag of 1 makes them no detach, and they are too short for an
  // attach.
  Notify(s, WeDo2::kAttachedDevicesHandle, hex("02 01"));
  EXPECT_EQ(s.IDB, "distance");
}

// ResetReadings clears the button but keeps what the hub reports about itself: kinds, supply text
// and queued set-ups. ForgetHub drops those too.
TEST(WeDo2Sensors, ResetKeepsKindsAndSupplyANewHubForgetsThem) {
  Sensors s = AfterReset();
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(1, 34));
  Notify(s, WeDo2::kAttachedDevicesHandle, Attach(4, 20));
  Notify(s, WeDo2::kSensorValuesHandle, Value(4, 7456));
  Notify(s, WeDo2::kButtonHandle, hex("01"));
  s.ResetReadings();
  EXPECT_EQ(s.IDA, "tilt");
  EXPECT_EQ(s.voltage1, " 7.45");
  EXPECT_EQ(s.button1, " false");
  // One entry, because the type 20 device on port 4 queued no set-up.
  EXPECT_EQ(s.inputFormatPending.size(), 1u);

  s.ForgetHub();
  EXPECT_EQ(s.IDA, "none");
  EXPECT_EQ(s.voltage1, "");
  EXPECT_TRUE(s.inputFormatPending.empty());
  EXPECT_FALSE(s.voltPending);
}

// No exponent for large numbers, no minus sign on zero, and no stray digits from the float 12.3f,
// which is not exactly 12.3.
TEST(WeDo2Sensors, NumberText) {
  EXPECT_EQ(WeDo2::NumberText(2), "2");
  EXPECT_EQ(WeDo2::NumberText(-0.0), "0");
  EXPECT_EQ(WeDo2::NumberText(123456789), "123456789");
  EXPECT_EQ(WeDo2::NumberText(12.3f), "12.3");
  EXPECT_EQ(WeDo2::NumberText(0.09), "0.09");
}

}  // namespace
