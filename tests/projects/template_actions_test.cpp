/*
 * Runs the open and save-as actions on a project template inside a throwaway home folder and
 * checks the copies, the paths given to the system opener and the dialogs. The fixture builds the
 * folders, points the environment at them, resets the state App keeps and installs an opener that
 * records. An action then works on real files, and the test compares those files with what the
 * recorders caught. The numbering of copies is tested at the end without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/App.h"
#include "platform/shell.h"
#include "project_files.h"
#include "projects/ProjectCopies.h"
#include "projects/Templates.h"
#include "projects/ZipMemberReader.h"
#include "sim/dialog_recorder.h"

namespace {

namespace fs = std::filesystem;
using projects_test::ReadBytes;
using projects_test::TempFolder;

const std::string kTemplateText =
    "{ \"blockSpecs\": [\n[ \" \", \"turn motor on\", \"motorOn\" ]\n],\n"
    "\"menus\": {\n\"translate\": [ ]\n} }";

// A home of its own: Documents, a templates folder with one template, an
// opener that records instead of starting anything.
class ProjectTemplateActions : public ::testing::Test {
 protected:
  ProjectTemplateActions() : ProjectTemplateActions("home") {}
  // home_ is built from root_, which works because root_ is declared before it and so exists
  // first; templates_ relies on the same order.
  explicit ProjectTemplateActions(const std::string& homeName) : home_(root_ / homeName) {
    fs::create_directories(home_ / "Documents");
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    fs::create_directories(templates_);
    projects_test::WriteProject(templates_ / "WeDo_template.sb2", kTemplateText);
    // These two outlive the fixture, so a language set by one test would otherwise make the next
    // test translate its copies.
    App::useLanguage.clear();
    App::useTemplate.clear();
    platform::SetOpenWithSystemHandler([this](const std::string& path) {
      opened_.push_back(path);
      return openerWorks_;
    });
  }
  // The handler captures this, so it has to go before the members it writes to are destroyed.
  ~ProjectTemplateActions() override { platform::SetOpenWithSystemHandler(nullptr); }

  fs::path Projects() const { return home_ / "Documents" / "Scratch Projects"; }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed
  // read the caller still gets a text to search.
  std::string CopiedText(const fs::path& file) {
    std::string text;
    EXPECT_EQ(Zip::ReadMember(file.string(), "project.json", text), Zip::ReadResult::Ok);
    return text;
  }

  sim::DialogRecorder dialogs_;
  TempFolder root_;
  fs::path home_;
  fs::path templates_ = root_ / "templates";
  std::vector<std::string> opened_;
  bool openerWorks_ = true;
};

// The first copy occupies Untitled_001.sb2, so the second open must move on to Untitled_002.sb2.
// The first call also spells the extension in capitals, unlike the file on disk, and still has to
// produce a copy.
TEST_F(ProjectTemplateActions, OpenCopiesTranslatesAndHandsTheCopyToTheSystem) {
  const std::string templateBytes = ReadBytes(templates_ / "WeDo_template.sb2");
  App::useLanguage = "English";

  Templates::OpenNewProject(templates_, "WeDo_template.SB2");
  Templates::OpenNewProject(templates_, "WeDo_template.sb2");

  EXPECT_EQ(App::useTemplate, "WeDo_template");
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0], (Projects() / "Untitled_001.sb2").string());
  EXPECT_EQ(opened_[1], (Projects() / "Untitled_002.sb2").string());
  EXPECT_NE(CopiedText(opened_[0]).find("\"language\": [ \"English\" ]"), std::string::npos);
  EXPECT_EQ(ReadBytes(templates_ / "WeDo_template.sb2"), templateBytes) << "the template never changes";
  EXPECT_EQ(dialogs_.count(), 0u);
}

TEST_F(ProjectTemplateActions, WithoutALanguageTheCopyStaysAsCopied) {
  Templates::OpenNewProject(templates_, "WeDo_template.sb2");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(ReadBytes(opened_[0]), ReadBytes(templates_ / "WeDo_template.sb2"));
}

TEST_F(ProjectTemplateActions, SaysSoWhenNoProgramOpensTheCopy) {
  openerWorks_ = false;
  Templates::OpenNewProject(templates_, "WeDo_template.sb2");
  ASSERT_EQ(dialogs_.count(), 1u);
  EXPECT_EQ(dialogs_.last().message, "Cannot open " + (Projects() / "Untitled_001.sb2").string() +
                                         ": no program is set up to open Scratch 2 project files");
  EXPECT_EQ(dialogs_.last().title, "Veltrix");
}

// useTemplate takes the name, without its extension, even when the file is absent; the projects
// folder must not appear for a copy that cannot be made.
TEST_F(ProjectTemplateActions, AMissingTemplateDoesNothingButRememberTheName) {
  Templates::OpenNewProject(templates_, "Gone_template.sb2");
  Templates::SaveProjectAs(templates_, "Gone_template.sb2");
  EXPECT_EQ(App::useTemplate, "Gone_template");
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(dialogs_.saves.empty());
  EXPECT_EQ(dialogs_.count(), 0u);
  EXPECT_FALSE(fs::exists(Projects()));
}

// The three stages share one fixture, so the counts add up: one copy opened from the desktop
// folder, then one dialog for each of the two failures, neither of which reaches the opener.
TEST_F(ProjectTemplateActions, FallsBackToTheDesktopAndReportsMissingFolders) {
  fs::remove_all(home_ / "Documents");
  fs::create_directories(home_ / "Desktop");
  Templates::OpenNewProject(templates_, "WeDo_template.sb2");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (home_ / "Desktop" / "Scratch Projects" / "Untitled_001.sb2").string());

  fs::remove_all(home_ / "Desktop");
  Templates::OpenNewProject(templates_, "WeDo_template.sb2");
  ASSERT_EQ(dialogs_.count(), 1u);
  EXPECT_EQ(dialogs_.last().message, "No documents or desktop folder found");

  fs::create_directories(home_ / "Documents");
  // A plain file in the folder's place makes its creation fail for every user, while missing write
  // permission would not stop root.
  projects_test::WriteBytes(Projects(), "a file where the folder should be");
  Templates::OpenNewProject(templates_, "WeDo_template.sb2");
  ASSERT_EQ(dialogs_.count(), 2u);
  EXPECT_EQ(dialogs_.last().message, "Cannot create Scratch Projects sub-folder in documents folder");
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(ProjectTemplateActions, SaveSuggestsTheFirstFreeNameAndWritesTheTranslatedCopy) {
  App::useLanguage = "English";
  Templates::SaveProjectAs(templates_, "WeDo_template.sb2");  // cancelled
  ASSERT_EQ(dialogs_.saves.size(), 1u);
  EXPECT_EQ(dialogs_.saves[0].title, "Save As");
  EXPECT_EQ(dialogs_.saves[0].startFolder, (Projects() / "Untitled_001.sb2").string());
  EXPECT_EQ(dialogs_.saves[0].typeName, "Scratch File");
  EXPECT_EQ(dialogs_.saves[0].extension, "sb2");
  EXPECT_EQ(App::useTemplate, "WeDo_template");
  // fs::is_empty throws for a path that does not exist, so this line also proves that the folder
  // was made.
  EXPECT_TRUE(fs::is_empty(Projects())) << "the folder is made, nothing is copied";

  const fs::path chosen = root_ / "chosen.sb2";
  dialogs_.saveAnswer = chosen.string();
  Templates::SaveProjectAs(templates_, "WeDo_template.sb2");
  EXPECT_NE(CopiedText(chosen).find("\"language\": [ \"English\" ]"), std::string::npos);
  EXPECT_TRUE(opened_.empty()) << "a saved copy is not opened";
}

// Puts spaces, quotes, a dollar sign, backticks and a backslash into the home path, which a shell
// would split or expand. The name goes through the constructor because the base class creates the
// folders there.
class ProjectTemplateActionsOddHome : public ProjectTemplateActions {
 protected:
  ProjectTemplateActionsOddHome() : ProjectTemplateActions("my \"odd\" $HOME `here` \\ folder") {}
};

TEST_F(ProjectTemplateActionsOddHome, TheOpenerGetsThePathUnchanged) {
  Templates::OpenNewProject(templates_, "WeDo_template.sb2");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], (Projects() / "Untitled_001.sb2").string());
  EXPECT_TRUE(fs::exists(opened_[0]));
}

TEST(ProjectCopies, TakeTheFirstFreeNumber) {
  TempFolder dir;
  EXPECT_EQ(ProjectCopies::FirstFreeCopyName(dir.path()), "Untitled_001.sb2");
  projects_test::WriteBytes(dir / "Untitled_001.sb2", "");
  projects_test::WriteBytes(dir / "Untitled_003.sb2", "");
  EXPECT_EQ(ProjectCopies::FirstFreeCopyName(dir.path()), "Untitled_002.sb2") << "a gap is filled";
  // Together with 001 from above this uses up 1 to 999, and the next name grows to four digits:
  // the zero padding is a least width, not a limit.
  for (int n = 2; n <= 999; ++n) projects_test::WriteBytes(dir / ProjectCopies::CopyName(n), "");
  EXPECT_EQ(ProjectCopies::FirstFreeCopyName(dir.path()), "Untitled_1000.sb2");
}

}  // namespace
