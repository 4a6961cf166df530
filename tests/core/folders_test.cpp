#include <gtest/gtest.h>

#include <QPixmap>

#include "core/Earth.h"
#include "core/Foreign.h"
#include "core/Kestrom.h"
#include "core/PoFile.h"
#include "core_test_support.h"
#include "sim/dialog_recorder.h"
#include "platform/folders.h"

namespace {

// The languages folder beside the test program holds the shipped files.
TEST(CoreFolders, LanguagesFolderBesideTheExecutable) {
  sim::DialogRecorder dialogs;
  const std::filesystem::path french = Kestrom::LanguagesFolder("French-Français.po", false);
  EXPECT_EQ(french, platform::ExecutableFolder() / "languages" / "French-Français.po");
  EXPECT_TRUE(Kestrom::LanguagesFolder("Klingon.po", false).empty());
  EXPECT_EQ(Kestrom::LanguagesFolder("", false), platform::ExecutableFolder() / "languages");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(CoreFolders, MissingPartsAreReportedOnlyWhenAsked) {
  sim::DialogRecorder dialogs;
  EXPECT_TRUE(Kestrom::NamedFolder("no such folder", "", true).empty());
  EXPECT_TRUE(Kestrom::NamedFolder("languages", "missing.po", true).empty());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  const std::string folder = platform::AbsolutePath(platform::ExecutableFolder() / "no such folder");
  EXPECT_EQ(dialogs.shown[0].message, "Application subfolder does not exist\r\n\r\n" + folder);
  EXPECT_EQ(dialogs.shown[0].title, "Veltrix");
  EXPECT_EQ(dialogs.shown[1].message.substr(0, 19), "File does not exist");
}

TEST(CoreFolders, IdentityAndSettingsFolder) {
  coretest::TempHome home;
  EXPECT_EQ(Kestrom::AppName(), "Veltrix(Mac)");
  EXPECT_EQ(Kestrom::IniFileFolder(), home.path());
  Foreign::useLanguage = "English";
  EXPECT_EQ(Kestrom::AppDescription(), "Corvantis");
  Foreign::ReadPoText("msgid \"Corvantis\"\nmsgstr \"Corvantis FR\"\n", Foreign::dEnglishToForeign,
                      Foreign::dForeignToEnglish);
  Foreign::useLanguage = "Test";
  EXPECT_EQ(Kestrom::AppDescription(), "Corvantis FR");
}

TEST(CoreFolders, GlobePictureIsDrawnBesideTheExecutableAndHeld) {
  const QPixmap* globe = Earth();
  ASSERT_NE(globe, nullptr);
  EXPECT_FALSE(globe->isNull());
  EXPECT_EQ(globe->width(), globe->height());
  EXPECT_EQ(Earth(), globe);
}

}  // namespace
