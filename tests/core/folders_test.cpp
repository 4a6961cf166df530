#include <gtest/gtest.h>

#include <QPixmap>
#include <QUrl>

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
  // An empty file name asks for the folder itself.
  EXPECT_EQ(Kestrom::LanguagesFolder("", false), platform::ExecutableFolder() / "languages");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(CoreFolders, MissingPartsAreReportedOnlyWhenAsked) {
  sim::DialogRecorder dialogs;
  EXPECT_TRUE(Kestrom::NamedFolder("no such folder", "", true).empty());
  // The folder exists here and only the file is missing, so the message speaks of a file; the call
  // before it fails at the folder already.
  EXPECT_TRUE(Kestrom::NamedFolder("languages", "missing.po", true).empty());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  const std::string folder = platform::AbsolutePath(platform::ExecutableFolder() / "no such folder");
  EXPECT_EQ(dialogs.shown[0].message, "Application subfolder does not exist\r\n\r\n" + folder);
  EXPECT_EQ(dialogs.shown[0].title, "Veltrix");
  // 19 is the length of "File does not exist"; the path after it is not compared.
  EXPECT_EQ(dialogs.shown[1].message.substr(0, 19), "File does not exist");
}

// The build's addresses: a web address stands, a page of the data folder
// becomes its file:// address with its part, a missing page is said.
TEST(CoreFolders, PageAddresses) {
  sim::DialogRecorder dialogs;
  // Built with full encoding, so the ç in the file name is expected as %C3%A7, the percent form of
  // its two UTF-8 bytes.
  const std::string french =
      QUrl::fromLocalFile(QString::fromStdString(platform::AbsolutePath(platform::ExecutableFolder() / "languages" /
                                                                        "French-Français.po")))
          .toString(QUrl::FullyEncoded)
          .toStdString();
  const struct {
    const char* why;
    std::string address, want;
  } kCases[] = {
      {"a web address stands", "https://example.org/help.html#bled112", "https://example.org/help.html#bled112"},
      {"so does any scheme", "mailto:someone@example.org", "mailto:someone@example.org"},
      {"a page of the data folder", "languages/French-Français.po", french},
      {"its part follows", "languages/French-Français.po#top", french + "#top"},
      {"no address, nothing to open", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Kestrom::PageAddress(c.address), c.want);
  }
  // None of the cases so far may show a dialog, the empty address included.
  EXPECT_TRUE(dialogs.shown.empty());

  // The part after # is cut off before the file is looked up, so the message names the path
  // without it.
  EXPECT_EQ(Kestrom::PageAddress("help/missing.html#part"), "");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].message,
            "File does not exist\r\n\r\n" + platform::AbsolutePath(platform::ExecutableFolder() / "help/missing.html"));
}

TEST(CoreFolders, IdentityAndSettingsFolder) {
  coretest::TempHome home;
  EXPECT_EQ(Kestrom::AppName(), "Veltrix(Mac)");
  EXPECT_EQ(Kestrom::IniFileFolder(), home.path());
  Foreign::useLanguage = "English";
  EXPECT_EQ(Kestrom::AppDescription(), "Corvantis");
  // Fills the dictionaries from text in memory, so the test needs no language file. While the
  // language is English the description stays as it is; under another name it is looked up here.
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
  // The second call returns the same pointer: the picture is kept between calls, so a caller must
  // not delete it.
  EXPECT_EQ(Earth(), globe);
}

}  // namespace
