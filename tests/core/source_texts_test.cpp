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

// Read only as the window's own file: a caption that is a call of a way in
// leaves its text to that way.
const char* const kWindowSource = R"source(void Window::Retitle(int n) {
  SetText(QString::fromStdString(Foreign::Foreign("Wrapped", {std::to_string(n)})));
  SetText(Foreign::Foreign(row->label));
  SetText(Label(n));
  SetText("Own caption");
}
)source";

TEST(CoreSourceTexts, FollowsEachShapeAndNothingElse) {
  const sim::PrivateHome folder("source-texts");
  // Two levels deep, so that the walk through the folders is tested along with the path kept in
  // where.
  std::filesystem::create_directories(folder.path() / "deep" / "er");
  coretest::WriteFile(folder.path() / "deep" / "er" / "sample.cpp", kSource);
  coretest::WriteFile(folder.path() / "deep" / "er" / "window.cpp", kWindowSource);
  // This path begins with deep/window, not deep/er/window, so the files limit of SetText has to
  // leave its caption out.
  coretest::WriteFile(folder.path() / "deep" / "window.cpp", "void Other() { SetText(\"Not the window's\"); }");
  coretest::WriteFile(folder.path() / "notes.txt", "Foreign::Foreign(\"not a source\");");

  // The order of this list shows in the expected results. The limit to Window::Make keeps
  // "Elsewhere" out, and place 0 of Foreign keeps "an argument" out, which stands in the second
  // argument.
  const std::vector<WayIn> ways = {
      {WayIn::Call, "Foreign", {{0}}},
      {WayIn::Call, "Tell", {{0}}},
      {WayIn::Rows, "Row", {{1}}},
      {WayIn::Held, "status", {}},
      {WayIn::Call, "setText", {{0}}, "Window::Make"},
      {.shape = WayIn::Call, .name = "SetText", .places = {{0}}, .files = "deep/er/window"},
  };
  const coretest::SourceTexts read = coretest::ReadSourceTexts(folder.path(), ways);

  std::vector<std::string> texts, where;
  for (const coretest::FoundText& found : read.texts) {
    texts.push_back(found.text);
    where.push_back(found.where);
  }
  // Texts come file by file, and within a file way by way in the order of the list: "Inner" stands
  // below Tell's "Up" in the sample but comes before it, because Foreign is listed first.
  // "Wrapped" follows "Caption" because it is in the next file. A conditional argument gives both
  // its branches, "Up" and "Down".
  EXPECT_EQ(texts, (std::vector<std::string>{"raw \"text\"", "Inner", "Up", "Down", "First label", "Tab\tand \"quote\"",
                                             "Third label", "Held", "Caption", "Wrapped", "Own caption"}));
  EXPECT_EQ(where[2], "deep/er/sample.cpp:9");

  std::vector<std::string> passed;
  for (const coretest::PassedOn& p : read.passedOn) passed.push_back(p.expression);
  // SetText(Foreign::Foreign(row->label)) counts once, for the inner call. Label(n) is no way in,
  // so the whole call is reported as an expression.
  EXPECT_EQ(passed, (std::vector<std::string>{"text", "kOne.label", "row->label", "Label(n)"}));
}

// Where each passed-on expression stands: the heads and bodies of functions
// and lambdas among the look-alikes of a body, "(...) {" of a statement, a
// constructor's initialisers and braced values.
const char* const kFunctionsSource = R"source(Window::Window(const std::string& title, int size)
    : QWidget(nullptr), title_{title}, rows_{{"a"}, {"b"}} {
  Foreign(title);
}
std::string Pick(bool up, const std::string& text = "", const char* other = nullptr) noexcept {
  if (up) { Foreign(text); }
  for (const auto& row : kRows) Foreign(row.label);
  while (up) { Foreign(other); }
  switch (size) { case 1: { Foreign(up ? text : other); } }
  try { } catch (const std::exception& error) { Foreign(error); }
  const std::vector<std::string> list{text, other};
  const auto say = [&](const std::string& english) -> std::vector<int> { return Foreign(english); };
  auto later = [text] { Foreign(text); };
  Foreign(list[0]);
  return {};
}
struct Holder {
  void Show(std::string message) const { Foreign(message); }
};
Foreign(outside);
)source";

// A parameter's position counts from 0 in the nearest function or lambda. Pick's text is therefore
// at 1, while the same name captured by the lambda later is at -1, since that lambda has no
// parameters.
TEST(CoreSourceTexts, TellsTheFunctionAndParameterOfWhatIsPassedOn) {
  const sim::PrivateHome folder("source-functions");
  coretest::WriteFile(folder.path() / "functions.cpp", kFunctionsSource);
  // The results point into the list of ways, which here is a temporary that ends with this
  // statement. The way of an entry must not be read below.
  const coretest::SourceTexts read = coretest::ReadSourceTexts(folder.path(), {{WayIn::Call, "Foreign", {{0}}}});

  std::vector<std::string> seen;
  for (const coretest::PassedOn& p : read.passedOn)
    seen.push_back(p.expression + " in [" + p.function + "]" + (p.inLambda ? " lambda" : "") + " at " +
                   std::to_string(p.parameter));
  // The entries stand in source order. The variable of a catch and list[0] are no parameters and
  // give -1, and after the two lambdas list[0] belongs to Pick again. Show carries no class name
  // because its definition inside Holder writes none.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "title in [Window::Window] at 0",
                      "text in [Pick] at 1",
                      "row.label in [Pick] at -1",
                      "other in [Pick] at 2",
                      "text in [Pick] at 1",
                      "other in [Pick] at 2",
                      "error in [Pick] at -1",
                      "english in [Pick] lambda at 0",
                      "text in [Pick] lambda at -1",
                      "list[0] in [Pick] at -1",
                      "message in [Show] at 0",
                      "outside in [] at -1",
                  }));
}

}  // namespace
