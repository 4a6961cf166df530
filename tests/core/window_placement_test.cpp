/*
 * Checks how a window's place survives closing, saving, loading and opening again. The records
 * live in the global App::dWindow: closing a window or loading settings fills it, saving writes it
 * out, and opening a window applies its record. The settings file has to be chosen before either
 * loading or saving. Sections are compared as text, so the tests also fix the file's layout.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "core/App.h"
#include "core/IniFile.h"
#include "core_test_support.h"

namespace {

class CoreWindowPlacement : public testing::Test {
 protected:
  // The records are global and would carry over from the test before. The geometry 50, 60, 300,
  // 200 is what remains wherever a record applies nothing.
  void SetUp() override {
    App::dWindow.clear();
    window_.setGeometry(50, 60, 300, 200);
  }
  void Load(const std::string& text) {
    coretest::WriteFile(home_ / "p.ini", text);
    IniFile::IniFile_SetFile((home_ / "p.ini").string());
    App::LoadSettings_Form("");
  }
  // Writes the records to a file of its own and returns its text. The settings go between the
  // begin and the end of a block write, and the file is read only after that end.
  std::string Save() {
    IniFile::IniFile_SetFile((home_ / "out.ini").string());
    IniFile::IniFile_BlockWriteBegin();
    App::SaveSettings_Form("");
    IniFile::IniFile_BlockWriteEnd();
    return coretest::ReadFile(home_ / "out.ini");
  }

  coretest::TempHome home_;
  QWidget window_;
};

// State -2 keeps the place and drops the size: closed at 200, 120 with 741 by 440, the window
// opens at 200, 120 with its own 300 by 200.
TEST_F(CoreWindowPlacement, FixedWindowComesBackAtItsPlaceWithItsDesignSize) {
  QWidget closing;
  closing.setGeometry(200, 120, 741, 440);
  App::FormClosed(closing, "winMain", -2);
  Load(Save());
  App::FormOpened(window_, "winMain");
  EXPECT_EQ(window_.geometry(), QRect(200, 120, 300, 200));
}

// QRect takes left before top, so Top=10 and Left=20 become (20, 10). Shortened state names such
// as "fix" and "Min" are understood. A value that is zero, negative or no number leaves that one
// edge as it was.
TEST_F(CoreWindowPlacement, StatesFromTheFile) {
  const struct {
    const char* why;
    const char* section;
    QRect want;
  } kCases[] = {
      {"Normal restores the size", "State=Normal\nTop=10\nLeft=20\nHeight=100\nWidth=150\n", QRect(20, 10, 150, 100)},
      {"Fixed never applies a size", "State=fix\nTop=10\nLeft=20\nHeight=100\nWidth=150\n", QRect(20, 10, 300, 200)},
      {"Minimised is not minimised", "State=Min\nTop=10\nLeft=20\nHeight=100\nWidth=150\n", QRect(20, 10, 150, 100)},
      {"zero and negative are not applied", "State=Normal\nTop=0\nLeft=-20\nHeight=abc\n", QRect(50, 60, 300, 200)},
      {"Reset gives no record", "State=Reset\nTop=10\n", QRect(50, 60, 300, 200)},
      {"empty state gives no record", "State=\nTop=10\n", QRect(50, 60, 300, 200)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // Without this, a row that gives no record would open with the one before it.
    App::dWindow.clear();
    window_.setGeometry(50, 60, 300, 200);
    Load(std::string("[Forms]\n1=w\n[w Form]\n") + c.section);
    App::FormOpened(window_, "w");
    EXPECT_EQ(window_.geometry(), c.want);
    EXPECT_FALSE(window_.isMaximized());
  }
}

TEST_F(CoreWindowPlacement, MaximisedAfterItsEdgesAreSet) {
  Load("[Forms]\n1=w\n[w Form]\nState=max\nTop=10\nLeft=20\n");
  App::FormOpened(window_, "w");
  EXPECT_TRUE(window_.windowState() & Qt::WindowMaximized);
}

// The list is read from 1 up to the first number missing. As 2 is absent, b under 3 is not
// reached, though its section exists.
TEST_F(CoreWindowPlacement, ListAfterAGapIsNotRead) {
  Load("[Forms]\n1=a\n3=b\n[a Form]\nState=Fixed\nTop=5\n[b Form]\nState=Fixed\nTop=6\n");
  EXPECT_TRUE(App::dWindow.contains("a"));
  EXPECT_FALSE(App::dWindow.contains("b"));
}

// A top of 0 leaves the whole record alone, its left edge of 30 included. Height and width are
// written back too, although a fixed window does not use them.
TEST_F(CoreWindowPlacement, ClosingAtTheTopEdgeKeepsTheEarlierPlace) {
  Load("[Forms]\n1=w\n[w Form]\nState=Fixed\nTop=120\nLeft=200\nHeight=9\nWidth=8\n");
  QWidget closing;
  closing.setGeometry(30, 0, 100, 100);
  App::FormClosed(closing, "w", -2);
  EXPECT_EQ(Save(), "\n[Forms]\n1=w\n\n[w Form]\nState=Fixed\nTop=120\nLeft=200\nHeight=9\nWidth=8\n\n");
}

// State 5 has no name in the file, so Reset is written without edges. Reading that gives no
// record, and the window starts afresh.
TEST_F(CoreWindowPlacement, UnknownStateIsWrittenAsResetAlone) {
  App::FormClosed(window_, "other", 5);
  const std::string saved = Save();
  EXPECT_EQ(saved, "\n[Forms]\n1=other\n\n[other Form]\nState=Reset\n\n");
  App::dWindow.clear();
  Load(saved);
  EXPECT_TRUE(App::dWindow.empty());
}

}  // namespace
