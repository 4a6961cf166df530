/*
 * Writes archives and reads them back through a separate listing helper, then lets the unzip
 * program judge the result where it is installed. The checks cover order, content, checksum and
 * the fixed header fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/shell.h"
#include "project_files.h"
#include "projects/ZipWriter.h"

namespace {

using projects_test::TempFolder;

// What `unzip -t` says of the file; skipped by the caller when unzip is missing.
bool UnzipAvailable() { return platform::Execute("unzip", {"-v"}).exitCode == 0; }

TEST(ProjectZipWriter, WritesEveryMemberAlikeInTheGivenOrder) {
  TempFolder dir;
  // The names are not in alphabetical order, so a writer that sorted them would show; the empty
  // member must be marked as deflated like the others.
  const std::vector<Zip::Member> members = {
      {"b.wav", std::string(70000, '\x80') + std::string("\0\xff", 2)}, {"a.png", ""}, {"project.json", "{ }"}};
  projects_test::WriteBytes(dir / "p.sb2", "old content that must go");
  ASSERT_TRUE(Zip::WriteArchive(dir / "p.sb2", members));

  std::vector<projects_test::Entry> entries = projects_test::ListArchive(dir / "p.sb2");
  ASSERT_EQ(entries.size(), members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(members[i].name);
    EXPECT_EQ(entries[i].name, members[i].name);
    EXPECT_EQ(entries[i].bytes, members[i].bytes);
    EXPECT_EQ(entries[i].crc, entries[i].computedCrc);
    EXPECT_EQ(entries[i].method, 8);
    EXPECT_EQ(entries[i].levelFlags, 1) << "deflated at level 9 (maximum compression)";
    // In a DOS date the month starts at bit 5, so 0x0020 is month 1 with year and day 0. A fixed
    // stamp keeps the current time out of the archive.
    EXPECT_EQ(entries[i].dosDate, 0x00200000ul) << "DOS date 0x0020, time 0";
  }
  // Skipping comes this late so that the checks above count even without unzip.
  if (!UnzipAvailable()) GTEST_SKIP() << "unzip is not installed";
  EXPECT_EQ(platform::Execute("unzip", {"-t", (dir / "p.sb2").string()}).exitCode, 0);
}

TEST(ProjectZipWriter, ReportsAFileItCannotCreate) {
  TempFolder dir;
  EXPECT_FALSE(Zip::WriteArchive(dir / "no such folder" / "p.sb2", {{"project.json", "{}"}}));
}

}  // namespace
