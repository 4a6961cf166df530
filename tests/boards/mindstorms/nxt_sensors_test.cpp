// NXT sensor ports set up by name and read on every tick, the raw I2C
// blocks, the poll answer, the live panel and the test window.
#include <gtest/gtest.h>

#include <functional>

#include "boards/mindstorms/NXT.h"
#include "boards/mindstorms/nxt_rig.h"
#include "boards/mindstorms/nxt_telegram.h"
#include "sim/hex.h"
#include "bridge/BoardModules.h"
#include "core/App.h"
#include "sim/test_app.h"

namespace {

using namespace std::chrono_literals;
using nxttest::NxtRig;

class NxtSensors : public ::testing::Test {
 protected:
  // The tests start with a link because the ports are read on the ticks of a linked board.
  void SetUp() override {
    ASSERT_TRUE(r.brick.ok());
    r.Connect("NXT");
    ASSERT_TRUE(r.Linked());
  }
  void SetUpPort(const char* word, const char* name) { r.Request({"", "setupSensor", word, name}); }
  // The reading arrives on a later tick, so the value is waited for; port and wanted value are
  // captured by copy.
  bool ValueBecomes(size_t port, int32_t want) {
    return sim::pumpUntil([=] { return NXT::Sensor_Value[port] == want; }, 2s);
  }
  // The parameters of the last port set-up, once the brick has it.
  std::string LastSetUp() {
    // Waits for one more set-up telegram than the calls before it. It has to follow each SetUpPort
    // in a test that uses it, since a set-up left uncounted would let the wait end early and
    // return older parameters.
    const int before = setUps_++;
    r.SeenAtLeast(nxt::kSetInputMode, before + 1);
    return toHex(r.brick.telegrams(nxt::kSetInputMode).back().params);
  }
  int setUps_ = 0;

  NxtRig r;
};

TEST_F(NxtSensors, SetUpByNameConfiguresThePort) {
  SetUpPort("sensor2", "NXT Light -Reflected (9844)");
  EXPECT_EQ(LastSetUp(), "01 05 80");
  SetUpPort("sensor2", "Keypad");
  // A name missing from the table still sets the port up, with the type and mode of row 0, and the
  // name is kept as given.
  EXPECT_EQ(LastSetUp(), "01 00 20");
  EXPECT_EQ(NXT::Sensor_Name[1], "Keypad");
  SetUpPort("sensor4", "nxt ultrasonic (9846)");
  EXPECT_EQ(LastSetUp(), "03 0b 00");  // powered from the port's 9 V
  SetUpPort("no such port", "RCX Touch");
  // An unknown port word ends up at the first port, index 0.
  EXPECT_EQ(LastSetUp(), "00 01 20");
  EXPECT_TRUE(r.brick.refused().empty());
}

TEST_F(NxtSensors, ReadingsOfEveryKind) {
  // The four ports use four ways of reading: the scaled input, the temperature bytes, a single
  // register byte and the compass heading.
  r.brick.scaled[0] = -3;  // scaled values are signed
  SetUpPort("sensor1", "NXT Sound -db (9845)");
  r.brick.attachTemperature(1, -5);
  SetUpPort("sensor2", "NXT Temp -F (9749)");
  r.brick.attachUltrasonic(2, 42);
  SetUpPort("sensor3", "NXT Ultrasonic (9846)");
  r.brick.attachCompass(3, 181);
  SetUpPort("sensor4", "HT Compass (MS1034)");
  EXPECT_TRUE(ValueBecomes(0, -3));
  // The sensor's -5 degrees Celsius are shown as 23 Fahrenheit, as the chosen name asks.
  EXPECT_TRUE(ValueBecomes(1, 23));
  EXPECT_TRUE(ValueBecomes(2, 42));
  EXPECT_TRUE(ValueBecomes(3, 181));
  // The temperature sensor's configuration went out once, with a reply.
  int configurations = 0;
  for (const auto& t : r.brick.telegrams(nxt::kLsWrite))
    if (t.type == nxt::kReplyWanted) ++configurations;
  // Only writes that want a reply are counted; the reads repeated on later ticks send theirs
  // without one.
  EXPECT_EQ(configurations, 1);

  // The battery is read through a port's name although no sensor is attached; its value goes to
  // the port and to Battery alike.
  SetUpPort("sensor4", "Battery Voltage");
  r.brick.batteryMillivolts = 7412;
  EXPECT_TRUE(ValueBecomes(3, 7412));
  EXPECT_EQ(NXT::Battery, 7412);
  EXPECT_TRUE(r.brick.refused().empty());
}

TEST_F(NxtSensors, AReadWithoutAnswerKeepsTheLastValue) {
  r.brick.attachUltrasonic(2, 42);
  SetUpPort("sensor3", "NXT Ultrasonic (9846)");
  ASSERT_TRUE(ValueBecomes(2, 42));
  r.brick.device(2)->address = 0x04;  // nothing answers at 0x02 any more
  const int before = r.brick.count(nxt::kLsWrite);
  // Three more bus writes show that reading went on against the missing device before the value is
  // checked.
  ASSERT_TRUE(r.SeenAtLeast(nxt::kLsWrite, before + 3));
  EXPECT_EQ(NXT::Sensor_Value[2], 42);
  // A sensor that does not answer is no reason to give up the link: the brick itself still does.
  EXPECT_TRUE(r.Linked());
}

TEST_F(NxtSensors, RawI2CReadAndWrite) {
  r.brick.attachUltrasonic(1, 0);
  SetUpPort("sensor2", "NXT i2c");
  // The device is made to work without the 9 V supply, so the test does not depend on this set-up
  // providing it.
  r.brick.device(1)->needs9V = false;
  // The fields are port, address, register and value: 65 is register 0x41, which receives 7.
  r.Request({"", "writeI2C", "1", "2", "65", "7"});
  ASSERT_TRUE(sim::pumpUntil([&] { return r.brick.device(1)->registers[0x41] == 7; }, 1s));
  r.Request({"", "readI2C", "1", "2", "65"});
  // The read waits for its answer, so the value is there as soon as the request returns.
  EXPECT_EQ(NXT::I2C_Value, 7);
  // Address and register are cut to a byte: 258 is address 2, 321 register 0x41.
  NXT::I2C_Value = 0;
  r.Request({"", "readI2C", "1", "258", "321"});
  // The value was set to 0 before the read, so 7 cannot be left over from the earlier one.
  EXPECT_EQ(NXT::I2C_Value, 7);
  // A port the brick does not have reaches no device: nothing goes out, and
  // a read gives 255.
  const size_t mark = r.brick.telegrams().size();
  // Keeping only the low two bits would turn 5 and -3 into port 1, where the device is, so these
  // would reach its register.
  for (const char* port : {"5", "4", "-1", "-3"}) {
    SCOPED_TRACE(port);
    r.Request({"", "writeI2C", port, "2", "65", "9"});
    NXT::I2C_Value = 0;
    r.Request({"", "readI2C", port, "2", "65"});
    EXPECT_EQ(NXT::I2C_Value, 255);
  }
  // Gives a write that was wrongly sent the time to reach the brick before the register is
  // checked.
  r.rig.Pump(100);
  EXPECT_EQ(r.brick.device(1)->registers[0x41], 7);
  for (size_t i = mark; i < r.brick.telegrams().size(); ++i) {
    const auto& t = r.brick.telegrams()[i];
    // The ticks may send bus writes of their own, so only the register, the fifth parameter, tells
    // whether a refused request went out.
    if (t.opcode != nxt::kLsWrite) continue;
    EXPECT_NE(static_cast<uint8_t>(t.params.at(4)), 0x41) << "telegram " << i;
  }
  // No device at that address: the read gives 255.
  r.Request({"", "readI2C", "1", "8", "65"});
  EXPECT_EQ(NXT::I2C_Value, 255);
  EXPECT_TRUE(r.brick.refused().empty());
}

TEST_F(NxtSensors, PollAnswerCarriesEveryValueLine) {
  r.brick.scaled[1] = 1;
  SetUpPort("sensor2", "NXT Touch (9843)");
  ASSERT_TRUE(ValueBecomes(1, 1));
  NXT::I2C_Value = 255;
  // Each port's value is given under two names, and without running jobs there is no busy line.
  EXPECT_EQ(r.Request({"", "poll"}),
            "sensor1 0\r\nsensor2 1\r\nsensor3 0\r\nsensor4 0\r\nbattery 0\r\n"
            "sensor/sensor1 0\r\nsensor/sensor2 1\r\nsensor/sensor3 0\r\nsensor/sensor4 0\r\n"
            "I2C_Value 255\r\n_success NXT Connected\r\n");
  // The busy list is put into the line as it stands, leading space included, and the request word
  // is accepted in capitals.
  App::sBusy = " 7 9";
  const std::string busy = r.Request({"", "POLL"});
  EXPECT_NE(busy.find("I2C_Value 255\r\n_busy 7 9\r\n_success NXT Connected\r\n"), std::string::npos);
  // A command other than the poll leaves the reply empty.
  EXPECT_EQ(r.Request({"", "motorOff", "motor A"}), "");
}

TEST_F(NxtSensors, LivePanelShowsEachPort) {
  r.brick.scaled[1] = 1;
  SetUpPort("sensor2", "NXT Touch (9843)");
  // The panel shows plain line feeds where the text is built with carriage returns as well.
  ASSERT_TRUE(sim::pumpUntil([&] { return r.rig.LiveText().find("Sensor2 \t1\n") != std::string::npos; }, 2s))
      << r.rig.LiveText();
  EXPECT_NE(r.rig.LiveText().find("Sensor1 \t0\n   - None\n\nSensor2 \t1\n   - NXT Touch (9843)\n"), std::string::npos);
}

TEST_F(NxtSensors, TestWindowButtons) {
  const BoardModule* board = BoardModules::Find("NXT");
  ASSERT_TRUE(board);
  const auto brickSees = [&](const std::function<bool()>& what) { return sim::pumpUntil(what, 1s); };
  board->TestButton(1);
  EXPECT_TRUE(brickSees([&] { return r.brick.motor(0).running() && r.brick.motor(0).power == 100; }));
  board->TestButton(3);
  // One button sets up several ports: the first gets type 0x01 and the third 0x0D.
  EXPECT_TRUE(brickSees([&] { return r.brick.inputMode(0).first == 0x01 && r.brick.inputMode(2).first == 0x0D; }));
  board->TestButton(4);
  // The list already holds the link check's tone, so taking its last element is valid even before
  // the new tone arrives.
  EXPECT_TRUE(brickSees([&] { return r.brick.tones().back() == std::make_pair(500, 250); }));
  board->TestClose();
  // Closing the window has to undo what its buttons did, both the running motor and the port
  // set-ups.
  EXPECT_TRUE(brickSees([&] { return !r.brick.motor(0).running() && r.brick.inputMode(2).first == 0x00; }));
  EXPECT_EQ(NXT::Sensor_Name[0], "None");
}

}  // namespace
