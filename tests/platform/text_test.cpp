/*
 * Pins down the text helpers: comparison, search and replacement that ignore case in UTF-8, case
 * conversion, and numbers read from the start of a text. Letters are matched whole while offsets
 * count bytes, and invalid bytes match only themselves. The number tests separate parsing, which
 * may give infinity, from conversion to 32 bits, which clamps.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(PlatformText, EqualityIgnoresCaseAlsoForUtf8Letters) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } kCases[] = {
      {"PicoBoard", "picoboard", true},
      {"WeDo 2.0", "WEDO 2.0", true},
      {"é", "É", true},
      {"Moteur à gauche", "MOTEUR À GAUCHE", true},
      {"straße", "STRASSE", false},  // one letter per letter: ß does not become SS
      {"e", "é", false},
      {"abc", "abcd", false},
      {"abc", "abcé", false},
      {"xé", "yé", false},
      {"", "", true},
      // The Kelvin sign folds to "k": texts of different byte lengths, equal
      // from their first letter or after an ASCII start.
      {"\u212A", "k", true},
      {"OK\u212A", "okk", true},
      {"k", "\u212Ax", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(platform::TextEquals(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(PlatformText, BytesThatAreNotUtf8AreNeverTakenForOtherBytes) {
  // Two different invalid bytes must not both decode to a replacement
  // character and compare equal.
  EXPECT_FALSE(platform::TextEquals("\xff", "\xfe"));
  EXPECT_TRUE(platform::TextEquals("A\xff", "a\xff"));
  EXPECT_FALSE(platform::TextEquals("\xe9", "\xc9"));  // Latin-1 é/É: no guessing of the encoding
  // The literal is split because A, B and C are hex digits and would otherwise be read as part of
  // the \x escape. The match is at 2, after one byte for x and one for the invalid byte.
  EXPECT_EQ(platform::InStrNoCase("x\xff"
                                  "ABC",
                                  "abc"),
            2u);
}

TEST(PlatformText, SearchGivesByteOffsets) {
  EXPECT_EQ(platform::InStrNoCase("GET /Poll HTTP/1.1", "/poll"), 4u);
  // Starting at 1 passes over the match at 0 and finds the one at 3.
  EXPECT_EQ(platform::InStrNoCase("abcabc", "ABC", 1), 3u);
  EXPECT_EQ(platform::InStrNoCase("abc", "x"), std::string::npos);
  // An empty search text is found at the start position itself, while a start beyond the end, as
  // in the next case, finds nothing.
  EXPECT_EQ(platform::InStrNoCase("abc", "", 2), 2u);
  EXPECT_EQ(platform::InStrNoCase("abc", "a", 9), std::string::npos);
  // "Vitesse " is eight ASCII bytes, so the match begins at byte 8.
  EXPECT_EQ(platform::InStrNoCase("Vitesse élevée", "ÉLEVÉE"), 8u);
  EXPECT_EQ(platform::InStrNoCase("éé", "É", 1), 2u);  // a start inside a letter moves to the next letter
}

TEST(PlatformText, ReplaceAllIgnoresCase) {
  EXPECT_EQ(platform::ReplaceAllNoCase("Motor A, motor B", "MOTOR", "Moteur"), "Moteur A, Moteur B");
  EXPECT_EQ(platform::ReplaceAllNoCase("aaa", "a", "aa"), "aaaaaa");  // the replacement is not searched again
  EXPECT_EQ(platform::ReplaceAllNoCase("Été été", "ÉTÉ", "summer"), "summer summer");
  // An empty search text must leave the input alone; it would match everywhere without moving the
  // search forward.
  EXPECT_EQ(platform::ReplaceAllNoCase("abc", "", "x"), "abc");
}

TEST(PlatformText, LowerAndUpperCase) {
  EXPECT_EQ(platform::ToLower("WeDo É"), "wedo é");
  EXPECT_EQ(platform::ToUpper("wedo é"), "WEDO É");
  EXPECT_EQ(platform::ToLower("A\xff"), "a\xff");
}

TEST(PlatformText, ValReadsTheLeadingNumber) {
  const struct {
    const char* text;
    double value;
  } kCases[] = {
      {"42", 42}, {"  -3.5abc", -3.5}, {"+7", 7},   {".5", 0.5}, {"5.", 5},     {"1e3", 1000}, {"2e", 2},
      {"2e+", 2}, {"abc", 0},          {"", 0},     {"-", 0},    {".", 0},      {"&hFF", 255}, {"&h", 0},
      {"nan", 0}, {"inf", 0},          {"0x10", 0}, {"1,5", 1},  {"12 34", 12},
  };
  // Reading stops at the first character that doesn't fit: "2e" keeps 2 because its exponent has
  // no digits, "0x10" stops after the 0, and "1,5" at the comma. Hexadecimal needs the &h prefix.
  for (const auto& c : kCases) EXPECT_DOUBLE_EQ(platform::Val(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::isinf(platform::Val("1e999")));
}

TEST(PlatformText, ToInt32KeepsTheIntegerPartAndClamps) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  const struct {
    const char* text;
    int32_t value;
  } kCases[] = {
      {"0", 0},
      {"2.4", 2},
      {"2.5", 2},
      {"-2.5", -2},  // toward zero
      {"-2.7", -2},
      {"99.99", 99},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"1e20", kMax},
      {"-2147483648", kMin},
      {"-1e20", kMin},
      {"1e999", kMax},
      {"-1e999", kMin},
      {"hello", 0},
      {"", 0},
      {" 12", 12},
  };
  for (const auto& c : kCases) EXPECT_EQ(platform::ToInt32(c.text), c.value) << '"' << c.text << '"';
  // NaN compares false with both limits, so clamping alone would not catch it, and converting it
  // to an integer is undefined in C++.
  EXPECT_EQ(platform::ToInt32(std::nan("")), 0);
  EXPECT_EQ(platform::ToInt32(std::numeric_limits<double>::infinity()), kMax);
  // Cutting off the fraction gives 2147483646, one below the maximum; rounding would give the
  // maximum itself.
  EXPECT_EQ(platform::ToInt32(2147483646.6), kMax - 1);
}
