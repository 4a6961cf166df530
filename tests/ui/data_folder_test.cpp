// The lists and the readers find the program's data through one folder. The
// test installing the program runs this test once more from a copy of this
// test program in the installed bin/, where the data lies in share/veltrix.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "core/AutoSizePushButton.h"
#include "core/Earth.h"
#include "core/Foreign.h"
#include "core/Kestrom.h"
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

}  // namespace
