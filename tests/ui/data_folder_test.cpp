// The lists, the readers and the help links find the program's data through
// one folder. The test installing the program runs these tests once more from
// a copy of this test program in the installed bin/, where the data lies in
// share/veltrix.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QUrl>
#include <fstream>
#include <functional>
#include <iterator>

#include "config.h"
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

// What the window asks the system to open is the address the build names: one
// with a scheme as it stands, any other a page of the data folder as a file://
// address, its part kept and found on the page. By default each is the help
// page shipped with the program.
TEST(UiDataFolder, HelpLinksOpenTheAddressesTheBuildNames) {
  sim::ProgramRig rig;
  winMain& w = rig.Open();
  rig.ChooseBoard("SBrick");
  ASSERT_FALSE(w.lnkBLED112->isHidden());
  const struct {
    const char* link;
    std::string address;
    std::function<void()> press;
  } kLinks[] = {
      {"help button", config::kHelpAddress, [&] { w.btnHelp->click(); }},
      {"version label", config::kProductAddress, [&] { EXPECT_FALSE(w.lblVersion_MouseDown(1, 1)); }},
      {"dongle link", config::kBled112Address, [&] { w.lnkBLED112->Action(); }},
  };
  for (const auto& link : kLinks) {
    SCOPED_TRACE(std::string(link.link) + " to " + link.address);
    rig.opened.clear();
    link.press();
    EXPECT_TRUE(rig.dialogs.shown.empty());
    if (link.address.empty()) {
      EXPECT_TRUE(rig.opened.empty());
      continue;
    }
    ASSERT_EQ(rig.opened.size(), 1u);
    if (!QUrl(QString::fromStdString(link.address)).scheme().isEmpty()) {
      EXPECT_EQ(rig.opened[0], link.address);
      continue;
    }
    const size_t hash = link.address.find('#');
    const std::string part = hash == std::string::npos ? "" : link.address.substr(hash + 1);
    const std::filesystem::path page = Kestrom::ApplicationFolder() / link.address.substr(0, hash);
    ASSERT_TRUE(platform::Exists(page)) << page;
    const QUrl url(QString::fromStdString(rig.opened[0]));
    ASSERT_TRUE(url.isLocalFile()) << rig.opened[0];
    EXPECT_TRUE(std::filesystem::equivalent(url.toLocalFile().toStdString(), page)) << rig.opened[0];
    EXPECT_EQ(url.fragment().toStdString(), part);
    if (part.empty()) continue;
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("id=\"" + part + "\""), std::string::npos) << page << " has no element " << part;
  }
}

}  // namespace
