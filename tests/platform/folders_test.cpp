/*
 * Checks where the program finds its folders under the XDG rules and how its file helpers behave.
 * Tests that build a TempHome work in a fresh, empty home, and some change the environment or add
 * folders between calls, so the answers must follow the present state and not an earlier one. The
 * helpers report failure by false or an empty list.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A temporary HOME, so the XDG folders are the test's own.
struct TempHome {
  QTemporaryDir dir;
  fs::path home;
  TempHome() : home(dir.path().toStdString()) {
    setenv("HOME", home.c_str(), 1);
    // A value from the session or an earlier test would otherwise win over the .config folder in
    // HOME.
    unsetenv("XDG_CONFIG_HOME");
  }
};

void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p) << text; }

}  // namespace

TEST(PlatformFolders, PreferencesFollowXdgAndExist) {
  TempHome t;
  EXPECT_EQ(platform::PreferencesFolder(), t.home / ".config");
  // The new home had no .config, so asking for the folder has created it.
  EXPECT_TRUE(fs::is_directory(t.home / ".config"));
  setenv("XDG_CONFIG_HOME", (t.home / "cfg").c_str(), 1);
  EXPECT_EQ(platform::PreferencesFolder(), t.home / "cfg");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // XDG says: only absolute paths count
  EXPECT_EQ(platform::PreferencesFolder(), t.home / ".config");
}

TEST(PlatformFolders, DocumentsAndDesktopAreEmptyWhenAbsent) {
  TempHome t;
  EXPECT_TRUE(platform::DocumentsFolder().empty());
  EXPECT_TRUE(platform::DesktopFolder().empty());
  // Unlike the preferences folder, these two aren't created on request; once present, they are
  // found under their usual names.
  fs::create_directory(t.home / "Documents");
  fs::create_directory(t.home / "Desktop");
  EXPECT_EQ(platform::DocumentsFolder(), t.home / "Documents");
  EXPECT_EQ(platform::DesktopFolder(), t.home / "Desktop");
}

TEST(PlatformFolders, DocumentsFollowTheUserDirsFile) {
  TempHome t;
  fs::create_directories(t.home / ".config");
  fs::create_directory(t.home / "Dokumente");
  // $HOME in the file's value must be replaced by the home folder.
  Touch(t.home / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(platform::DocumentsFolder(), t.home / "Dokumente");
}

TEST(PlatformFolders, ExecutableFolderHoldsThisTest) {
  fs::path exe = platform::ExecutableFolder();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(fs::exists(exe / "platform_tests"));
  EXPECT_EQ(platform::RuntimeFolder(), exe);  // no installed data folder beside a build tree
}

TEST(PlatformFolders, FileHelpersNeverThrow) {
  TempHome t;
  // b.txt is written before a.txt, yet Children must list a.txt first: it sorts by name.
  fs::path a = t.home / "b.txt", b = t.home / "a.txt";
  Touch(a, "one");
  EXPECT_TRUE(platform::Exists(a));
  EXPECT_TRUE(platform::CopyFile(a, b));
  Touch(a, "two");
  EXPECT_TRUE(platform::CopyFile(a, b));  // overwrites
  std::ifstream in(b);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "two");
  fs::create_directory(t.home / "c");
  auto kids = platform::Children(t.home);
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0].filename(), "a.txt");
  EXPECT_TRUE(platform::IsFolder(kids[2]));

  EXPECT_FALSE(platform::CopyFile(t.home / "missing", b));
  EXPECT_FALSE(platform::Delete(t.home / "missing"));
  EXPECT_TRUE(platform::Children(t.home / "missing").empty());
  Touch(t.home / "c" / "inside");
  EXPECT_FALSE(platform::Delete(t.home / "c"));  // only empty folders
  EXPECT_TRUE(platform::Delete(a));
  EXPECT_FALSE(platform::Exists(a));
  EXPECT_FALSE(platform::Exists(""));
  // x doesn't exist yet, so missing parents are created too.
  EXPECT_TRUE(platform::CreateFolder(t.home / "x" / "y"));
  EXPECT_EQ(platform::AbsolutePath(t.home / "x" / ".." / "a.txt"), (t.home / "a.txt").string());
}
