// The language globe, its list, and translating the window live.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>

#include "bridge/SocketHandler.h"
#include "core/App.h"
#include "core/AutoSizeLabel.h"
#include "core/AutoSizePushButton.h"
#include "core/Foreign.h"
#include "core/LinkLabel.h"
#include "ui/Canvas.h"
#include "ui/LanguageList.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"
#include "ui/window_picture.h"

namespace {

// findText gives -1 for a text that is not in the list; addItem then appends it, so its row is
// count - 1. Qt reports a change only when the index differs, so choosing the current row would
// translate nothing.
void Choose(winMain& w, const std::string& language) {
  int row = w.popupLanguages->findText(QString::fromStdString(language));
  if (row < 0) {
    // The accented pseudo-language needs no file and translates every text,
    // so it shows what a switch reaches; it is never a row of its own.
    w.popupLanguages->addItem(QString::fromStdString(language));
    row = w.popupLanguages->count() - 1;
  }
  w.popupLanguages->setCurrentIndex(row);
}

TEST(UiLanguage, SwitchTranslatesTheWindowAndBack) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  rig.ChooseBoard("PicoBoard");
  // Opens the list first, so that finding it hidden after the switch shows that the switch hid it.
  w.imgLanguages_MouseDown(1, 1);
  ASSERT_FALSE(w.popupLanguages->isHidden());

  Choose(w, "Foreign");
  EXPECT_EQ(App::useLanguage, "Foreign");
  EXPECT_TRUE(w.popupLanguages->isHidden());
  EXPECT_NE(w.btnConnect->text().toStdString(), "Connect");
  EXPECT_EQ(w.lnkOpenDeviceManager->Text(), Foreign::Foreign("USB setup"));
  // Checked against the plain English too: if Foreign() handed its text back unchanged, the
  // comparison above would pass with nothing translated.
  EXPECT_NE(w.lnkOpenDeviceManager->Text(), "USB setup");
  // The port label names the chosen board's port, translated.
  EXPECT_EQ(w.lblComPort->Text(), Foreign::Foreign("USB Serial Port"));
  EXPECT_EQ(rig.StatusText(), Foreign::Foreign("Not connected to %1", {"PicoBoard"}));
  EXPECT_EQ(w.lblVersion->text().toStdString(), Foreign::Foreign("Veltrix Version %1", {"1.0.0"}));
  // The title is translated in two steps: the inner name first, then the whole line that holds it
  // and the port number.
  EXPECT_EQ(w.windowTitle().toStdString(),
            Foreign::Foreign("Veltrix(Mac) - " + Foreign::Foreign("Corvantis") + " (" +
                             std::to_string(sim::ProgramRig::HttpPort("PicoBoard")) + ")"));

  // Switching back must restore the English texts themselves, which shows that they are not
  // derived from the translated ones on display.
  Choose(w, "English");
  EXPECT_EQ(w.btnConnect->text().toStdString(), "Connect");
  EXPECT_EQ(w.grpTarget->title().toStdString(), "Target");
  EXPECT_EQ(rig.StatusText(), "Not connected to PicoBoard");
}

TEST(UiLanguage, ChoosingTheLanguageInForceOnlyHidesTheList) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  // A marker that a translation of the window would overwrite, so its survival shows that none
  // took place.
  w.lnkOpenDeviceManager->SetText("untouched");
  w.imgLanguages_MouseDown(1, 1);
  // Differs from the "English" row only in case, so the handler has to ignore case to see that the
  // language is already in force. It is called directly because the list's index does not change.
  App::useLanguage = "ENGLISH";
  w.popupLanguages_Change();
  EXPECT_TRUE(w.popupLanguages->isHidden());
  EXPECT_EQ(w.lnkOpenDeviceManager->Text(), "untouched");
}

TEST(UiLanguage, GlobeShowsTheListUpToTheTemplateListsRightEdge) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  EXPECT_FALSE(w.imgLanguages_MouseDown(3, 3));
  EXPECT_FALSE(w.popupLanguages->isHidden());
  // The list starts where the globe ends: left edge 18 plus width 18.
  EXPECT_EQ(w.popupLanguages->x(), 18 + 18);
  // The right edge is that of the template list, 29 + 307 = 336, so with its left edge at 36 the
  // language list is 300 wide.
  EXPECT_EQ(w.popupLanguages->x() + w.popupLanguages->width(), 29 + 307);
  EXPECT_EQ(w.imgLanguages->cursor().shape(), Qt::ArrowCursor);
  // The same handler opens and closes the list. The cursor follows: an arrow while the list is
  // open, a pointing hand once it is hidden.
  w.imgLanguages_MouseDown(3, 3);
  EXPECT_TRUE(w.popupLanguages->isHidden());
  EXPECT_EQ(w.imgLanguages->cursor().shape(), Qt::PointingHandCursor);
}

TEST(UiLanguage, PointerOnAnotherControlHidesTheListButNotOnHelp) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  QWidget* hiders[] = {w.btnConnect, w.popBoard, w.txtDebug, w.lblVersion, w.grpTarget, w.lnkRefresh};
  for (QWidget* control : hiders) {
    SCOPED_TRACE(control->objectName().toStdString());
    // This call toggles the list, so each round depends on the one before having hidden it;
    // otherwise it would close the list here instead of opening it.
    w.imgLanguages_MouseDown(1, 1);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(control, &enter);
    EXPECT_TRUE(w.popupLanguages->isHidden());
  }
  w.imgLanguages_MouseDown(1, 1);
  QEvent enter(QEvent::Enter);
  // The help button is the exception: the pointer entering it leaves the list open.
  QCoreApplication::sendEvent(w.btnHelp, &enter);
  EXPECT_FALSE(w.popupLanguages->isHidden());
}

// No row matches the saved name, so row 0 is selected and its text also replaces the saved name as
// the language in use.
TEST(UiLanguage, SavedLanguageWithoutFileFallsBackToTheFirstRow) {
  sim::ProgramRig rig("[Settings]\nLanguage=Klingon\n");
  winMain& w = rig.Open();
  EXPECT_EQ(w.popupLanguages->currentIndex(), 0);
  EXPECT_EQ(App::useLanguage, w.popupLanguages->itemText(0).toStdString());
}

TEST(UiLanguage, ListRowsComeFromTheLanguageFiles) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("veltrix-languages-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"German.po", "french.PO", "FOREIGN.po", "debug.po", "notes.txt"})
    std::ofstream(folder / name) << "";
  // Only the names count, as the files are empty. The extension matches in any case, and "foreign"
  // and "debug" are left out. English leads without a file of its own, and "french" before
  // "German" shows a sort that ignores case, since plain byte order puts capitals first.
  EXPECT_EQ(LanguageList::Rows(folder), (std::vector<std::string>{"English", "french", "German"}));
  // A missing folder is no error and leaves just the built-in row.
  EXPECT_EQ(LanguageList::Rows(folder / "missing"), (std::vector<std::string>{"English"}));
  std::filesystem::remove_all(folder);
}

TEST(UiLanguage, PictureOfTheFrenchWindowShowsItsControls) {
  sim::ProgramRig rig("[Settings]\nLanguage=French-Français\n[Target]\nBoard=PicoBoard\n");
  winMain& w = rig.Open();
  EXPECT_EQ(Foreign::useLanguage, "French-Français");
  // QImage::save creates no folders, so the target folder must exist before the picture is
  // written.
  QDir().mkpath(VELTRIX_ARTIFACTS_DIR);
  const QImage picture = w.grab().toImage();
  uitest::ExpectDisconnectedWindowDrawn(picture);
  EXPECT_TRUE(picture.save(QString(VELTRIX_ARTIFACTS_DIR) + "/main_window_french.png"));
}

}  // namespace
