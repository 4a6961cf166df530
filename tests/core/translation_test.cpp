/*
 * Checks the way of a text from English to the chosen language and back, with a small dictionary
 * parsed from a string in place of a language file. The dictionaries and the language names are
 * global and outlive a test, so each test sets the language it needs before its first lookup.
 * Translation goes through the context in braces, the dictionary with its fall-backs, and then the
 * arguments.
 */
#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Foreign.h"
#include "core/PoFile.h"

namespace {

using Foreign::Foreign;

// A language loaded from text, without touching the languages folder.
void UseLanguageText(const std::string& po) {
  // One pass fills both directions. Both language names are needed: Foreign::useLanguage steers
  // the translation, App::useLanguage the way back to English. "Test" is neither of the names with
  // a meaning of their own, "English" and "Foreign".
  Foreign::ReadPoText(po, Foreign::dEnglishToForeign, Foreign::dForeignToEnglish);
  Foreign::useLanguage = "Test";
  App::useLanguage = "Test";
}

// Being a raw string, it hands \n and \t on as a backslash and a letter, as a language file holds
// them. The second "Connect" and "Other" are there for the first-entry rules: one repeats a key,
// the other a translation.
const char* const kTestLanguage = R"(# header
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "Connect"
msgstr "Connecter"

msgctxt "btn"
msgid "Open"
msgstr "Ouvrir-bouton"

msgid "Open"
msgstr "Ouvrir"

msgid "CLOSE"
msgstr "Fermer"

msgid "Line one\nLine two"
msgstr "Ligne un\nLigne deux\tfin"

msgid "Unable to connect to %1"
msgstr "Connexion impossible à %1"

msgid "Swap %1 and %2"
msgstr "Échange %2 et %1"

msgid "Zero based %1 %2"
msgstr "{1} puis {0}"

msgid "Untranslated"
msgstr ""

msgid "Connect"
msgstr "Second definition"

msgid "Other"
msgstr "Connecter"
)";

// The dictionary is loaded on purpose: "Connect" has an entry and still has to come back in
// English. A closed context is cut off even so, while a brace without its partner stays part of
// the text.
TEST(CoreTranslation, EnglishAndEmptyLanguageConsultNoDictionary) {
  UseLanguageText(kTestLanguage);
  for (const char* english : {"English", "ENGLISH", ""}) {
    SCOPED_TRACE(english);
    Foreign::useLanguage = english;
    EXPECT_EQ(Foreign("{btn}Connect"), "Connect");
    EXPECT_EQ(Foreign("{btnConnect"), "{btnConnect");
    EXPECT_EQ(Foreign("Connect"), "Connect");
  }
}

// This language needs no entries: letters are exchanged for accented ones, %1 is left whole, and
// the argument comes through as given.
TEST(CoreTranslation, PseudoLanguage) {
  Foreign::useLanguage = "Foreign";
  EXPECT_EQ(Foreign("Not connected to %1"), "Ñõt cõññéctéd tõ %1");
  EXPECT_EQ(Foreign("{btn}Yes"), "Ýés");
  EXPECT_EQ(Foreign("Not connected to %1", {"EV3"}), "Ñõt cõññéctéd tõ EV3");
}

// Each row needs one more step than an exact match or shows where the steps end. For "Connect..."
// the dots are set aside, "Connect" is found and the dots return; the accelerator mark and outer
// blanks do not.
TEST(CoreTranslation, LookupChain) {
  UseLanguageText(kTestLanguage);
  const struct {
    const char* why;
    const char* text;
    const char* want;
  } kCases[] = {
      {"plain entry, first definition wins", "Connect", "Connecter"},
      {"punctuation put back", "Connect...", "Connecter..."},
      {"accelerator mark", "&Connect", "Connecter"},
      {"blanks and a colon", "  Connect :", "Connecter:"},
      {"leading marks", "¿Connect?", "¿Connecter?"},
      {"upper-case probe", "Close", "Fermer"},
      {"context entry", "{btn}Open", "Ouvrir-bouton"},
      {"context falls back to the plain entry", "{lbl}Open", "Ouvrir"},
      {"no context", "Open", "Ouvrir"},
      {"CR LF matches \\n, tab comes out", "Line one\r\nLine two", "Ligne un\r\nLigne deux\tfin"},
      {"a lone LF does not match \\n", "Line one\nLine two", "Line one\nLine two"},
      {"empty translation falls back", "Untranslated", "Untranslated"},
      {"unknown text without its context", "{lbl}Nothing here", "Nothing here"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Foreign(c.text), c.want);
  }
}

// Arguments are filled in one after the other, each at the first place that fits. "Only %1" with
// "%2" and "x" becomes "Only %2", then "Only x". In a translation {0} stands for the first
// argument, so "{1} puis {0}" gives "b puis a". Without a single placeholder the arguments are
// appended, one to a line.
TEST(CoreTranslation, Arguments) {
  UseLanguageText(kTestLanguage);
  EXPECT_EQ(Foreign("Unable to connect to %1", {"EV3"}), "Connexion impossible à EV3");
  EXPECT_EQ(Foreign("Swap %1 and %2", {"a", "b"}), "Échange b et a");
  EXPECT_EQ(Foreign("Zero based %1 %2", {"a", "b"}), "b puis a");
  EXPECT_EQ(Foreign("No placeholder", {"a", "b"}), "No placeholder\r\n\r\na\r\nb");
  EXPECT_EQ(Foreign("Only %1", {"%2", "x"}), "Only x") << "the second replacement fills the first argument's %2";
  EXPECT_EQ(Foreign("Twice %1 %1", {"a"}), "Twice a %1");
  EXPECT_EQ(Foreign("Only %1", {"a", "b"}), "Only a") << "an argument without placeholder is dropped";
  EXPECT_EQ(Foreign("Unable to connect to %1"), "Connexion impossible à %1");
}

TEST(CoreTranslation, BackToEnglish) {
  UseLanguageText(kTestLanguage);
  EXPECT_EQ(Foreign::ForeignToEnglish("Connecter"), "Connect") << "first entry with that translation";
  EXPECT_EQ(Foreign::ForeignToEnglish("Ouvrir-bouton"), "Open") << "without the context";
  EXPECT_EQ(Foreign::ForeignToEnglish("unknown"), "unknown");
  App::useLanguage = "";
  EXPECT_EQ(Foreign::ForeignToEnglish("Connecter"), "Connecter");
}

TEST(CoreTranslation, ArgumentsWithoutAnyLanguage) {
  Foreign::useLanguage = "";
  EXPECT_EQ(Foreign("Unable to connect to %1", {"EV3"}), "Unable to connect to EV3");
}

}  // namespace
