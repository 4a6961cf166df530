/*
 * Checks how gettext .po text becomes the forward and reverse dictionaries, and what lookups
 * return from them. Several tests parse text through Read into local dictionaries; the
 * random-input and shipped-French tests go through the global dictionaries and language in
 * Foreign, which keep their state after the test. Damaged input is expected to yield the entries
 * that can still be read. The last test leaves the parser aside and lets msgfmt judge the language
 * files.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "core/App.h"
#include "core/Foreign.h"
#include "core/PoFile.h"
#include "platform/folders.h"
#include "platform/shell.h"

namespace {

using Foreign::Dictionary;

struct Loaded {
  Dictionary forward, reverse;
};

Loaded Read(const std::string& po) {
  // Both dictionaries start filled, so a reader that added to them without clearing first would
  // show up in the forward sizes compared below.
  Loaded loaded{{{"stale", "entry"}}, {{"stale", "entry"}}};
  Foreign::ReadPoText(po, loaded.forward, loaded.reverse);
  return loaded;
}

TEST(CorePoFile, DecodeEscapes) {
  // The fourth input is two backslashes and an n. The pair becomes one backslash and the n stays a
  // letter, so decoding must go left to right instead of replacing \n wherever it occurs.
  // Unhandled escapes and a backslash at the end stay as they are.
  const struct {
    const char* in;
    const char* want;
  } kCases[] = {
      {"plain", "plain"},
      {"a\\nb", "a<CR><LF>b"},
      {"a\\tb", "a<TAB>b"},
      {"\\\\n", "\\n"},
      {"say \\\"hi\\\" \\\"x\\\"", "say \"hi\" \"x\""},
      {"\\r\\a\\101\\x41", "\\r\\a\\101\\x41"},
      {"lone \\", "lone \\"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Foreign::DecodePoFileString(c.in), c.want);
  }
}

// An empty msgid is the header only if no continuation lines follow; with them it is the entry
// "Hello world".
TEST(CorePoFile, EntriesAndContinuations) {
  const Loaded loaded = Read(
      "msgid \"\"\nmsgstr \"Header: x\\n\"\n\n"
      "msgid \"\"\n\"Hello \"\n\"world\"\nmsgstr \"Bonjour \"\n\"monde\"\n\n"
      "MSGCTXT \"btn\"\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n\n"
      "msgid \"{lbl}Open\"\nmsgstr \"Ouvre\"\n\n"
      "msgid \"Cut\"\n# a comment ends the field\n\"ignored\"\nmsgstr \"Couper\"\n\n"
      "msgid \"Last\"\nmsgstr \"Dernier\"");  // no empty line at the end
  EXPECT_EQ(loaded.forward.size(), 5u) << "the header and the stale entry are gone";
  EXPECT_EQ(loaded.forward.at("Hello world"), "Bonjour monde");
  // The context goes in braces before the key: btn and Open give {btn}Open. The reverse dictionary
  // returns plain Open.
  EXPECT_EQ(loaded.forward.at("{btn}Open"), "Ouvrir");
  EXPECT_EQ(loaded.forward.at("{lbl}Open"), "Ouvre");
  EXPECT_EQ(loaded.forward.at("Cut"), "Couper");
  EXPECT_EQ(loaded.forward.at("Last"), "Dernier");
  EXPECT_EQ(loaded.reverse.at("Ouvrir"), "Open");
  EXPECT_FALSE(loaded.reverse.contains("Header: x<CR><LF>"));
}

TEST(CorePoFile, PluralsAreNotStored) {
  const Loaded loaded = Read(
      "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"fichier\"\nmsgstr[1] \"fichiers\"\n\n"
      "msgid \"kept\"\nmsgstr \"gardé\"\n");
  EXPECT_EQ(loaded.forward.size(), 1u);
  EXPECT_EQ(loaded.forward.at("kept"), "gardé");
}

TEST(CorePoFile, BadFilesLoadWhatTheyCan) {
  std::string binary;
  // 151 is odd, so 256 steps visit all byte values, quotes and line ends included. The first byte
  // is zero, so the text must stay a std::string: a C string would end there.
  for (int i = 0; i < 2048; ++i) binary += char((i * 151) & 0xFF);
  const std::string good = "\n\nmsgid \"Good\"\nmsgstr \"Bon\"\n\n";
  const struct {
    const char* why;
    std::string text;
  } kCases[] = {
      {"binary noise before", binary + good},
      {"truncated inside a quote", good + "msgid \"Cut\nmsgstr \"Cou"},
      {"broken escapes", good + "msgid \"a\\\"\nmsgstr \"\\\\\\\"\n\n\"\\\n\\"},
      {"overlong line", std::string(300000, '"') + "\n" + good + "msgid \"" + std::string(300000, 'x') + "\"\n"},
      {"stray words and keywords without text", good + "hello\nmsgid\nmsgstr\nmsgctxt\n\"\"\n"},
      {"byte order mark and CR LF", "\xEF\xBB\xBFmsgid \"Good\"\r\nmsgstr \"Bon\"\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    const Loaded loaded = Read(c.text);
    ASSERT_TRUE(loaded.forward.contains("Good"));
    EXPECT_EQ(loaded.forward.at("Good"), "Bon");
  }
}

// Files made of the format's own pieces in random order: every reading and
// every lookup of what was read must come back (the sanitizer build checks
// the bounds).
TEST(CorePoFile, TokenSoupNeverBreaksReadingOrLookup) {
  const char* const kPieces[] = {"msgid ",   "msgstr ", "msgctxt ", "\"",  "\\", "\\n", "\\t",
                                 "\\\"",     "\n",      "\r\n",     "#",   " ",  "{",   "}",
                                 "<CR><LF>", "<TAB>",   "&",        "...", "¿",  "x",   "\xC3"};
  // The fixed seed and plain modulo give the same files on each run, so a failure can be repeated.
  std::mt19937 random(20261221);
  for (int file = 0; file < 300; ++file) {
    std::string text;
    for (int piece = 0; piece < 60; ++piece) text += kPieces[random() % std::size(kPieces)];
    Foreign::ReadPoText(text, Foreign::dEnglishToForeign, Foreign::dForeignToEnglish);
    Foreign::useLanguage = "Soup";
    // Walks a copy, so a lookup that changed the dictionary could not upset the loop.
    for (const auto& [key, value] : Foreign::Dictionary(Foreign::dEnglishToForeign)) {
      Foreign::Foreign(key, {"a", "b"});
      Foreign::Foreign(key + "...", {});
      Foreign::ForeignToEnglish(value);
    }
    Foreign::Foreign(text, {"a"});
  }
}

TEST(CorePoFile, UnsafeLanguageNamesAreNoFileNames) {
  for (const char* name : {"../French-Français", "a/b", "a\\b", "x\ny", "..", "French\x7F"}) {
    SCOPED_TRACE(name);
    // Starts filled to show that a refused name still clears the old entries.
    Dictionary forward{{"stale", "x"}}, reverse;
    Foreign::LoadDictionaryFromPoFile(forward, reverse, name);
    EXPECT_TRUE(forward.empty());
  }
}

// The shipped file, as the program finds it beside the executable.
TEST(CorePoFile, ShippedFrenchFileLoads) {
  Foreign::SetLanguage("French-Français");
  EXPECT_EQ(Foreign::useLanguage, "French-Français");
  App::useLanguage = "French-Français";
  EXPECT_EQ(Foreign::Foreign("Continue"), "Continuer");
  EXPECT_EQ(Foreign::Foreign("Not connected to %1", {"EV3"}), "Non connecté à EV3");
  EXPECT_EQ(Foreign::ForeignToEnglish("Continuer"), "Continue");

  // Comes after the French lookups on purpose: if the old entries stayed in use, "Continue" would
  // still give "Continuer".
  Foreign::SetLanguage("");
  EXPECT_EQ(Foreign::useLanguage, "English");
  EXPECT_EQ(Foreign::Foreign("Continue"), "Continue");
  Foreign::SetLanguage("No such language");
  EXPECT_EQ(Foreign::Foreign("Continue"), "Continue");
}

TEST(CorePoFile, ShippedFilesPassMsgfmt) {
  if (platform::Execute("msgfmt", {"--version"}).exitCode != 0) GTEST_SKIP() << "gettext is not installed";
  const std::filesystem::path languages = VELTRIX_LANGUAGES_SOURCE_DIR;
  // Without this count, a folder with no .po files would pass with nothing checked.
  int checked = 0;
  for (const std::filesystem::path& po : platform::Children(languages)) {
    if (po.extension() != ".po") continue;
    SCOPED_TRACE(po.string());
    const platform::ShellResult result =
        platform::Execute("msgfmt", {"--check-format", "--check-header", "-o", "/dev/null", po.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
