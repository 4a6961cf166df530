/*
 * Checks how Utility::Init binds the main window's objects to shared pointers, fills the board
 * list, selects the saved board and reports it through two callbacks. The fixture plays the
 * window: row changes are logged in applied, the callbacks' calls in statuses and lamps. The other
 * cases cover the port list, which Init_ComPort fills from the known ports and the one remembered
 * for the board, and the add-or-select step of Init_PopupMenuAdd.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "core/App.h"
#include "core/Foreign.h"
#include "core/Utility.h"
#include "platform/serial_port.h"
#include "platform/server_socket.h"
#include "platform/timer.h"

namespace {

std::vector<std::string> Rows(const QComboBox& box) {
  std::vector<std::string> rows;
  for (int i = 0; i < box.count(); ++i) rows.push_back(box.itemText(i).toStdString());
  return rows;
}

// The main window's objects as winMain hands them over.
class CoreBoardBinding : public testing::Test {
 protected:
  void SetUp() override {
    // These settings are global and would otherwise carry over from one test to the next.
    Foreign::useLanguage = "English";
    App::useComPortList.clear();
    App::useComPort = {};
    // Connected before Init runs, so a row change signalled during the fill would show up in
    // applied as well.
    QObject::connect(&popBoard, &QComboBox::currentIndexChanged,
                     [this](int row) { applied.push_back(popBoard.itemText(row).toStdString()); });
  }
  void Init() {
    // A forced status is logged with |force at its end, so the plain texts expected below also
    // show that force was false.
    Utility::Init(&window, &cboComPort, &popBoard, &lamp, &status, &socket, &serial, &timer,
                  {[this](const std::string& s, const std::string& a, bool force) {
                     statuses.push_back(s + "|" + a + (force ? "|force" : ""));
                   },
                   [this](const std::string& colour) { lamps.push_back(colour); }});
  }

  QWidget window;
  QComboBox cboComPort, popBoard;
  QWidget lamp;
  QLineEdit status;
  platform::ServerSocket socket;
  platform::SerialPort serial;
  platform::Timer timer;
  std::vector<std::string> applied, statuses, lamps;
};

TEST_F(CoreBoardBinding, BindsFillsAndAppliesTheSavedBoardOnce) {
  App::useBoard = "EV3";
  Init();
  EXPECT_EQ(Utility::popBoard, &popBoard);
  EXPECT_EQ(Utility::popComPort, &cboComPort);
  EXPECT_EQ(Utility::ledCommsLinkStatus, &lamp);
  EXPECT_EQ(Utility::txtLedStatus, &status);
  EXPECT_EQ(Utility::sp, &serial);
  EXPECT_EQ(Utility::tmr, &timer);
  EXPECT_EQ(window.windowTitle().toStdString(), "Veltrix(Mac) - Corvantis (0)");
  EXPECT_EQ(Rows(popBoard), (std::vector<std::string>{"WeDo", "WeDo 2.0", "SBrick", "Sphero", "Ollie", "BB8", "NXT",
                                                      "NXT with MotorControl22", "EV3", "PicoBoard"}));
  EXPECT_EQ(popBoard.currentIndex(), 8);
  // A QComboBox selects row 0 by itself when an empty box gets its first item. Without signals
  // held back during the fill, WeDo would stand before EV3 here.
  EXPECT_EQ(applied, std::vector<std::string>{"EV3"}) << "the fill itself applies no board";
  EXPECT_EQ(statuses, std::vector<std::string>{"Not connected to %1|EV3"});
  EXPECT_EQ(lamps, std::vector<std::string>{"Red"});
}

TEST_F(CoreBoardBinding, SavedBoardChoice) {
  const struct {
    const char* saved;
    int row;
    const char* shown;
  } kCases[] = {
      {"", 0, "WeDo"},
      {"Tolvane Board", 0, "WeDo"},
      {"picoboard", 9, "PicoBoard"},  // the last row: already current after the fill
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.saved);
    // Init runs again on the same widgets for each case, so the logs must start empty to show one
    // entry per case.
    applied.clear();
    statuses.clear();
    App::useBoard = c.saved;
    Init();
    EXPECT_EQ(popBoard.currentIndex(), c.row);
    // QComboBox signals no change when the row is already current, as with picoboard, yet the
    // board must be applied exactly once there too. The applied name has the list's spelling, not
    // the saved one.
    EXPECT_EQ(applied, std::vector<std::string>{c.shown});
    EXPECT_EQ(statuses, std::vector<std::string>{std::string("Not connected to %1|") + c.shown});
  }
}

TEST_F(CoreBoardBinding, PortControlFromKnownListAndRememberedPort) {
  App::useBoard = "NXT";
  App::useComPortList = "a|b|a";
  // NXT is row 6 of the board list, and the remembered ports are indexed by that row.
  App::useComPort[6] = "c";
  Init();
  Utility::Init_ComPort(&cboComPort);
  // The list is split at |; the second a finds its row instead of adding one, and the remembered c
  // is added last and selected.
  EXPECT_EQ(Rows(cboComPort), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(cboComPort.currentText().toStdString(), "c");
  EXPECT_EQ(App::useComPortList, "a|b|a") << "the setting itself is not used up";

  App::useComPortList.clear();
  App::useComPort[6].clear();
  Utility::Init_ComPort(&cboComPort);
  EXPECT_EQ(cboComPort.count(), 0);
  EXPECT_EQ(cboComPort.currentIndex(), -1);
}

TEST_F(CoreBoardBinding, AddOrSelectByTrimmedText) {
  QComboBox box;
  Utility::Init_PopupMenuAdd(&box, "  COM3 ");
  Utility::Init_PopupMenuAdd(&box, "other");
  // Differs from row 0 only in letter case, so it selects that row and adds none. The blank text
  // after it neither adds a row nor moves the selection.
  Utility::Init_PopupMenuAdd(&box, "com3");
  Utility::Init_PopupMenuAdd(&box, "   ");
  EXPECT_EQ(Rows(box), (std::vector<std::string>{"COM3", "other"}));
  EXPECT_EQ(box.currentIndex(), 0);
}

}  // namespace
