/*
 * Pins down the text helpers for requests, formatting, delimited lists and paths, mostly at their
 * edges: missing ends, empty items and broken escapes. Nearly every check is a plain call with a
 * fixed result, and the tests share no state that changes. Only the list helpers for adding and
 * taking work on the caller's string, so there the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "core/File.h"
#include "core/Utility.h"

namespace {

const std::string kRequest = "POST /x HTTP/1.1\r\nHost: a\r\ncontent-length:12";

// The search for a header starts behind the first CR LF, so "Host: x" in the first line is not
// found. Names match whatever their case, and the value is trimmed. An empty name asks for the
// request line, which counts only when a CR LF ends it.
TEST(CoreRequestText, HeaderValues) {
  const struct {
    const char* why;
    std::string request, name, want;
  } kCases[] = {
      {"last line without CR LF", kRequest, "Content-Length", "12"},
      {"blank after the colon", "POST /x HTTP/1.1\r\nContent-Length: 12", "Content-Length", "12"},
      {"value ends at the next CR LF", "GET / HTTP/1.1\r\nHost:  a b \r\nX: y", "host", "a b"},
      {"name only in the request line", "Host: x\r\nA: b", "Host", ""},
      {"empty name gives the request line", "  GET / HTTP/1.1 \r\nA: b", "", "GET / HTTP/1.1"},
      {"no CR LF at all", "GET / HTTP/1.1", "", ""},
      {"name must be followed by the colon", "GET /\r\nHostname: a", "Host", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Utility::GetHeader(c.request, c.name), c.want);
  }
}

// Tokens count from 0, so 1 is the path. Each blank separates: "GET  /poll" splits into "GET", ""
// and "/poll".
TEST(CoreRequestText, RequestLineTokensAndPath) {
  EXPECT_EQ(Utility::GetCommand_Part("GET /poll HTTP/1.1\r\n", 1), "/poll");
  EXPECT_EQ(Utility::GetCommand_Part("GET  /poll HTTP/1.1\r\n", 1), "") << "two blanks give an empty token";
  EXPECT_EQ(Utility::GetCommand_Part("GET /poll HTTP/1.1\r\n", 3), "");
  EXPECT_EQ(Utility::GetCommand_Part("GET /poll HTTP/1.1", 1), "") << "no CR LF, no request line";
  EXPECT_EQ(Utility::GetUrl("GET /motorOn/motor+A HTTP/1.1\r\n"), "/motorOn/motor A");
  // A plus sign that comes out of %2B must stay one; turning plus signs into blanks after decoding
  // would give "/x y".
  EXPECT_EQ(Utility::GetUrl("GET /x%2By HTTP/1.1\r\n"), "/x+y");
}

// A percent sign without two hex digits behind it stays as it is, and reading goes on at the next
// character. In "%%41" the first sign is kept and %41 becomes A. Decoded bytes need not be valid
// UTF-8, as the lone \xe9 shows. The expected values are std::string because a zero byte would end
// a C string.
TEST(CoreRequestText, UrlDecodeKeepsBrokenEscapes) {
  const struct {
    const char* in;
    std::string want;
  } kCases[] = {
      {"a%2Fb", "a/b"},
      {"hello+world", "hello world"},
      {"hello%20world", "hello world"},
      {"1%2B1", "1+1"},
      {"%e9t%C3%A9", "\xe9t\xc3\xa9"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz1", "%zz1"},
      {"%%41", "%A"},
      {"%00", std::string(1, '\0')},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Utility::UrlDecode(c.in), c.want);
  }
}

TEST(CoreTextFormatting, QuoteStripPadReplace) {
  // An empty text gives one quotation mark, not a pair.
  EXPECT_EQ(Utility::DOUBLE_QUOTE(""), "\"");
  EXPECT_EQ(Utility::DOUBLE_QUOTE("a b"), "\"a b\"");
  EXPECT_EQ(Utility::MacStrip("Disk:Users:me:x.sb2"), "/Users/me/x.sb2");
  EXPECT_EQ(Utility::MacStrip("/Users/me/x.sb2"), "/Users/me/x.sb2");
  // The second argument is a least width: 7 is padded to "007", but 1234 keeps its four digits.
  EXPECT_EQ(Utility::FNnum(7, 3), "007");
  EXPECT_EQ(Utility::FNnum(12, 3), "012");
  EXPECT_EQ(Utility::FNnum(1234, 3), "1234");
  EXPECT_EQ(Utility::FNnum(5, 0), "5");
  EXPECT_EQ(Utility::ReplaceAllExactCase("banana", "a", "ä"), "bänänä");
  EXPECT_EQ(Utility::ReplaceAllExactCase("Anna", "a", "ä"), "Annä");
  EXPECT_EQ(Utility::ReplaceAllExactCase("AAa", "a", "x"), "AAx");
  EXPECT_EQ(Utility::ReplaceAllExactCase("aaa", "aa", "a"), "aa") << "no overlaps, no second search";
  EXPECT_EQ(Utility::Trim(" \t a b \r\n"), "a b");
}

// An empty list takes its first item without a delimiter, and later items, even empty or repeated
// ones, each bring one: "a", then "a|", then "a||a".
TEST(CoreDelimitedList, AddTakeContainSort) {
  std::string list;
  Utility::List_Add(list, "a", "|");
  Utility::List_Add(list, "", "|");
  Utility::List_Add(list, "a", "|");
  EXPECT_EQ(list, "a||a");

  std::string walk = "a||b";
  EXPECT_EQ(Utility::List_GetFirst(walk, "|"), "a");
  // An empty item and a used-up list both give "", so a loop has to test the list itself to know
  // when to stop.
  EXPECT_EQ(Utility::List_GetFirst(walk, "|"), "");
  EXPECT_EQ(Utility::List_GetFirst(walk, "|"), "b");
  EXPECT_EQ(walk, "");
  EXPECT_EQ(Utility::List_GetFirst(walk, "|"), "");

  std::string one = "COM1";
  EXPECT_EQ(Utility::List_GetFirst(one, "|"), "COM1");
  EXPECT_EQ(one, "");

  EXPECT_TRUE(Utility::List_Contains(" a | b ", "b", "|"));
  EXPECT_TRUE(Utility::List_Contains("a|B", "b", "|"));
  EXPECT_FALSE(Utility::List_Contains("a|b", " b", "|")) << "the item itself is not trimmed";
  // An empty list holds no item at all, not even an empty one.
  EXPECT_FALSE(Utility::List_Contains("", "", "|"));

  // The empty item is kept and sorts first, which puts a delimiter at the front.
  EXPECT_EQ(Utility::List_Sort("b|A|c||a", "|"), "|A|a|b|c");
  EXPECT_EQ(Utility::List_Sort("", "|"), "");
}

// The folder ends with the last colon, slash or backslash, whichever comes last, and keeps it:
// "a/b:c" gives "a/b:". Without a separator there is no folder part.
TEST(CoreFilePath, FolderPart) {
  const struct {
    const char* path;
    const char* want;
  } kCases[] = {
      {"Disk:Apps:Tool", "Disk:Apps:"},
      {"/usr/local/bin/tool", "/usr/local/bin/"},
      {"C:\\Tools\\x.exe", "C:\\Tools\\"},
      {"tool", ""},
      {"a/b:c", "a/b:"},
      {"/", "/"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(File::File_GetFilePath(c.path), c.want);
  }
}

}  // namespace
