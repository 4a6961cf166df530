// The lifecycle the BLE boards share, in the real program against the
// pretend dongle: a small board of the test's own takes the row of "BB8".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>

#include "bluetooth/BLE.h"
#include "bluetooth/BleBoard.h"
#include "bridge/BoardModules.h"
#include "bridge/ComLink.h"
#include "core/App.h"
#include "core/Utility.h"
#include "dongle_fixture.h"
#include "platform/timer.h"
#include "sim/ble_chooser_answer.h"
#include "sim/ble_start_failure.h"
#include "sim/program_rig.h"
#include "sim/test_app.h"
#include "ui/BLE_SelectMac_Window.h"
#include "ui/winMain.h"

#include "sim/hex.h"

namespace bletest {
namespace {

using namespace std::chrono_literals;

// Must match a row of the board list, since rig.Connect chooses the board by this text. The
// expected status and dialog texts spell "BB8" out, so they have to change with it.
constexpr const char* kBoard = "BB8";

// A board of the test's own: it accepts devices with the manufacturer data
// 98 01, switches on the sensor's notifications, shows the last value, and
// writes its output when a command asked for it.
struct TestBoard {
  // Raw bytes of the last notification; liveText shows them as hex, so the byte 2a reads "sensor
  // 2a".
  std::string sensorValue;
  std::string output;  // what the next pass writes; "" for nothing
  // Left empty, set-up goes on to switch on the notifications; any other text is returned at once
  // as the failure to show, and nothing is sent to the sensor.
  std::string setUpFailure;  // set-up's answer
  // Counted on entry to writes, so a pass that finds nothing to send counts too.
  int passes = 0;
  // Runs inside a pass, after the count and before output is looked at, so a test can act at the
  // moment a pass is under way.
  std::function<void()> duringPass;
  // Declared last so that the fields its callbacks use are built before it and destroyed after it.
  // The callbacks hold this, so a TestBoard must stay where it was built.
  ble::BleBoard board{Traits()};

  ble::BleBoardTraits Traits() {
    ble::BleBoardTraits t;
    t.addressType = sim::kPublicAddress;
    t.notFoundText = "No Sensor found";
    // Three answers are possible: nullopt means the structure says nothing about the device, ""
    // accepts the device without naming it, and any other text accepts it under that name.
    t.accepts = [](const ble::AdStructure& s) -> std::optional<std::string> {
      // Data shorter than two bytes gives a shorter substr, which compares unequal, so a truncated
      // structure is passed over without an exception.
      if (s.type == 0xFF && s.data.substr(0, 2) == std::string("\x98\x01", 2)) return "";
      return std::nullopt;
    };
    t.setUp = [this] {
      if (!setUpFailure.empty()) return setUpFailure;
      // Both outcomes are spelled as std::string because the lambda's return type is deduced and
      // has to agree with the return of setUpFailure above. An empty result means success.
      return Chrome::StartCharacteristicNotifications(SensorPeripheral::kSensorUuid) ? std::string()
                                                                                     : std::string("no sensor");
    };
    t.resetAll = [this] { output.clear(); };
    // The result tells the board whether this pass sent anything: false with an empty output, true
    // after a write.
    t.writes = [this] {
      ++passes;
      if (duringPass) duringPass();
      if (output.empty()) return false;
      Chrome::Write(Chrome::GetDescriptor(SensorPeripheral::kOutputUuid), output);
      // Emptied once written, so one command's bytes go out in one pass and the following pass
      // finds nothing to do.
      output.clear();
      return true;
    };
    t.liveText = [this] { return "sensor " + toHex(sensorValue); };
    // Both numbers are ignored because the sensor's value is the one notification this board
    // switches on. Traits() runs while board is still being built, so board is touched here only
    // when a value arrives.
    t.valueChanged = [this](int32_t, int32_t, const std::string& value) {
      sensorValue = value;
      board.GUI_Update();
    };
    return t;
  }
};

// What the board lists for a scanned device: the walk over its advertising
// data with an accepting structure that names the device (as WeDo 2.0 does).
TEST(BleBoardAdvertising, NameAndAcceptanceComeFromTheWalk) {
  ble::BleBoardTraits t;
  t.accepts = [](const ble::AdStructure& s) -> std::optional<std::string> {
    if (s.type == 0xFF && s.data.substr(0, 2) == std::string("\x98\x01", 2)) return "";
    // Stands for a board that gives its devices a fixed name: this structure accepts the device
    // and names it in one step.
    if (s.type == 0x16) return "Hub";
    return std::nullopt;
  };
  const ble::BleBoard board(t);
  // The third byte, 07, lies beyond the two that accepts compares, so the cases also show that
  // trailing manufacturer data does not matter.
  const std::string mine = sim::AdStructure(0xFF, std::string("\x98\x01\x07", 3));
  // In want, "" means not accepted and "?" accepted without a name. Of several names the last in
  // the walk wins: One then Hub gives "Hub", Hub then One gives "One". In the final case the
  // length byte 09 promises nine bytes but three follow, so ff 98 01 is not offered to accepts,
  // and "Brick" alone does not accept the device.
  const struct {
    const char* why;
    std::string data;
    const char* want;
  } kCases[] = {
      {"accepted with its name", sim::AdName("Brick") + mine, "Brick"},
      {"accepted without a name", mine, "?"},
      {"a name alone is not enough", sim::AdName("Brick"), ""},
      {"the shortened name does not count", sim::AdStructure(0x08, "Br") + mine, "?"},
      {"the later of two names", sim::AdName("One") + mine + sim::AdName("Two"), "Two"},
      {"a fixed name replaces the advertised one", sim::AdName("One") + sim::AdStructure(0x16, "x"), "Hub"},
      {"a later name replaces the fixed one", sim::AdStructure(0x16, "x") + sim::AdName("One"), "One"},
      {"the walk ends at a length of 0", hex("00") + mine, ""},
      {"the walk ends at a structure running past the data", sim::AdName("Brick") + hex("09 ff 98 01"), ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    bgapi::ScanResponse report;
    report.data = c.data;
    EXPECT_EQ(board.onDeviceAdded(report), c.want);
  }
}

// A test starts with the window open, the test board installed and one sensor in reach of the
// dongle, but with no connection. The dongle keeps its faults and its command log for the whole
// test, so tests that loop over cases clear the faults themselves.
class BleBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a dongle that could not be set
    // up is reported here and not as a string of failed connections.
    ASSERT_TRUE(dongle.ok());
    dongle.Add(sensor);
    rig.Open();
    ASSERT_TRUE(BoardModules::Install(kBoard, test.board.Module()));
  }
  // Connect as the user does, picking the first device the chooser lists.
  void ConnectToTheSensor() {
    // Has to exist before Connect: the chooser is modal and opens inside that call, which does not
    // return until someone has answered it.
    sim::ChooserAnswer answer(sim::ChooserAnswer::FirstRow);
    rig.Connect(kBoard, dongle.slavePath());
    EXPECT_EQ(answer.rowsAnswered, std::vector<std::string>{"AA:BB:CC:DD:EE:FF - Sensor"});
  }
  // Looks at the whole log since the dongle was made, so it stays true once the command has been
  // sent. Tests with several connections count from a remembered position instead.
  bool Sent(uint8_t cls, uint8_t id) const { return dongle.CountOf(cls, id) > 0; }

  sim::ProgramRig rig;
  sim::Bled112Sim dongle;
  SensorPeripheral sensor;
  TestBoard test;
};

TEST_F(BleBoardTest, ConnectsThroughTheChooserAndShowsTheLink) {
  ConnectToTheSensor();
  EXPECT_EQ(rig.StatusText(), "Connected with BB8 (AA:BB:CC:DD:EE:FF)");
  EXPECT_EQ(rig.Lamp(), "Green");
  EXPECT_TRUE(ComLink::flgComPortLinkEstablished);
  EXPECT_TRUE(winMain::instance().btnTest->isEnabled());
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_TRUE(sensor.NotificationsOn(sensor.sensor));
  EXPECT_EQ(Utility::tmr->Mode(), platform::Timer::kModeMultiple);
  EXPECT_EQ(Utility::tmr->Period(), ble::BleBoard::kPollPeriodMs);

  // Values the device notifies reach the live panel.
  sensor.Notify(sensor.sensor, hex("2a"));
  // The notification travels through the dongle's serial line and is handled by the event loop, so
  // the panel can change only while events are pumped.
  EXPECT_TRUE(sim::pumpUntil([&] { return rig.LiveText() == "sensor 2a"; }, 1s));

  // A command's output goes out with the next tick's pass.
  test.output = hex("07");
  // Merely asks for a pass; the write happens later, on a timer tick, which is why the next line
  // waits for it.
  test.board.SendSoon();
  ASSERT_TRUE(sim::pumpUntil([&] { return !sensor.writes().empty() && sensor.writes().back().data == hex("07"); }, 1s));
}

// Built without the fixture because the language has to be in the settings before the program
// opens, and the fixture's rig is made without settings text.
TEST(BleBoardInFrench, TheAddressTakesItsPlaceInTheTranslatedStatus) {
  sim::ProgramRig rig("[Settings]\nLanguage=French-Français\n");
  sim::Bled112Sim dongle;
  SensorPeripheral sensor;
  dongle.Add(sensor);
  TestBoard test;
  rig.Open();
  ASSERT_TRUE(BoardModules::Install(kBoard, test.board.Module()));
  sim::ChooserAnswer answer(sim::ChooserAnswer::FirstRow);
  rig.Connect(kBoard, dongle.slavePath());
  EXPECT_EQ(rig.StatusText(), "Connecté à BB8 (AA:BB:CC:DD:EE:FF)");
}

TEST_F(BleBoardTest, CancelInTheChooserShowsTheBoardsTextAndClosesThePort) {
  // Answering nullopt leaves the chooser open, so Cancel is pressed only after the sensor is
  // listed. The board's "not found" text is thus expected even though a device was in view.
  sim::ChooserAnswer answer([](const std::vector<std::string>& rows) -> std::optional<int> {
    if (rows.empty()) return std::nullopt;
    return sim::ChooserAnswer::kCancel;
  });
  rig.Connect(kBoard, dongle.slavePath());
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "No Sensor found");
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_FALSE(Utility::sp->IsOpen());
  EXPECT_EQ(Utility::tmr->Mode(), platform::Timer::kModeOff);
  EXPECT_TRUE(rig.ConnectShown());
  EXPECT_FALSE(Sent(6, 3)) << "no connect";
}

TEST_F(BleBoardTest, ADongleThatDoesNotScanLeavesNoChooserOpen) {
  // Refuses the start of the scan. The chooser is opened before the scan starts, so this failure
  // has to take an already open window down again.
  dongle.refuse[{6, 2}] = sim::kBgWrongState;
  rig.Connect(kBoard, dongle.slavePath());
  ASSERT_EQ(rig.dialogs.count(), 1u);
  EXPECT_EQ(rig.dialogs.last().message, "No Sensor found");
  rig.Pump(20);
  EXPECT_FALSE(BLE_SelectMac_Window::exists());
  EXPECT_FALSE(ComLink::flgComPortOpen);
}

TEST_F(BleBoardTest, ConnectWhileThePortIsOpenDoesNothing) {
  ConnectToTheSensor();
  const size_t commands = dongle.commands().size();
  // Called on the board directly, since the window hides Connect while a connection stands. An
  // unchanged command count shows that the call sent the dongle nothing.
  test.board.ComPort_Start();
  rig.Pump(50);
  EXPECT_EQ(dongle.commands().size(), commands);
}

TEST_F(BleBoardTest, AFailedStepShowsItsTextAndLeavesNoConnection) {
  // The cases follow the order of the start, so each runs through the steps before its own. A
  // refusal is an error in the dongle's immediate answer; a failed procedure is accepted first and
  // ends with an error later.
  const struct {
    const char* why;
    std::function<void()> fault;
    const char* text;
  } kCases[] = {
      {"connect refused",
       [&] {
         dongle.refuse[{6, 3}] = sim::kBgWrongState;
       },
       "Failed to connect"},
      {"characteristics",
       [&] {
         dongle.failProcedure[{4, 2}] = sim::kBgTimeout;
       },
       "failed to discover characteristics"},
      {"descriptors",
       [&] {
         dongle.failProcedure[{4, 3}] = sim::kBgTimeout;
       },
       "failed to discover descriptors"},
      {"set-up", [&] { test.setUpFailure = "Sensor set-up failed"; }, "Sensor set-up failed"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // The dongle and the board outlive a case, so the previous fault has to go or it would stop
    // the start at the earlier step again.
    dongle.refuse.clear();
    dongle.failProcedure.clear();
    test.setUpFailure.clear();
    c.fault();
    ConnectToTheSensor();
    EXPECT_TRUE(sim::StartEndedWith(rig, dongle, kBoard, c.text)) << "no disconnection message besides";
    EXPECT_EQ(Utility::tmr->Mode(), platform::Timer::kModeOff);
  }
}

TEST_F(BleBoardTest, ADeviceLostBeforeTheLinkStandsIsToldAsALostLink) {
  // The loss takes precedence over the step it interrupts: a link dropped at {4, 2} must give the
  // disconnection text with its code, not "failed to discover characteristics".
  const struct {
    const char* why;
    std::function<void()> fault;
    uint16_t reason;
  } kCases[] = {
      {"while connecting",
       [&] {
         dongle.dropLinkOn[{6, 3}] = sim::kConnectionFailedToBeEstablished;
       },
       sim::kConnectionFailedToBeEstablished},
      {"during characteristic discovery",
       [&] {
         dongle.dropLinkOn[{4, 2}] = sim::kLinkSupervisionTimeout;
       },
       sim::kLinkSupervisionTimeout},
      {"during descriptor discovery",
       [&] {
         dongle.dropLinkOn[{4, 3}] = sim::kLinkSupervisionTimeout;
       },
       sim::kLinkSupervisionTimeout},
      {"during the board's set-up",
       [&] { dongle.FaultWritesTo(sensor.CccdOf(sensor.sensor), sim::Bled112Sim::WriteFault::kDeviceGone); },
       sim::kLinkSupervisionTimeout},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    dongle.dropLinkOn.clear();
    dongle.dropLinkOnWriteTo.clear();
    c.fault();
    ConnectToTheSensor();
    EXPECT_TRUE(sim::StartEndedWith(rig, dongle, kBoard,
                                    "Communication with BB8 was disconnected \rCode: " + std::to_string(c.reason)));
    EXPECT_EQ(rig.Lamp(), "Yellow");
    EXPECT_FALSE(winMain::instance().btnTest->isEnabled());
    EXPECT_EQ(Utility::tmr->Mode(), platform::Timer::kModeOff);
  }
}

TEST_F(BleBoardTest, AnUnplugOrADisconnectDuringTheStartEndsItWithoutABox) {
  const char* const kUnplugged = "The BB8 is not communicating";
  const char* const kDisconnected = "Communication with BB8 was disconnected";
  const struct {
    const char* why;
    sim::Bled112Sim::CommandId at;
    bool unplug;  // else the user presses Disconnect
    const char* status;
  } kCases[] = {
      {"unplugged while connecting", {6, 3}, true, kUnplugged},
      {"unplugged during discovery", {4, 2}, true, kUnplugged},
      {"Disconnect while connecting", {6, 3}, false, kDisconnected},
      {"Disconnect during discovery", {4, 3}, false, kDisconnected},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    sim::Bled112Sim local;  // an unplugged dongle is gone for good
    ASSERT_TRUE(local.ok());
    local.Add(sensor);
    // The step waits: the connect is never established, the discovery never answered.
    sensor.connectable = c.at != sim::Bled112Sim::CommandId{6, 3};
    // Only the discovery cases need silence; the connect cases already wait because the sensor is
    // not connectable.
    if (c.at.first == 4) local.silentOn.insert(c.at);
    local.onCommand = [&](const sim::Bled112Sim::Command& command) {
      if (!command.Is(c.at.first, c.at.second)) return;
      if (c.unplug) return local.hangUp();
      // Delayed so that the dongle has finished with the command and the start is waiting in its
      // event loop; the button press then arrives in the middle of that wait.
      QTimer::singleShot(50, [&] { rig.Disconnect(); });
    };
    sim::ChooserAnswer answer(sim::ChooserAnswer::FirstRow);
    rig.Connect(kBoard, local.slavePath());
    // Shows that the start did reach the step under test and did not try it a second time.
    EXPECT_EQ(local.CountOf(c.at.first, c.at.second), 1);
    // The streamed text is evaluated only when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(rig.dialogs.shown.empty()) << rig.dialogs.last().message;
    EXPECT_EQ(rig.StatusText(), c.status);
    EXPECT_FALSE(ComLink::flgComPortOpen);
    EXPECT_TRUE(rig.ConnectShown());
  }
}

TEST_F(BleBoardTest, AConnectRightAfterADisconnectDuringTheStartStartsAfresh) {
  // Disconnect during discovery, then Connect again while the first start
  // still waits for its answer.
  dongle.silentOn.insert({4, 3});
  dongle.onCommand = [&](const sim::Bled112Sim::Command& command) {
    // Only the first start's discovery sets off the Disconnect. Without the count, the second
    // start's {4, 3} would be interrupted as well.
    if (!command.Is(4, 3) || dongle.CountOf(4, 3) > 1) return;
    QTimer::singleShot(50, [&] {
      rig.Disconnect();
      // Lifted between the two starts, so the second discovery is answered and that connection can
      // complete.
      dongle.silentOn.clear();
      rig.Connect(kBoard, dongle.slavePath());
    });
  };
  ConnectToTheSensor();
  EXPECT_TRUE(rig.dialogs.shown.empty()) << rig.dialogs.last().message;
  EXPECT_EQ(rig.StatusText(), "Connected with BB8 (AA:BB:CC:DD:EE:FF)");
  EXPECT_TRUE(ComLink::flgComPortLinkEstablished);
  // One connect and one discovery belong to each start, which makes two of both. A higher count
  // would mean that the first start had resumed when its wait ended.
  EXPECT_EQ(dongle.CountOf(6, 3), 2) << "the first start goes no further";
  EXPECT_EQ(dongle.CountOf(4, 3), 2);
  // Leaves time for leftovers of the abandoned start, which could otherwise take the new link down
  // unnoticed after the checks above.
  sim::pumpFor(200ms);
  EXPECT_TRUE(Chrome::IsConnected());
}

TEST_F(BleBoardTest, EndingTheLinkWhileTheConnectRunsEndsTheDonglesAttempt) {
  // The device is out of reach: the dongle keeps trying to connect until told
  // to stop, and would hold the device for nobody once it came into reach.
  sensor.connectable = false;
  // In the last case the end comes 50 ms after the connect command but the dongle answers it at
  // 200 ms, so the attempt has to be stopped although its answer is still outstanding.
  const struct {
    const char* why;
    std::function<void()> end;
    int connectAnsweredAfterMs;  // the dongle is slow to answer the connect
  } kCases[] = {
      {"Disconnect", [&] { rig.Disconnect(); }, 0},
      {"closing the window", [&] { rig.Close(); }, 0},
      {"Disconnect before the dongle answered the connect", [&] { rig.Disconnect(); }, 200},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    dongle.answerAfterMs.clear();
    if (c.connectAnsweredAfterMs > 0) dongle.answerAfterMs = {{{6, 3}, c.connectAnsweredAfterMs}};
    // The log grows across the cases; searching from here keeps an earlier case's connect from
    // being found.
    const size_t from = dongle.commands().size();
    dongle.onCommand = [&](const sim::Bled112Sim::Command& command) {
      if (command.Is(6, 3)) QTimer::singleShot(50, c.end);
    };
    ConnectToTheSensor();
    EXPECT_FALSE(dongle.connecting());
    const auto& sent = dongle.commands();
    const auto connect = std::find_if(sent.begin() + from, sent.end(), [](const auto& x) { return x.Is(6, 3); });
    // The search begins at the connect, so an end-procedure command sent earlier, such as one that
    // stops the scan, does not count. If no connect was sent, both searches give end() and the
    // check fails.
    EXPECT_NE(std::find_if(connect, sent.end(), [](const auto& x) { return x.Is(6, 4); }), sent.end())
        << "the connect procedure was not ended";
    EXPECT_TRUE(rig.dialogs.shown.empty()) << rig.dialogs.last().message;
    EXPECT_FALSE(ComLink::flgComPortOpen);
  }
}

TEST_F(BleBoardTest, TheProgramEndsWithItsSettingsWhileTheChooserIsOpen) {
  const struct {
    const char* why;
    std::function<void()> end;
  } kCases[] = {
      {"the main window's close", [] { winMain::instance().close(); }},
      {"a termination signal", [] { ::raise(SIGTERM); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // As main() runs the program: the user's Connect inside the event loop,
    // which ends with the program; then the settings are written.
    if (!winMain::exists()) {
      // The first case uses the window SetUp opened and closes it; the second finds none, so it
      // opens the program and installs the board again.
      rig.Open();
      ASSERT_TRUE(BoardModules::Install(kBoard, test.board.Module()));
    }
    // Queued so that Connect runs inside exec() below. Its waits are then nested in the main loop,
    // and exec() can return only after Connect has.
    QTimer::singleShot(0, [&] { rig.Connect(kBoard, dongle.slavePath()); });
    QTimer ending;
    QObject::connect(&ending, &QTimer::timeout, [&] {
      // Polls until a device is listed, so the end comes while the chooser really waits for the
      // user.
      if (!BLE_SelectMac_Window::exists() || BLE_SelectMac_Window::instance().lstMacAddress->count() == 0) return;
      ending.stop();
      EXPECT_TRUE(BLE_SelectMac_Window::instance().isModal());
      c.end();
    });
    ending.start(10);
    bool guard = false;
    QTimer::singleShot(5000, [&guard] {
      guard = true;
      if (BLE_SelectMac_Window::exists()) BLE_SelectMac_Window::instance().btnCancel_Action();
      QCoreApplication::quit();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(guard) << "the program did not end";
    EXPECT_FALSE(BLE_SelectMac_Window::exists());
    EXPECT_FALSE(winMain::exists());
    EXPECT_FALSE(ComLink::flgComPortOpen);
    EXPECT_TRUE(rig.dialogs.shown.empty()) << rig.dialogs.last().message;
    // Called by hand because the test stands in for main(), which does this after its event loop.
    App::Event_Close();
    // The line breaks on both sides demand a whole line, so a longer key that ends in "Board"
    // would not match.
    EXPECT_NE(rig.ReadSettingsFile().find("\nBoard=BB8\n"), std::string::npos);
  }
}

TEST_F(BleBoardTest, NoPassWritesBeforeTheSetUpHasEnded) {
  // The set-up's write is answered late; a command asks for a pass meanwhile.
  dongle.completeWritesAfterMs = {{sensor.CccdOf(sensor.sensor), 300}};
  // {4, 5} is the set-up's write. The request comes 20 ms after it, well inside the 300 ms the
  // write takes to complete, so it falls within the set-up.
  dongle.onCommand = [&](const sim::Bled112Sim::Command& command) {
    if (!command.Is(4, 5)) return;
    QTimer::singleShot(20, [&] {
      test.output = hex("07");
      test.board.SendSoon();
    });
  };
  bool passBeforeTheLink = false;
  // Accumulates with |= so that one early pass is remembered even when later passes run with the
  // link established.
  test.duringPass = [&] { passBeforeTheLink |= !ComLink::flgComPortLinkEstablished; };
  ConnectToTheSensor();
  ASSERT_TRUE(ComLink::flgComPortLinkEstablished);
  // What was asked meanwhile goes out with the first pass after connecting.
  EXPECT_TRUE(sim::pumpUntil([&] { return !sensor.writes().empty() && sensor.writes().back().data == hex("07"); }, 1s));
  EXPECT_FALSE(passBeforeTheLink);
}

TEST_F(BleBoardTest, AFailedStartShowsOneMessageHoweverLateTheDisconnectIsTold) {
  // The set-up fails, and the dongle tells the disconnect that the failed
  // start asks for only after the start's wait for it, while the user still
  // reads the failure.
  test.setUpFailure = "Sensor set-up failed";
  dongle.answerAfterMs = {{{3, 0}, 1500}};
  // Plays a user who reads the message for a second: events keep being served, so the late
  // disconnect at 1500 ms can arrive while the box is open and must not bring up a second one.
  rig.dialogs.onDialog = [](const platform::MessageDialog&) { sim::pumpFor(1s); };
  ConnectToTheSensor();
  sim::pumpFor(200ms);
  EXPECT_TRUE(sim::StartEndedWith(rig, dongle, kBoard, "Sensor set-up failed"));
}

TEST_F(BleBoardTest, ALostLinkIsReportedOnce) {
  ConnectToTheSensor();
  dongle.DropLink(sim::kLinkSupervisionTimeout);
  ASSERT_TRUE(sim::pumpUntil([&] { return rig.dialogs.count() > 0; }, 1s));
  // Goes on serving events after the first message, so a repeated report would be counted.
  rig.Pump(100);
  ASSERT_EQ(rig.dialogs.count(), 1u);
  // 520 is kLinkSupervisionTimeout in decimal. The code appears in the message only; the status
  // line checked below goes without it.
  EXPECT_EQ(rig.dialogs.last().message, "Communication with BB8 was disconnected \rCode: 520");
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_FALSE(ComLink::flgComPortLinkEstablished);
  EXPECT_EQ(rig.StatusText(), "Communication with BB8 was disconnected");
  EXPECT_TRUE(rig.ConnectShown());
}

TEST_F(BleBoardTest, DisconnectAndCloseTellNoNews) {
  ConnectToTheSensor();
  rig.Disconnect();
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_TRUE(Sent(3, 0));
  EXPECT_EQ(dongle.connected(), nullptr);
  EXPECT_FALSE(ComLink::flgComPortOpen);
  EXPECT_EQ(rig.StatusText(), "Communication with BB8 was disconnected");

  // Connecting again also shows that the Disconnect left the port and the dongle usable. This time
  // the window's close ends the link.
  ConnectToTheSensor();
  rig.Close();
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_EQ(dongle.connected(), nullptr);
}

TEST_F(BleBoardTest, ATickDuringAPassLeadsToANewPassRightAfterIt) {
  ConnectToTheSensor();
  // A tick that arrives while the pass waits for the dongle.
  int nested = 0;
  test.duringPass = [&] {
    test.duringPass = nullptr;
    const int before = test.passes;
    test.board.PollTimer_Ticked();
    // Makes a pass due at the following tick, so the only thing that can hold it back is the pass
    // already running.
    test.board.timePoll = 0;
    test.board.PollTimer_Ticked();
    nested = test.passes - before;
  };
  test.board.SendSoon();
  ASSERT_TRUE(sim::pumpUntil([&] { return test.passes >= 1; }, 1s));
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(test.board.timePoll, 1) << "the next tick starts the next pass";
  // No further SendSoon is made from here, so the second pass can come only from the ticks that
  // arrived during the first.
  const int after = test.passes;
  ASSERT_TRUE(sim::pumpUntil([&] { return test.passes > after; }, 1s));
}

TEST_F(BleBoardTest, AnUnpluggedDongleIsReportedOnce) {
  ConnectToTheSensor();
  dongle.hangUp();
  ASSERT_TRUE(sim::pumpUntil([&] { return !ComLink::flgComPortOpen; }, 1s));
  rig.Pump(100);
  // A vanished dongle has its own status text, distinct from the "was disconnected" shown when the
  // device's link is lost.
  EXPECT_EQ(rig.StatusText(), "The BB8 is not communicating");
  EXPECT_TRUE(rig.ConnectShown());
}

}  // namespace
}  // namespace bletest
