/*
 * Tests reading one member out of a zip archive, both through the call that returns a result code
 * and through the calls that tell the user in a dialog. Archives are made with the project's own
 * writer and then damaged byte by byte where a case needs a broken file. For each failure the
 * tests check the code or the message, and that no old content stays in the caller's buffer.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <zip.h>

#include <string>

#include "project_files.h"
#include "projects/Zip.h"
#include "projects/ZipMemberReader.h"
#include "sim/dialog_recorder.h"

namespace {

using projects_test::ReadBytes;
using projects_test::TempFolder;
using projects_test::WriteBytes;
using Zip::ReadResult;

// The length is given because the text starts with a zero byte, at which a plain C string would
// end.
const std::string kBinary = std::string("\0\x01\x7f\x80\xfe\xff", 6) + "tail";

// Stores the lowest byte first whatever the machine's own order: 6000 is 0x1770 and becomes 70 17
// 00 00.
void PutU32le(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Rewrites the uncompressed size of the archive's only member in both of its
// headers, as a damaged or hostile file would carry it.
void ClaimSize(const std::filesystem::path& file, uint32_t size) {
  std::string bytes = ReadBytes(file);
  // The size lies 22 bytes into the local header and 24 into the central one, which has an extra
  // two-byte version field in front. Each search takes the first signature, hence the need for a
  // single member.
  PutU32le(bytes, bytes.find("PK\x03\x04") + 22, size);
  PutU32le(bytes, bytes.find("PK\x01\x02") + 24, size);
  WriteBytes(file, bytes);
}

TEST(ProjectZipReader, FindsMembersByNameIgnoringCase) {
  TempFolder dir;
  ASSERT_TRUE(Zip::WriteArchive(
      dir / "p.sb2",
      {{"0.png", kBinary}, {"Project.JSON", "{}"}, {"empty.wav", ""}, {"project.json", "second of the name"}}));
  const std::string path = (dir / "p.sb2").string();
  // The buffer starts filled and is reused, so a reader that appended instead of replacing would
  // fail here.
  std::string bytes = "stale";
  EXPECT_EQ(Zip::ReadMember(path, "project.json", bytes), ReadResult::Ok);
  EXPECT_EQ(bytes, "{}") << "the first member of the name counts";
  EXPECT_EQ(Zip::ReadMember(path, "0.PNG", bytes), ReadResult::Ok);
  EXPECT_EQ(bytes, kBinary);
  EXPECT_EQ(Zip::ReadMember(path, "empty.wav", bytes), ReadResult::Ok);
  EXPECT_EQ(bytes, "");
}

TEST(ProjectZipReader, RefusesWhatItCannotRead) {
  TempFolder dir;
  // The name is compared with its folder part, so data/project.json does not count as
  // project.json.
  Zip::WriteArchive(dir / "folder.sb2", {{"data/project.json", "{}"}});
  Zip::WriteArchive(dir / "none.sb2", {});
  WriteBytes(dir / "text.sb2", "not an archive at all");
  Zip::WriteArchive(dir / "big.sb2", {{"project.json", "{}"}});
  // Only two bytes are really stored; the claimed size, one above the limit, is enough to be
  // refused.
  ClaimSize(dir / "big.sb2", uint32_t(Zip::kMaxMemberSize) + 1);
  Zip::WriteArchive(dir / "short.sb2", {{"project.json", std::string(5000, 'x')}});
  // The member holds 5000 bytes but claims 6000, so the data end before the promised size is
  // reached.
  ClaimSize(dir / "short.sb2", 6000);
  // Flip bytes inside the deflated data: inflating fails or the CRC does not match.
  Zip::WriteArchive(dir / "corrupt.sb2", {{"project.json", std::string(3000, 'a') + kBinary + std::string(3000, 'b')}});
  std::string corrupt = ReadBytes(dir / "corrupt.sb2");
  // The local header takes 30 bytes and the name project.json 12, so without an extra field the
  // data start at 42 and bytes 44 to 53 lie inside them.
  for (size_t i = 44; i < 54; ++i) corrupt[i] = char(~corrupt[i]);
  WriteBytes(dir / "corrupt.sb2", corrupt);
  Zip::WriteArchive(dir / "whole.sb2", {{"project.json", std::string(20000, 'z')}, {"0.png", kBinary}});
  std::string whole = ReadBytes(dir / "whole.sb2");
  // A zip's directory stands at its end, so half a file has lost the list of members and counts as
  // having no content.
  WriteBytes(dir / "truncated.sb2", whole.substr(0, whole.size() / 2));
  // Opening a FIFO would wait for a writer for ever.
  ASSERT_EQ(::mkfifo((dir / "fifo.sb2").c_str(), 0600), 0);

  const struct {
    const char* file;
    ReadResult want;
  } kCases[] = {
      {"missing.sb2", ReadResult::NoFile},     {"folder.sb2", ReadResult::NoMember},
      {"none.sb2", ReadResult::NoContent},     {"text.sb2", ReadResult::NoContent},
      {"big.sb2", ReadResult::Unreadable},     {"short.sb2", ReadResult::Unreadable},
      {"corrupt.sb2", ReadResult::Unreadable}, {"truncated.sb2", ReadResult::NoContent},
      {"fifo.sb2", ReadResult::NoFile},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    std::string bytes = "stale";
    EXPECT_EQ(Zip::ReadMember((dir / c.file).string(), "project.json", bytes), c.want);
    EXPECT_EQ(bytes, "");
  }
  EXPECT_EQ(ReadBytes(dir / "corrupt.sb2"), corrupt) << "a reader never writes";
}

TEST(ProjectZipReader, TellsTheUserWhatWentWrong) {
  sim::DialogRecorder dialogs;
  TempFolder dir;
  Zip::WriteArchive(dir / "p.sb2", {{"1.svg", "<svg/>"}});
  const std::string path = (dir / "p.sb2").string();
  const std::string missing = (dir / "gone.sb2").string();
  std::string text;

  // Three failing calls come first and a good one last; the count of three below proves that
  // success shows no dialog.
  EXPECT_FALSE(Zip::MBS_ExtractProjectDotJsonTextFromZipFile(text, missing));
  EXPECT_FALSE(Zip::MBS_ExtractProjectDotJsonTextFromZipFile(text, path));
  EXPECT_FALSE(Zip::MBS_ExtractFileTextFromZipFile(text, path, "0.png"));
  EXPECT_TRUE(Zip::MBS_ExtractFileTextFromZipFile(text, path, "1.svg"));
  EXPECT_EQ(text, "<svg/>");

  ASSERT_EQ(dialogs.count(), 3u);
  EXPECT_EQ(dialogs.shown[0].message, "Scratch project file does not exist\r\n\r\n" + missing);
  EXPECT_EQ(dialogs.shown[1].message, "No project.json file in Scratch project file\r\n\r\n" + path);
  EXPECT_EQ(dialogs.shown[2].message, "No 0.png file in Scratch project file") << "the path has no placeholder";
  EXPECT_EQ(dialogs.shown[2].title, "Veltrix");
}

}  // namespace
