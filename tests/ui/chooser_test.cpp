// The BLE device chooser as the BLE link drives it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "ui/BLE_SelectMac_Window.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"

namespace {

// ResultSink is static and its lambda holds this fixture's address, so TearDown has to clear it; a
// sink left behind would write into a destroyed fixture when a later chooser closes.
struct UiChooserTest : ::testing::Test {
  void SetUp() override {
    // The main window opens before any chooser is made, because the first test compares the
    // chooser's position with the main window's.
    rig.Open();
    BLE_SelectMac_Window::ResultSink = [this](const std::string& address) { result = address; };
  }
  void TearDown() override { BLE_SelectMac_Window::ResultSink = nullptr; }

  sim::ProgramRig rig;
  // Stays unset until the chooser reports, which keeps "not closed yet" (no value) apart from
  // "closed without an address" (an empty string).
  std::optional<std::string> result;
};

TEST_F(UiChooserTest, RowsArriveWhileModalAndConnectGivesTheAddress) {
  BLE_SelectMac_Window& chooser = BLE_SelectMac_Window::instance();
  EXPECT_EQ(chooser.windowTitle(), "Select");
  EXPECT_EQ(chooser.lstMacAddress->count(), 0);
  EXPECT_FALSE(chooser.btnSelect->isEnabled());
  EXPECT_EQ(chooser.pos(), winMain::instance().pos());
  chooser.Show();

  // Rows come from serial data while the modal wait runs, as during a scan.
  std::vector<int> selectedAfterEachRow;
  // Both timers are set before ShowModal, which holds the test until the chooser closes. The rows
  // come at 50 ms and the click at 150 ms, so the click finds a filled list.
  QTimer::singleShot(50, [&] {
    chooser.addItem("12:34:56:78:9A:BC - BB-8");
    selectedAfterEachRow.push_back(chooser.lstMacAddress->currentRow());
    chooser.addItem("AA:BB:CC:DD:EE:FF - ");
    selectedAfterEachRow.push_back(chooser.lstMacAddress->currentRow());
  });
  QTimer::singleShot(150, [&] { chooser.btnSelect->click(); });
  chooser.ShowModal();

  // The first row is selected as it arrives, and the second leaves that selection at row 0.
  EXPECT_EQ(selectedAfterEachRow, (std::vector<int>{0, 0}));
  EXPECT_EQ(result, "12:34:56:78:9A:BC");  // cut at the separator, not at the name's hyphen
  EXPECT_FALSE(BLE_SelectMac_Window::exists());
}

TEST_F(UiChooserTest, CancelGivesNothingAndTheNextScanStartsFresh) {
  BLE_SelectMac_Window::instance().addItem("AA:BB:CC:DD:EE:FF - SBrick");
  QTimer::singleShot(20, [] { BLE_SelectMac_Window::instance().btnCancel->click(); });
  BLE_SelectMac_Window::instance().ShowModal();
  EXPECT_EQ(result, "");
  // The cancelled chooser's SBrick row must not come back: the next instance has no rows, so its
  // Connect button is disabled again.
  BLE_SelectMac_Window& next = BLE_SelectMac_Window::instance();
  EXPECT_EQ(next.lstMacAddress->count(), 0);
  EXPECT_FALSE(next.btnSelect->isEnabled());
}

TEST_F(UiChooserTest, EscapeDoesNotCloseItAndNoSelectionGivesNothing) {
  BLE_SelectMac_Window& chooser = BLE_SelectMac_Window::instance();
  chooser.addItem("AA:BB:CC:DD:EE:FF - Ollie");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the checks below need no wait.
  QCoreApplication::sendEvent(&chooser, &escape);
  EXPECT_TRUE(BLE_SelectMac_Window::exists());
  EXPECT_FALSE(result.has_value());
  // clearSelection leaves Qt's current row in place, so the empty result shows that the address is
  // taken from the selection.
  chooser.lstMacAddress->clearSelection();
  chooser.btnSelect->click();
  EXPECT_EQ(result, "");
}

TEST_F(UiChooserTest, ReturnPressesConnectAndTheListGrowsWithTheWindow) {
  BLE_SelectMac_Window& chooser = BLE_SelectMac_Window::instance();
  chooser.resize(500, 400);
  // At 500 by 400 the list keeps 20 on both sides (500 - 2 * 20 = 460) and ends at 20 + 326 = 346,
  // which is 12 above the buttons at 358.
  EXPECT_EQ(chooser.lstMacAddress->geometry(), QRect(20, 20, 460, 326));
  EXPECT_EQ(chooser.btnSelect->pos(), QPoint(196, 358));
  EXPECT_EQ(chooser.btnCancel->pos(), QPoint(282, 358));
  chooser.addItem("AA:BB:CC:DD:EE:FF - SBrick");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&chooser, &enter);
  EXPECT_EQ(result, "AA:BB:CC:DD:EE:FF");
}

TEST(UiChooser, AddressOfRow) {
  const struct {
    const char* row;
    const char* address;
  } kRows[] = {
      {"12:34:56:78:9A:BC - SBrick", "12:34:56:78:9A:BC"},
      {"12:34:56:78:9A:BC - ", "12:34:56:78:9A:BC"},
      {"  no separator here  ", "no separator here"},
      {"", ""},
  };
  for (const auto& r : kRows) EXPECT_EQ(BLE_SelectMac_Window::AddressOfRow(r.row), r.address) << r.row;
}

}  // namespace
