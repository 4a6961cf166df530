/*
 * Checks how a project's JSON text is translated by comparing whole output strings, because the
 * translator edits the text in place and must keep the layout around its changes. A lookup
 * function supplies the words, and the translate menu inside the project lists which menu texts
 * and block defaults may change. The language used and the pairs of new and old text are written
 * right after that menu. A JSON parser then confirms that edited text is still valid.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <string>

#include "projects/TemplateTranslation.h"

namespace {

using TemplateTranslation::TranslateProjectText;

// The returned function holds its own copy of the words, so it stays usable after this call.
// Lookup is exact, and a text without an entry comes back unchanged.
TemplateTranslation::Translator Dictionary(std::map<std::string, std::string> words) {
  return [words](const std::string& english) {
    auto found = words.find(english);
    return found == words.end() ? english : found->second;
  };
}

// The entries differ on purpose: "motor A" gets a really new text, "lights" changes in case alone,
// "motor" is also the key of a menu, and "sensor1" is missing from the project's translate list.
const auto kGerman = Dictionary({{"turn %m.motor on", "schalte %m.motor an"},
                                 {"turn %m.motor on for %n secs", "schalte %m.motor an für %n s"},
                                 {"motor A", "Moteur A"},
                                 {"this way", "hierhin"},
                                 {"lights", "LIGHTS"},
                                 {"motor", "Motorr"},
                                 {"sensor1", "Sensor1"}});

// The "motor" menu stands before the translate menu and "direction" after it, which decides
// whether a changed text can still be noted as a pair.
const std::string kProject =
    "{\n"
    "\t\"blockSpecs\": [\n"
    "\t\t[ \"w\", \"turn %m.motor on for %n secs\", \"motorOnFor\", \"motor A\", 1 ],\n"
    "\t\t[ \" \", \"turn %m.motor on\", \"motorOn\", \"sensor1\" ]\n"
    "\t],\n"
    "\t\"menus\": {\n"
    "\t\t\"motor\": [ \"motor A\", \"lights\", \"motor B\" ],\n"
    "\t\t\"translate\": [ \"motor A\", \"this way\", \"lights\", \"motor\" ],\n"
    "\t\t\"direction\": [ \"this way\" ]\n"
    "\t}\n"
    "}\n";

TEST(ProjectTranslation, TranslatesBlocksAndListedTextsAndRecordsThem) {
  const std::string want =
      "{\n"
      "\t\"blockSpecs\": [\n"
      "\t\t[ \"w\", \"schalte %m.motor an für %n s\", \"motorOnFor\", \"Moteur A\", 1 ],\n"
      "\t\t[ \" \", \"schalte %m.motor an\", \"motorOn\", \"sensor1\" ]\n"
      "\t],\n"
      "\t\"menus\": {\n"
      "\t\t\"motor\": [ \"Moteur A\", \"LIGHTS\", \"motor B\" ],\n"
      "\t\t\"translate\": [ \"motor A\", \"this way\", \"lights\", \"motor\" ],\n"
      "\"language\": [ \"Deutsch\" ],\n"
      "\"translated\": [ \"Moteur A=motor A\" ],\n"
      "\t\t\"direction\": [ \"hierhin\" ]\n"
      "\t}\n"
      "}\n";
  const std::string got = TranslateProjectText(kProject, kGerman, "Deutsch");
  EXPECT_EQ(got, want) << "sensor1 is not listed; the case-only change notes no pair; the pair of a menu "
                          "after the translate menu is never written; a listed key stays a key";
  // The comparison alone would accept a wanted text with a misplaced comma, so the result must
  // parse as well.
  EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(got)).isNull());
}

TEST(ProjectTranslation, LeavesTextsOutsideItsLayoutAlone) {
  const auto kAll = [](const std::string& english) { return "<" + english + ">"; };
  // The translator wraps whatever it is given in angle brackets, so each text it was asked about
  // shows. In the short block case the block has no second item, so the next quoted text, "b" of
  // the following block, is taken as the label and becomes "<b>", while "x" stays. In the last
  // case two listed spellings match one menu text, yet a single pair is noted, in the menu's
  // spelling.
  const struct {
    const char* why;
    std::string text, want;
  } kCases[] = {
      {"no blocks and no menus", "{\"objName\": \"Stage\", \"x\": [ \"motor A\" ]}",
       "{\"objName\": \"Stage\", \"x\": [ \"motor A\" ]}"},
      {"an item glued to its bracket", "\"menus\": {\n\"m\": [\"a\", \"b\" ],\n\"translate\": [ \"a\", \"b\" ]\n}",
       "\"menus\": {\n\"m\": [\"a\", \"<b>\" ],\n\"translate\": [ \"a\", \"b\" ],\n\"language\": [ \"L\" ],\n"
       "\"translated\": [ \"<b>=b\" ]\n}"},
      {"a real save's packed layout", "{\"blockSpecs\": [[\" \", \"beep\", \"playBeep\"]], \"menus\": {}}",
       "{\"blockSpecs\": [[\" \", \"beep\", \"playBeep\"]], \"menus\": {}}"},
      {"the text ends inside the specs", "\"blockSpecs\": [ [ \"r\", \"speed\"",
       "\"blockSpecs\": [ [ \"r\", \"<speed>\""},
      {"a short block reaches into the next one", "\"blockSpecs\": [ [ \"r\" ], [ \"b\", \"x\" ] ]",
       "\"blockSpecs\": [ [ \"r\" ], [ \"<b>\", \"x\" ] ]"},
      {"a key met as block text keeps its colon", "\"blockSpecs\": [ [ \"r\" ] ], \"menus\": { }",
       "\"blockSpecs\": [ [ \"r\" ] ], \"menus\": { }"},
      {"a listed entry is trimmed and matched ignoring case",
       "\"menus\": { \"m\": [ \"Motor a\" ], \"translate\": [ \" motor A \", \"motor A\" ] }",
       "\"menus\": { \"m\": [ \"<Motor a>\" ], \"translate\": [ \" motor A \", \"motor A\" ],\n"
       "\"language\": [ \"L\" ],\n\"translated\": [ \"<Motor a>=Motor a\" ] }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(TranslateProjectText(c.text, kAll, "L"), c.want);
  }
}

TEST(ProjectTranslation, EnglishKeepsEveryTextAndNotesNoPair) {
  const std::string got = TranslateProjectText(kProject, Dictionary({}), "English");
  std::string want = kProject;
  // The position found is the comma after the translate menu's closing bracket. The inserted text
  // brings its own leading comma, and the one already there then separates the language entry from
  // "direction".
  want.insert(want.find(",\n\t\t\"direction\""), ",\n\"language\": [ \"English\" ]");
  EXPECT_EQ(got, want);
}

// Quotes, a backslash, a line break, a tab and a control character would each break a JSON string
// if copied raw. Parsing the result and comparing the decoded values shows that they are escaped
// and come back unchanged.
TEST(ProjectTranslation, EscapesWhatALanguageFileBrings) {
  const auto kHostile =
      Dictionary({{"turn %m.motor on", "say \"hi\" \\ back\nslash\t\x01"}, {"motor A", "Motor \"A\""}});
  const std::string got = TranslateProjectText(kProject, kHostile, "Fr\"an\\çais");
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(got), &error);
  ASSERT_FALSE(doc.isNull()) << error.errorString().toStdString() << "\n" << got;
  QJsonObject menus = doc.object()["menus"].toObject();
  // Index [1][1] is the label of the second block, "turn %m.motor on"; the first block's label has
  // no entry in this dictionary.
  EXPECT_EQ(doc.object()["blockSpecs"][1][1].toString().toStdString(), "say \"hi\" \\ back\nslash\t\x01");
  EXPECT_EQ(menus["motor"][0].toString().toStdString(), "Motor \"A\"");
  EXPECT_EQ(menus["language"][0].toString().toStdString(), "Fr\"an\\çais");
  EXPECT_EQ(menus["translated"][0].toString().toStdString(), "Motor \"A\"=motor A");
}

}  // namespace
