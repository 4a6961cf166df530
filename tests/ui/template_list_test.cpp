// The template list and the board's template.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "ui/TemplateList.h"

namespace {

TEST(UiTemplateList, RowsAreTheSb2FilesSortedIgnoringCase) {
  const auto folder = std::filesystem::temp_directory_path() / ("veltrix-templates-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"b.sb2", "A.SB2", "notes.txt"}) std::ofstream(folder / name) << "";
  EXPECT_EQ(TemplateList::Rows(folder), (std::vector<std::string>{"A.SB2", "b.sb2"}));
  EXPECT_TRUE(TemplateList::Rows(folder / "missing").empty());
  std::filesystem::remove_all(folder);
}

TEST(UiTemplateList, BoardFindsItsTemplate) {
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
