// The opened main window: its controls, where they stand, and how it looks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include "core/LinkLabel.h"
#include <QPixmap>
#include <QPushButton>

#include "core/AutoSizePushButton.h"
#include "platform/timer.h"
#include "bridge/BoardModules.h"
#include "sim/program_rig.h"
#include "ui/window_picture.h"
#include "ui/winMain.h"

namespace {

// Gives a control's place in window coordinates. pos() counts from the parent: Connect, expected
// at (29, 360) in a group at (18, 295), would read (11, 65). mapTo needs the window to be an
// ancestor of the control.
QPoint InWindow(winMain& w, QWidget* control) { return control->mapTo(&w, QPoint(0, 0)); }

TEST(UiLayout, ControlsStandAtTheirDesignPlacesWithTheirNames) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  EXPECT_EQ(w.size(), QSize(741, 440));
  // Equal limits mean that the user cannot resize the window.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());

  // Widths of the auto-sizing controls follow their texts; 0 means "not checked".
  // The combo box and Disconnect show their places after opening.
  const struct {
    // The object name given to findChild, so renaming a control in the window breaks its row here.
    // Several rows share a place, such as Connect with Disconnect and cboComPort with popComPort,
    // because the window shows one of the pair at a time.
    const char* name;
    int left, top, width, height;
  } kPlaces[] = {
      {"grpConnectedMode", 18, 295, 443, 110},
      {"btnDisconnect", 29, 360, 0, 30},
      {"btnConnect", 29, 360, 0, 30},
      {"ledCommsLinkStatus", 37, 328, 13, 13},
      {"txtLedStatus", 71, 324, 370, 22},
      {"btnTest", 348, 360, 85, 30},
      {"grpTarget", 18, 14, 443, 261},
      {"cboComPort", 29, 102, 307, 28},
      {"lblComPort", 29, 80, 0, 20},
      {"popBoard", 29, 40, 307, 28},
      {"btnHelp", 348, 36, 85, 30},
      {"popComPort", 29, 102, 307, 28},
      {"lnkRefresh", 29, 133, 0, 20},
      {"popTemplateFiles", 29, 200, 307, 28},
      {"lblTemplate", 29, 177, 0, 20},
      {"btnOpenTemplateFile", 348, 235, 85, 30},
      {"lnkOpenDeviceManager", 29, 152, 0, 20},
      {"lnkBLED112", 231, 80, 0, 20},
      {"lnkBLEDReset", 348, 105, 0, 20},
      {"btnSaveTemplateFile", 348, 195, 85, 30},
      {"txtDebug", 473, 22, 258, 376},
      {"lblVersion", 483, 402, 248, 18},
      {"imgLanguages", 18, 410, 18, 18},
      {"popupLanguages", 18, 410, 80, 18},
  };
  for (const auto& p : kPlaces) {
    SCOPED_TRACE(p.name);
    // Searches all descendants, so a control is found whether it sits in the window itself or
    // inside a group.
    auto* control = w.findChild<QWidget*>(p.name);
    // Stops the test at a missing control, since the checks below would go through a null pointer.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(InWindow(w, control), QPoint(p.left, p.top));
    EXPECT_EQ(control->height(), p.height);
    if (p.width) {
      EXPECT_EQ(control->width(), p.width);
    }
  }
  // Looked up as plain QObjects, as these need not be widgets. findChild sees descendants only, so
  // each must have the window among its parents as well as carry its name.
  for (const char* name : {"ComPort", "PollTimer", "tmrCoast", "Socket"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(w.findChild<QObject*>(name), nullptr);
  }
  // The group contents sit inside their groups.
  EXPECT_EQ(w.btnConnect->parentWidget(), w.grpConnectedMode);
  EXPECT_EQ(w.popBoard->parentWidget(), w.grpTarget);
}

// isHidden tells whether a control itself was hidden, whatever the state of its parents, so these
// checks do not depend on the window being on screen.
TEST(UiLayout, OpenedWindowShowsTheDisconnectedState) {
  sim::ProgramRig rig("[Target]\nBoard=PicoBoard\n");
  winMain& w = rig.Open();
  EXPECT_FALSE(w.btnConnect->isHidden());
  EXPECT_TRUE(w.btnDisconnect->isHidden());
  EXPECT_EQ(w.btnConnect->text().toStdString(), "Connect");
  EXPECT_FALSE(w.cboComPort->isHidden());
  EXPECT_TRUE(w.popComPort->isHidden());
  EXPECT_FALSE(w.btnTest->isEnabled());
  EXPECT_TRUE(w.lnkBLED112->isHidden());
  EXPECT_TRUE(w.lnkBLEDReset->isHidden());
  EXPECT_TRUE(w.popupLanguages->isHidden());
  EXPECT_EQ(w.lnkOpenDeviceManager->Text(), "Scan for hardware");
  EXPECT_EQ(w.lblVersion->text().toStdString(), "Veltrix Version 1.0.0");
  EXPECT_EQ(rig.Lamp(), "Red");
  // Translation gave both buttons of the "Connected" group one width.
  EXPECT_EQ(w.btnConnect->width(), w.btnDisconnect->width());
  EXPECT_EQ(w.PollTimer->Mode(), platform::Timer::kModeOff);
}

TEST(UiLayout, CoastTimerRunsOnceAfterCreationAndStops) {
  sim::ProgramRig rig;
  // Counted through a reference from the module installed below.
  int coastEnds = 0;
  BoardModule counting;
  counting.EndCoasting = [&] { ++coastEnds; };
  // Installed before the window opens, so the module is already there when the coast timer first
  // runs.
  BoardModules::Install("Tolvane Board", counting);
  winMain& w = rig.Open();
  // The timer is a repeating one, so running just once depends on its being switched off after the
  // first run.
  EXPECT_EQ(w.tmrCoast->Mode(), platform::Timer::kModeMultiple);
  // Waits well past the first run, so that a second one would have time to show up in the count.
  sim::ProgramRig::Pump(2500);
  EXPECT_EQ(coastEnds, 1);
  EXPECT_EQ(w.tmrCoast->Mode(), platform::Timer::kModeOff);
}

// A serial board, so that the port box and its links show too.
TEST(UiLayout, PictureOfTheWindowShowsItsControls) {
  // The board comes from the settings, so the window opens on it and no choice has to be made
  // before the picture.
  sim::ProgramRig rig("[Target]\nBoard=PicoBoard\n");
  winMain& w = rig.Open();
  QDir().mkpath(VELTRIX_ARTIFACTS_DIR);
  // grab() renders the widget itself and not a copy of the screen, so other windows cannot get
  // into the picture.
  const QImage picture = w.grab().toImage();
  // A failed check in here does not end the test, so the picture is still saved and can be looked
  // at.
  uitest::ExpectDisconnectedWindowDrawn(picture);
  // Kept for a look by eye.
  EXPECT_TRUE(picture.save(QString(VELTRIX_ARTIFACTS_DIR) + "/main_window_english.png"));
}

}  // namespace
