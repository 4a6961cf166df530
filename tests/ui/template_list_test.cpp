// The template list and the board's template.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include <QComboBox>
#include <QPushButton>

#include "core/App.h"
#include "ui/TemplateList.h"
#include "sim/program_rig.h"
#include "ui/winMain.h"

namespace {

// The folder name carries the process id, so test processes running at once do not share files. An
// ending in capitals counts as .sb2, notes.txt is dropped, and a missing folder gives an empty
// list instead of an error.
TEST(UiTemplateList, RowsAreTheSb2FilesSortedIgnoringCase) {
  const auto folder = std::filesystem::temp_directory_path() / ("veltrix-templates-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"b.sb2", "A.SB2", "notes.txt"}) std::ofstream(folder / name) << "";
  EXPECT_EQ(TemplateList::Rows(folder), (std::vector<std::string>{"A.SB2", "b.sb2"}));
  EXPECT_TRUE(TemplateList::Rows(folder / "missing").empty());
  std::filesystem::remove_all(folder);
}

TEST(UiTemplateList, BoardFindsItsTemplate) {
  // want is an index into rows, or -1 when no row fits. Plain NXT takes the MotorControl22 file
  // only when NXT_template.sb2 is absent. WeDo2.sb2 loses to x_wedo_template.sb2, so a matching
  // board name alone is not enough.
  const struct {
    const char* board;
    std::vector<std::string> rows;
    int want;
  } kCases[] = {
      {"NXT", {"NXT_template.sb2", "NXT_with_MotorControl22_template.sb2"}, 0},
      {"NXT", {"NXT_with_MotorControl22_template.sb2"}, 0},
      {"NXT with MotorControl22", {"NXT_template.sb2", "NXT_with_MotorControl22_template.sb2"}, 1},
      {"WeDo", {"WeDo2_template.sb2"}, 0},
      {"WeDo 2.0", {"WeDo_2.0_template.sb2", "wedo2_TEMPLATE.sb2"}, 1},
      {"WeDo", {"WeDo2.sb2", "x_wedo_template.sb2"}, 1},
      {"EV3", {"zerpin-t4.sb2"}, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.board);
    EXPECT_EQ(TemplateList::RowForBoard(c.rows, c.board), c.want);
  }
}

}  // namespace

namespace {

// With the shipped templates beside the program (built with the projects).
TEST(UiTemplateList, WindowSelectsTheBoardsTemplateAndOpensACopy) {
  sim::ProgramRig rig("[Target]\nBoard=NXT\n");
  winMain& w = rig.Open();
  if (w.popTemplateFiles->count() == 0) GTEST_SKIP() << "no templates beside the test program";
  EXPECT_TRUE(w.popTemplateFiles->isEnabled());
  EXPECT_TRUE(w.btnOpenTemplateFile->isEnabled());
  EXPECT_TRUE(w.btnSaveTemplateFile->isEnabled());
  // The list already shows NXT_template.sb2 while App::useTemplate still holds another name. After
  // the Open click below it holds the selected row's name without .sb2.
  EXPECT_EQ(App::useTemplate, "zerpin-t4");
  EXPECT_EQ(w.popTemplateFiles->currentText().toStdString(), "NXT_template.sb2");
  rig.ChooseBoard("WeDo 2.0");
  EXPECT_EQ(w.popTemplateFiles->currentText().toStdString(), "WeDo2_template.sb2");

  w.btnOpenTemplateFile->click();
  // This must be an ASSERT, because the next line reads opened[0]. The opened path carries an
  // Untitled name, not the template's own.
  ASSERT_EQ(rig.opened.size(), 1u);
  EXPECT_NE(rig.opened[0].find("Untitled_001.sb2"), std::string::npos) << rig.opened[0];
  EXPECT_EQ(App::useTemplate, "WeDo2_template");
}

}  // namespace
