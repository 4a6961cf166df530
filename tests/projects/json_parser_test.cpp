/*
 * Pins down how JSON_Parser cuts a text into tokens. The parser is used through static calls that
 * share one current text: SetText replaces it and GetToken hands out the next piece until it
 * returns "". Tokens() wraps that cycle, and the tests compare its lists with fixed ones or join
 * them back together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "projects/JSON_Parser.h"

namespace {

// Every token up to the first "", then one more call to see that "" stays.
std::vector<std::string> Tokens(const std::string& text) {
  JSON_Parser::SetText(text);
  std::vector<std::string> tokens;
  for (std::string t = JSON_Parser::GetToken(); !t.empty(); t = JSON_Parser::GetToken()) tokens.push_back(t);
  EXPECT_EQ(JSON_Parser::GetToken(), "");
  return tokens;
}

using List = std::vector<std::string>;

TEST(ProjectJsonTokens, CutsAsTheTranslationExpects) {
  // Blanks and commas form one run, while a colon directly after a string belongs to it. Thus
  // "menus": { gives three tokens, the key with its colon, the blank and the brace, but a blank
  // before the colon makes the colon a token of its own.
  const struct {
    const char* why;
    std::string text;
    List want;
  } kCases[] = {
      {"empty text", "", {}},
      {"comma and blank travel together", "one, two", {"one", ", ", "two"}},
      {"key keeps its colon", "\"menus\": {\n", {"\"menus\":", " ", "{", "\n"}},
      {"blank before the colon parts it", "\"menus\" : x", {"\"menus\"", " ", ":", " ", "x"}},
      {"only the first colon joins", "\"a\":: b", {"\"a\":", ":", " ", "b"}},
      {"bracket glued to an item is one bare token", "[\"a\", \"b\"]", {"[\"a\"", ", ", "\"b\"", "]"}},
      {"bracket with a blank stands alone", "[ \"a\", \"b\" ]", {"[", " ", "\"a\"", ", ", "\"b\"", " ", "]"}},
      {"unclosed string ends the text", "x \"abc", {"x", " ", "\"abc"}},
      {"every white space kind is one run", ", \r\n\t ,x", {", \r\n\t ,", "x"}},
      {"a string keeps blanks, commas and brackets", "\"a, [b]\"", {"\"a, [b]\""}},
      {"escaped quote ends the string early", "\"say \\\"hi\\\"\"", {"\"say \\\"", "hi\\\"\""}},
      {"bytes above 127 are ordinary", "\"h\xc3\xa9\" \xe2\x82\xac", {"\"h\xc3\xa9\"", " ", "\xe2\x82\xac"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Tokens(c.text), c.want);
  }
}

TEST(ProjectJsonTokens, JoinBackToTheText) {
  // The third text is built with a length of 9, so its inner zero bytes and the literal's closing
  // zero all count. Built from a plain char pointer it would end at the first zero and be empty.
  const std::string kTexts[] = {
      "{\"objName\": \"Stage\", \"info\": {\"savedExtensions\": [{\"menus\": {}}]}}",
      "\"a\"\"b\":::,,\"",
      std::string("\0\"\0\":\0 x", 9),
      "]]]}{ :\"\":",
  };
  for (const std::string& text : kTexts) {
    std::string joined;
    for (const std::string& t : Tokens(text)) joined += t;
    EXPECT_EQ(joined, text);
  }
}

TEST(ProjectJsonTokens, SetTextDropsTheEarlierText) {
  JSON_Parser::SetText("first second");
  // Stops after one token on purpose, so that "second" is still unread when the next SetText
  // comes.
  EXPECT_EQ(JSON_Parser::GetToken(), "first");
  EXPECT_EQ(Tokens("other"), List{"other"});
}

}  // namespace
