/*
 * Checks that ProjectRewrite::RewriteProjectFile either replaces a project completely or leaves it
 * byte for byte as it was. Each test builds an archive in its own TempFolder, calls the rewrite
 * once, and then looks at three things: the file, the number of entries in the folder, and the
 * dialogs caught by the DialogRecorder. The recorder is created before the rewrite so that an
 * error message lands there.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "project_files.h"
#include "projects/ProjectRewrite.h"
#include "projects/ZipWriter.h"
#include "sim/dialog_recorder.h"

namespace {

using projects_test::ListArchive;
using projects_test::ReadBytes;
using projects_test::TempFolder;

// Counts the direct entries of the folder, so a leftover temporary file raises the result above 1.
size_t FilesIn(const std::filesystem::path& folder) {
  return size_t(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

TEST(ProjectRewrite, WritesTheSixMediaMembersAndTheNewTextInFixedOrder) {
  sim::DialogRecorder dialogs;
  TempFolder dir;
  std::vector<Zip::Member> media = projects_test::MediaMembers();
  // Another order, other letter case and one member more than a template needs.
  std::vector<Zip::Member> members = {{"project.json", "old"}, {"extra.png", "dropped"}};
  for (auto it = media.rbegin(); it != media.rend(); ++it) members.push_back(*it);
  // The reverse loop put media[0] last, so this changes the name of that member. The check below
  // still wants media[0].name, so the lookup must ignore letter case and write the standard
  // spelling.
  members.back().name = "0.PNG";
  ASSERT_TRUE(Zip::WriteArchive(dir / "p.sb2", members));
  // A mode set on purpose, so that the check at the end can tell whether the rewritten file took
  // over the old one's permissions.
  std::filesystem::permissions(dir / "p.sb2", std::filesystem::perms(0640));

  ASSERT_TRUE(ProjectRewrite::RewriteProjectFile(dir / "p.sb2", "new text"));

  std::vector<projects_test::Entry> entries = ListArchive(dir / "p.sb2");
  // Eight members went in and seven come out: extra.png is dropped.
  ASSERT_EQ(entries.size(), 7u);
  for (size_t i = 0; i < media.size(); ++i) {
    EXPECT_EQ(entries[i].name, media[i].name);
    EXPECT_EQ(entries[i].bytes, media[i].bytes);
    EXPECT_EQ(entries[i].crc, entries[i].computedCrc);
  }
  EXPECT_EQ(entries[6].name, "project.json");
  EXPECT_EQ(entries[6].bytes, "new text");
  EXPECT_EQ(std::filesystem::status(dir / "p.sb2").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(FilesIn(dir.path()), 1u) << "nothing is left beside the project";
  EXPECT_EQ(dialogs.count(), 0u);
}

TEST(ProjectRewrite, AMissingMediaMemberLeavesTheFileAsItWas) {
  sim::DialogRecorder dialogs;
  TempFolder dir;
  std::vector<Zip::Member> members = projects_test::MediaMembers();
  // The higher index goes first, because erasing index 1 would move 2.svg from 4 to 3.
  members.erase(members.begin() + 4);  // 2.svg
  members.erase(members.begin() + 1);  // 0.wav, the first missing in the written order
  members.push_back({"project.json", "old"});
  ASSERT_TRUE(Zip::WriteArchive(dir / "p.sb2", members));
  const std::string before = ReadBytes(dir / "p.sb2");

  EXPECT_FALSE(ProjectRewrite::RewriteProjectFile(dir / "p.sb2", "new text"));

  EXPECT_EQ(ReadBytes(dir / "p.sb2"), before);
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  ASSERT_EQ(dialogs.count(), 1u);
  EXPECT_EQ(dialogs.last().message, "No 0.wav file in Scratch project file");
}

// A full disk, played with a file size limit: the new archive cannot be
// written, and the project must come through exactly as it was.
TEST(ProjectRewrite, AFailedWriteKeepsTheFormerFileAndSaysSo) {
  sim::DialogRecorder dialogs;
  TempFolder dir;
  projects_test::WriteProject(dir / "p.sb2", "old");
  const std::string before = ReadBytes(dir / "p.sb2");
  std::string incompressible;
  // The top byte of a simple generator, whose unsigned product wraps by definition, gives noise
  // that deflate cannot shrink. The 200000 bytes therefore stay far above the limit of 65536 set
  // below.
  for (uint32_t x = 1; incompressible.size() < 200000;) {
    x = x * 1103515245 + 12345;
    incompressible += char(x >> 24);
  }
  // By default this signal would end the test program when the limit is passed. Ignored, it lets
  // the write fail with an error instead.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, because a process without privileges could not raise a lowered
  // hard limit again.
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool rewritten = ProjectRewrite::RewriteProjectFile(dir / "p.sb2", incompressible);
  // The limit holds for the whole process, so it is lifted before any check can write output.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(rewritten);
  EXPECT_EQ(ReadBytes(dir / "p.sb2"), before);
  EXPECT_EQ(FilesIn(dir.path()), 1u) << "the half-written archive is removed";
  ASSERT_EQ(dialogs.count(), 1u);
  EXPECT_EQ(dialogs.last().message,
            "Unable to write the translated Scratch project file\r\n\r\n" + (dir / "p.sb2").string());
}

}  // namespace
