/*
 * Runs Templates::UpdateTemplateLanguage on copies of real projects and on damaged ones. The
 * fixture class copies a shared file into a private folder, and its Member helper reads single
 * members from the original and the copy for comparison. Accepted files must keep their text and
 * media. Refused files must stay byte for byte the same and bring up exactly one dialog that names
 * the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/App.h"
#include "project_files.h"
#include "projects/ProjectRewrite.h"
#include "projects/TemplateTranslation.h"
#include "projects/Templates.h"
#include "projects/Zip.h"
#include "projects/ZipMemberReader.h"
#include "sim/dialog_recorder.h"

// Real Scratch 2 files from the Scratch team's test suites: none follows the
// templates' layout, so each must be handled without harm or refused cleanly.
namespace {

namespace fs = std::filesystem;
using projects_test::ListArchive;
using projects_test::ReadBytes;
using projects_test::SharedFixture;

class ProjectPublicFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests need no check of their
    // own for the folder.
    if (!fs::is_directory(SharedFixture(""))) GTEST_SKIP() << "no shared fixtures beside the repository";
    // The language is a global that tests in other files change, so it is set anew before each
    // test.
    App::useLanguage = "English";
  }
  fs::path CopyOf(const std::string& name) {
    fs::path copy = dir_ / name;
    fs::copy_file(SharedFixture(name), copy);
    // copy_file takes over the source's permissions, so a copy of a read-only fixture could not be
    // opened for writing without this.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    return copy;
  }
  std::string Member(const fs::path& file, const std::string& name) {
    std::string bytes;
    // The check is not fatal because an ASSERT cannot be used in a function that returns a value.
    // After a failure the caller goes on with whatever bytes holds.
    EXPECT_EQ(Zip::ReadMember(file.string(), name, bytes), Zip::ReadResult::Ok) << name;
    return bytes;
  }

  sim::DialogRecorder dialogs_;
  projects_test::TempFolder dir_;
};

TEST_F(ProjectPublicFixtures, ARealSaveIsRewrittenWithItsTextAndMediaIntact) {
  const fs::path original = SharedFixture("scratch-parser_empty.sb2");
  EXPECT_EQ(Member(original, "0.wav").size(), 37420u) << "a stored member";
  const fs::path copy = CopyOf("scratch-parser_empty.sb2");

  Templates::UpdateTemplateLanguage(copy);

  std::vector<projects_test::Entry> entries = ListArchive(copy);
  // The loop below indexes entries without a check, so a wrong size has to stop the test here.
  ASSERT_EQ(entries.size(), 7u);
  for (size_t i = 0; i < ProjectRewrite::kMediaMembers.size(); ++i) {
    EXPECT_EQ(entries[i].name, ProjectRewrite::kMediaMembers[i]);
    EXPECT_EQ(entries[i].bytes, Member(original, entries[i].name));
  }
  EXPECT_EQ(entries[6].bytes, Member(original, "project.json")) << "no blocks or menus of our layout";
  EXPECT_EQ(dialogs_.count(), 0u);
}

TEST_F(ProjectPublicFixtures, APackedExtensionDescriptorIsLeftUntouched) {
  const fs::path original = SharedFixture("derived_http-extension-demo.sb2");
  const std::string text = Member(original, "project.json");
  // Guards the test's premise: the fixture must really hold its block list in this packed form,
  // with two brackets together, or the comparison below would prove nothing.
  ASSERT_NE(text.find("\"blockSpecs\": [[\" \", \"beep\""), std::string::npos);
  // The translator turns any text into "X", so a single block or menu word taken for translation
  // would change the result.
  EXPECT_EQ(TemplateTranslation::TranslateProjectText(
                text, [](const std::string&) { return "X"; }, "L"),
            text);

  const fs::path copy = CopyOf("derived_http-extension-demo.sb2");
  Templates::UpdateTemplateLanguage(copy);
  // The same holds for the whole path through the file: the copy is processed and its text still
  // equals the original.
  EXPECT_EQ(Member(copy, "project.json"), text);
  EXPECT_EQ(Member(copy, "0.wav"), Member(original, "0.wav"));
}

TEST_F(ProjectPublicFixtures, AnArchiveWithoutProjectJsonIsRefused) {
  const fs::path copy = CopyOf("scratch-parser_invalidEmpty.sb2");
  const std::string before = ReadBytes(copy);

  Templates::UpdateTemplateLanguage(copy);

  EXPECT_EQ(ReadBytes(copy), before);
  ASSERT_EQ(dialogs_.count(), 1u);
  EXPECT_EQ(dialogs_.last().message, "No project.json file in Scratch project file\r\n\r\n" + copy.string());
}

TEST_F(ProjectPublicFixtures, TruncatedAndCorruptedCopiesAreRefusedAndKept) {
  const std::string whole = ReadBytes(SharedFixture("scratch-parser_empty.sb2"));
  std::string corrupt = whole;
  // project.json is the first member and deflated: damage its data.
  for (size_t i = 100; i < 140; ++i) corrupt[i] = char(corrupt[i] ^ 0x5A);
  // The two cases fail at different stages. Cutting 200 bytes off the end removes the end record
  // from which a ZIP reader starts, so the archive lists nothing, while the corrupt copy lists its
  // members but cannot unpack the text.
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } kCases[] = {
      {"truncated.sb2", whole.substr(0, whole.size() - 200), "Scratch project file has no content"},
      {"corrupt.sb2", corrupt, "Unable to extract project.json file from Scratch project file"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / c.name;
    projects_test::WriteBytes(file, c.bytes);
    // The recorder keeps counting across both cases, so each case is measured from its own
    // starting count.
    const size_t shownBefore = dialogs_.count();

    Templates::UpdateTemplateLanguage(file);

    EXPECT_EQ(ReadBytes(file), c.bytes);
    ASSERT_EQ(dialogs_.count(), shownBefore + 1);
    EXPECT_EQ(dialogs_.last().message, c.message + "\r\n\r\n" + file.string());
  }
  // Exactly the two test files remain, so a refused update leaves no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
}

}  // namespace
