// The lists, the readers and the help links find the program's data through
// one folder. The test installing the program runs these tests once more from
// a copy of this test program in the installed bin/, where the data lies in
// share/veltrix.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QUrl>
#include <fstream>
#include <iterator>

#include "core/AutoSizePushButton.h"
#include "core/Earth.h"
#include "core/Foreign.h"
#include "core/Kestrom.h"
#include "core/LinkLabel.h"
#include "platform/folders.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"

namespace {

TEST(UiDataFolder, ListsAndReadersFindTheSameData) {
  sim::ProgramRig rig("[Settings]\nLanguage=French-Français\n[Target]\nBoard=WeDo\n");
  winMain& w = rig.Open();
  const std::filesystem::path data = Kestrom::ApplicationFolder();
  ASSERT_FALSE(data.empty());
  EXPECT_TRUE(platform::IsFolder(data / "languages"));

  // The list offers French, and the texts it chose are read: the window speaks it.
  EXPECT_EQ(w.popupLanguages->currentText().toStdString(), "French-Français");
  EXPECT_EQ(Foreign::useLanguage, "French-Français");
  EXPECT_EQ(w.btnConnect->text().toStdString(), "Connecter");

  EXPECT_EQ(w.popTemplateFiles->count(), 10);
  EXPECT_EQ(w.popTemplateFiles->currentText().toStdString(), "WeDo_template.sb2");
  EXPECT_TRUE(w.btnOpenTemplateFile->isEnabled());

  ASSERT_NE(Earth(), nullptr);
  EXPECT_FALSE(Earth()->isNull());
}

// What the window asks the system to open: the page shipped with the program,
// the dongle's link at its part on the dongle.
TEST(UiDataFolder, HelpLinksOpenTheShippedPage) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  rig.ChooseBoard("SBrick");
  ASSERT_FALSE(w.lnkBLED112->isHidden());
  w.btnHelp->click();
  EXPECT_FALSE(w.lblVersion_MouseDown(1, 1));
  w.lnkBLED112->Action();
  EXPECT_TRUE(rig.dialogs.shown.empty());

  const std::filesystem::path page = Kestrom::ApplicationFolder() / "help" / "index.html";
  ASSERT_TRUE(platform::Exists(page)) << page;
  ASSERT_EQ(rig.opened.size(), 3u);
  const char* const parts[] = {"", "", "bled112"};
  for (size_t i = 0; i < rig.opened.size(); ++i) {
    SCOPED_TRACE(rig.opened[i]);
    const QUrl url(QString::fromStdString(rig.opened[i]));
    ASSERT_TRUE(url.isLocalFile());
    EXPECT_TRUE(std::filesystem::equivalent(url.toLocalFile().toStdString(), page));
    EXPECT_EQ(url.fragment().toStdString(), parts[i]);
  }
  std::ifstream in(page);
  const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(html.find("id=\"bled112\""), std::string::npos);
}

}  // namespace
