/*
 * Checks the settings file's reader and writer on small files made for each case. Reading works
 * through shared state: IniFile_SetFile names the file, IniFile_SetSection the section, and the
 * read calls look up a key there or give back the caller's default. Writing collects lines between
 * IniFile_BlockWriteBegin and IniFile_BlockWriteEnd, which replaces the whole file and returns
 * whether that worked. The last cases feed damaged, random and huge files, from which the reader
 * must still return.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "core/IniFile.h"
#include "core_test_support.h"
#include "sim/dialog_recorder.h"

namespace {

using namespace IniFile;

class CoreIniFile : public testing::Test {
 protected:
  // The same path is used again with new text, so the tests rely on IniFile_SetFile forgetting
  // what was read from it before.
  void Use(const std::string& text) {
    coretest::WriteFile(file_, text);
    IniFile_SetFile(file_.string());
  }
  // Sets the section on each call, so reads from different sections can be mixed. The default is a
  // visible word, which tells a miss from an empty value.
  std::string Read(const std::string& section, const std::string& key, const std::string& def = "default") {
    IniFile_SetSection(section);
    return IniFile_ReadString(key, def);
  }

  // Must stay above file_, whose initializer uses it; members are built in the order of their
  // declaration.
  coretest::TempHome home_;
  std::filesystem::path file_ = home_ / "test.ini";
};

TEST_F(CoreIniFile, LineSyntax) {
  Use("top=before any header\n"
      "[ Target ]\n"
      "  Board = NXT \n"
      "a = b=c\n"
      "=x\n"
      "just text\n"
      "; note=x\n"
      "empty=\n"
      "[Forms]]\n"
      "k=v\n"
      "[Open\n"
      "k=w\r\n");
  const struct {
    const char* why;
    const char* section;
    const char* key;
    const char* want;
  } kCases[] = {
      {"blanks around = and the header", "Target", "Board", "NXT"},
      {"other letter case", "TARGET", "board", "NXT"},
      {"value keeps later =", "Target", "a", "b=c"},
      {"no comment syntax", "Target", "; note", "x"},
      {"empty value gives the default", "Target", "empty", "default"},
      {"stray text is no key", "Target", "just text", "default"},
      {"one ] is removed", "Forms]", "k", "v"},
      {"header without ]", "Open", "k", "w"},
      {"key before any header", "", "top", "before any header"},
      {"that key only in section \"\"", "Target", "top", "default"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Read(c.section, c.key), c.want);
  }
}

TEST_F(CoreIniFile, RescanSearchesOnlyTheFirstRunOfASection) {
  // Target occurs twice. The search for Board ends at [Ports], so Board=late in the second run is
  // not found; the keys of a section must therefore stand together.
  Use("[Target]\nPort0=a\n[Ports]\nList=x\n[Target]\nBoard=late\n");
  EXPECT_EQ(Read("Target", "Board"), "default");
  EXPECT_EQ(Read("Target", "Port0"), "a");
  EXPECT_EQ(Read("Ports", "List"), "x") << "the next-line read answers";
}

TEST_F(CoreIniFile, ReadsInAnyOrderAndEmptyFiles) {
  Use("[S]\na=1\nb=2\nc=3\n");
  // Reading c first means that a lies behind the last hit and needs a new search from the top,
  // while b then follows directly after a. A miss must not disturb the next read either, so a is
  // read once more.
  EXPECT_EQ(Read("S", "c"), "3");
  EXPECT_EQ(Read("S", "a"), "1");
  EXPECT_EQ(Read("S", "b"), "2");
  EXPECT_EQ(Read("S", "missing"), "default");
  EXPECT_EQ(Read("S", "a"), "1");

  // Blank lines alone and an absent file behave alike: every key gives its default, and a=1 from
  // the file before is gone.
  Use("\n  \n\n");
  EXPECT_EQ(Read("S", "a"), "default");
  IniFile_SetFile((home_ / "absent.ini").string());
  EXPECT_EQ(Read("S", "a"), "default");
}

TEST_F(CoreIniFile, BooleansAndNumbers) {
  Use("[S]\nb1=Yes\nb2=y\nb3=TRUE\nb4=No\nb5=1\nb6=off\nb7=\nn1=42\nn2=-20 px\nn3=x\nn4=99999999999\n");
  IniFile_SetSection("S");
  EXPECT_TRUE(IniFile_ReadBoolean("b1", false));
  EXPECT_TRUE(IniFile_ReadBoolean("b2", false));
  EXPECT_TRUE(IniFile_ReadBoolean("b3", false));
  EXPECT_FALSE(IniFile_ReadBoolean("b4", true));
  // A value that is present but not a word for yes counts as false, even against a default of
  // true, and 1 is no such word. The empty b7 counts as absent and gives the default.
  EXPECT_FALSE(IniFile_ReadBoolean("b5", true));
  EXPECT_FALSE(IniFile_ReadBoolean("b6", true));
  EXPECT_TRUE(IniFile_ReadBoolean("b7", true));
  EXPECT_EQ(IniFile_ReadNumber("n1", 0), 42);
  // The number at the start counts and the rest of the text is ignored.
  EXPECT_EQ(IniFile_ReadNumber("n2", 0), -20);
  // A present value without a number gives 0, not the default 7; that is kept for a missing key.
  // 99999999999 does not fit 32 bits and stops at INT32_MAX instead of wrapping round.
  EXPECT_EQ(IniFile_ReadNumber("n3", 7), 0);
  EXPECT_EQ(IniFile_ReadNumber("n4", 0), INT32_MAX);
  EXPECT_EQ(IniFile_ReadNumber("none", 7), 7);
}

TEST_F(CoreIniFile, BlockWriteLayout) {
  IniFile_SetFile(file_.string());
  IniFile_BlockWriteBegin();
  IniFile_SetSection("A");
  IniFile_WriteString("k", "v");
  // B gets no key before C is set, so its header is not written: a header goes out with the
  // section's first key.
  IniFile_SetSection("B");
  IniFile_SetSection("C");
  IniFile_WriteString("x", "");
  IniFile_WriteBoolean("flag", true);
  IniFile_WriteNumber("n", -5);
  EXPECT_TRUE(IniFile_BlockWriteEnd());
  EXPECT_EQ(coretest::ReadFile(file_), "\n[A]\nk=v\n\n[C]\nx=\nflag=Yes\nn=-5\n\n");

  // A block stands for the whole file, so an empty one removes all earlier keys and leaves a
  // single line break. Code that saves must write every setting it wants to keep.
  IniFile_BlockWriteBegin();
  IniFile_BlockWriteEnd();
  EXPECT_EQ(coretest::ReadFile(file_), "\n");
}

TEST_F(CoreIniFile, ValueWithALineBreakStaysOneLine) {
  IniFile_SetFile(file_.string());
  IniFile_BlockWriteBegin();
  IniFile_SetSection("Target");
  // Written as it is, this value would put Board=EV3 on a line of its own above the real Board,
  // and the reader would find it first. The inner line break becomes a blank, and the one at the
  // end is gone when the value is read back.
  IniFile_WriteString("Port0", "ttyUSB0\nBoard=EV3\r");
  IniFile_WriteString("Board", "WeDo");
  IniFile_BlockWriteEnd();
  EXPECT_EQ(Read("Target", "Board"), "WeDo");
  EXPECT_EQ(Read("Target", "Port0"), "ttyUSB0 Board=EV3");
}

TEST_F(CoreIniFile, FailedWriteKeepsTheOldFileAndSaysSo) {
  sim::DialogRecorder dialogs;
  Use("[S]\nkeep=me\n");
  // A folder where the temporary file should go makes the replacement fail.
  const std::filesystem::path blocked = home_ / "blocked";
  // settings.ini itself is made as a folder, so no file can be put in its place.
  std::filesystem::create_directories(blocked / "settings.ini");
  IniFile_SetFile((blocked / "settings.ini").string());
  IniFile_BlockWriteBegin();
  IniFile_SetSection("S");
  IniFile_WriteString("new", "value");
  EXPECT_FALSE(IniFile_BlockWriteEnd());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].message.find("Could not save the settings file"), std::string::npos);

  // The real case: the file stays byte for byte when its folder cannot be written.
  std::filesystem::permissions(home_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  IniFile_SetFile(file_.string());
  IniFile_BlockWriteBegin();
  IniFile_SetSection("S");
  IniFile_WriteString("new", "value");
  // The result is kept so that the folder can be made writable again before anything is checked.
  const bool saved = IniFile_BlockWriteEnd();
  std::filesystem::permissions(home_.path(), std::filesystem::perms::owner_all);
  if (!saved) {  // root may write anyway
    EXPECT_EQ(coretest::ReadFile(file_), "[S]\nkeep=me\n");
    EXPECT_EQ(dialogs.shown.size(), 2u);
  }
}

TEST_F(CoreIniFile, BadFilesLoadWhatTheyCan) {
  std::string binary;
  // 37 is odd, so 256 steps visit each byte value once and 512 visit it twice. The noise thus also
  // holds brackets, equals signs and line breaks.
  for (int i = 0; i < 512; ++i) binary += char(i * 37);
  // The texts are std::string because one case holds a NUL, which would end a plain literal; its
  // lengths, 15 and 6, are given by hand for that reason.
  const struct {
    const char* why;
    std::string text;
    std::string want;
  } kCases[] = {
      {"truncated in the middle of a key line", "[S]\nkey=value\nBoa", "value"},
      {"binary noise around the key", binary + "\n[S]\nkey=value\n" + binary, "value"},
      {"NUL bytes in a line", std::string("[S]\nkey=va\0lue\n", 15), std::string("va\0lue", 6)},
      {"an overlong line before the key", "[S]\n" + std::string(200000, 'x') + "\nkey=value\n", "value"},
      {"CR LF line ends", "[S]\r\nkey=value\r\n", "value"},
      {"unknown sections", "[Zzz]\nkey=no\n[S]\nkey=value\n[Other]\n", "value"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    Use(c.text);
    EXPECT_EQ(Read("S", "key"), c.want);
  }
}

// Files made of the syntax's own pieces in random order: every read returns.
TEST_F(CoreIniFile, TokenSoupNeverBreaksTheReader) {
  const std::string kPieces[] = {"[",   "]", "=", "\n", "\r\n", " ", "\t", "S", "key", "Forms", std::string(1, '\0'),
                                 "\xFF"};
  // The fixed seed gives the same 200 files on every run, so a failure can be repeated.
  std::mt19937 random(20261221);
  for (int file = 0; file < 200; ++file) {
    std::string text;
    for (int piece = 0; piece < 80; ++piece) text += kPieces[random() % std::size(kPieces)];
    Use(text);
    for (const char* section : {"S", "", "Forms", "S]"}) {
      IniFile_SetSection(section);
      IniFile_ReadString("key", "");
      IniFile_ReadNumber("S", 0);
      IniFile_ReadBoolean("key", false);
    }
  }
}

TEST_F(CoreIniFile, EnormousFileIsReadOnlyAtItsStart) {
  std::string huge = "[S]\nkey=value\n";
  // About 3 MB of filler puts [Late] beyond the part that is read. The 200,000-character line in
  // the case above is still read past, so the limit lies between these sizes.
  huge += std::string(3 << 20, '=');
  huge += "\n[Late]\nkey=never\n";
  Use(huge);
  EXPECT_EQ(Read("S", "key"), "value");
  EXPECT_EQ(Read("Late", "key"), "default");
}

}  // namespace
