// The reader of translated texts, on a source that holds every shape it
// follows and the look-alikes it must leave alone.
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "sim/private_home.h"
#include "source_texts.h"

namespace {

using coretest::WayIn;

const char* const kSource = R"source(#include "not/a/text.h"
// Foreign::Foreign("in a comment");
/* Foreign::Foreign("in a block comment") */
void Tell(const std::string& text) { Foreign::Say(Foreign::Foreign(text), 0, "Title"); }
struct Row { const char* name; const char* label; };
constexpr Row kRows[] = {{"A", "First " "label"}, {"B", "Tab\tand \"quote\""}};
constexpr Row kOne{"C", "Third label"};
void f(bool up) {
  Tell(up ? "Up" : "Down");
  Foreign::Foreign(R"(raw "text")", {"an argument"});
  const char quote = '"';
  Foreign::Foreign(kOne.label);
  status = "Held";
  other.status = Foreign::Foreign("Inner", {}), next = "Not held";
}
void Window::Make() const { setText("Caption"); }
void Other() { setText("Elsewhere"); }
)source";

TEST(CoreSourceTexts, FollowsEachShapeAndNothingElse) {
  const sim::PrivateHome folder("source-texts");
  std::filesystem::create_directories(folder.path() / "deep" / "er");
  coretest::WriteFile(folder.path() / "deep" / "er" / "sample.cpp", kSource);
  coretest::WriteFile(folder.path() / "notes.txt", "Foreign::Foreign(\"not a source\");");

  const std::vector<WayIn> ways = {
      {WayIn::Call, "Foreign", {{0}}},
      {WayIn::Call, "Tell", {{0}}},
      {WayIn::Rows, "Row", {{1}}},
      {WayIn::Held, "status", {}},
      {WayIn::Call, "setText", {{0}}, "Window::Make"},
  };
  const coretest::SourceTexts read = coretest::ReadSourceTexts(folder.path(), ways);

  std::vector<std::string> texts, where;
  for (const coretest::FoundText& found : read.texts) {
    texts.push_back(found.text);
    where.push_back(found.where);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"raw \"text\"", "Inner", "Up", "Down", "First label", "Tab\tand \"quote\"",
                                             "Third label", "Held", "Caption"}));
  EXPECT_EQ(where[2], "deep/er/sample.cpp:9");

  std::vector<std::string> passed;
  for (const coretest::PassedOn& p : read.passedOn) passed.push_back(p.expression);
  EXPECT_EQ(passed, (std::vector<std::string>{"text", "kOne.label", "Foreign::Foreign(\"Inner\",{})"}));
}

}  // namespace
