#pragma once
// The English texts the program's sources hand to the translation: read from
// the C++ text itself, so that a language file can be checked against what
// the program will ask it. A small tokenizer and a few shapes of code, not a
// compiler: what it cannot follow it reports instead of guessing.
#include <filesystem>
#include <string>
#include <vector>

namespace coretest {

struct Token {
  enum Kind { Word, Text, Mark } kind;
  std::string text;  // a Text token holds the literal's value, adjacent literals joined
  int line;
};

// Comments, preprocessor lines, character and number literals are left out.
std::vector<Token> Tokenize(const std::string& source);

// Where a shape of code keeps an English text: an argument (or a row's
// field) by position, and inside a braced argument, its field.
struct TextPlace {
  int index;
  int field = -1;  // -1: the argument itself
};

// One way a text reaches the translation.
struct WayIn {
  enum Shape {
    Call,  // name(...): the texts are arguments
    Rows,  // name var{...}, name var(...), name var[] = {{...}, ...}: the texts are fields of each row
    Held,  // name = ...: the text is the value
  } shape;
  const char* name;
  std::vector<TextPlace> places;  // unused for Held
  const char* within = nullptr;  // only inside this function's body ("winMain::CreateControls")
  const char* files = nullptr;  // only in the files whose path from the root begins so ("ui/winMain")
};

struct FoundText {
  std::string text;
  std::string where;  // file:line
  const WayIn* way;
};

// A place that holds no literal but an expression: a text decided elsewhere.
// A value that is itself a call of one of the ways in is none: that way reads
// its text.
struct PassedOn {
  std::string expression;  // its tokens run together, "row->portLabel"
  std::string where;
  const WayIn* way;
  // The innermost named function around it, as its definition names it
  // ("winMain::CreateControls"); empty outside any.
  std::string function = "";
  bool inLambda = false;  // a lambda inside that function is nearer
  // The expression's position among the parameters of the nearest function
  // or lambda, when it is one of them; else -1.
  int parameter = -1;
};

struct SourceTexts {
  std::vector<FoundText> texts;
  std::vector<PassedOn> passedOn;
};

// Every .cpp and .h below root, in any folder.
SourceTexts ReadSourceTexts(const std::filesystem::path& root, const std::vector<WayIn>& ways);

}  // namespace coretest
