/*
 * Checks the built template projects against the board catalogue, the tokenizer, the translator
 * and the French word table. kBoards ties each template's file key to its catalogue name and
 * extension name, and most tests loop over it. ProjectText takes project.json out of an archive,
 * and Extension parses it down to the single saved extension, whose blockSpecs and menus are then
 * compared. The last test sends a copy of each template through UpdateTemplateLanguage and reads
 * it back. Tests that depend on the language set the globals themselves.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <string>

#include "core/App.h"
#include "core/BoardCatalogue.h"
#include "core/Foreign.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "project_files.h"
#include "projects/JSON_Parser.h"
#include "projects/ProjectRewrite.h"
#include "projects/TemplateTranslation.h"
#include "projects/Templates.h"
#include "sim/dialog_recorder.h"

namespace {

namespace fs = std::filesystem;
using projects_test::ListArchive;

// Board key (as the template list matches it), board name and extension
// name. The extension's port is the board's in the catalogue: the editor
// finds the helper only there.
const struct {
  // The key is also the file name's stem: "WeDo2" leads to WeDo2_template.sb2, though the board is
  // called "WeDo 2.0".
  const char* key;
  const char* board;
  const char* extensionName;
} kBoards[] = {
    {"WeDo", "WeDo", "WeDo"},       {"PicoBoard", "PicoBoard", "PicoBoard (Veltrix)"},
    {"NXT", "NXT", "NXT"},          {"NXT_with_MotorControl22", "NXT with MotorControl22", "NXT with MotorControl22"},
    {"EV3", "EV3", "EV3"},          {"Sphero", "Sphero", "Sphero"},
    {"SBrick", "SBrick", "SBrick"}, {"WeDo2", "WeDo 2.0", "WeDo 2.0"},
    {"Ollie", "Ollie", "Ollie"},    {"BB8", "BB8", "BB8"},
};

// The editor's own extensions: one of these names in a project gets the
// editor's built-in blocks, which never talk to us.
const char* const kEditorBuiltIns[] = {"PicoBoard", "LEGO WeDo", "LEGO WeDo 2.0"};

fs::path TemplateFile(const char* key) {
  return projects_test::TemplatesFolder() / (std::string(key) + "_template.sb2");
}

// Text that is not valid JSON gives an empty document, so the size check reports it and the caller
// receives an empty object instead of a crash.
QJsonObject Extension(const std::string& projectText) {
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(projectText));
  QJsonArray extensions = doc.object()["info"].toObject()["savedExtensions"].toArray();
  EXPECT_EQ(extensions.size(), 1);
  return extensions.first().toObject();
}

// Returns an empty string when the archive cannot be opened or has no project.json. Extension then
// reports the failure.
std::string ProjectText(const fs::path& file) {
  for (const projects_test::Entry& e : ListArchive(file)) {
    if (e.name == "project.json") return e.bytes;
  }
  return {};
}

// Duplicates fold into one, and an item that is not a string counts as "".
std::set<QString> Strings(const QJsonArray& array) {
  std::set<QString> out;
  for (const QJsonValue& v : array) out.insert(v.toString());
  return out;
}

// The menus a block names in its text ("%m.motor", "%d.note").
std::set<QString> MenusOf(const QString& blockText) {
  std::set<QString> out;
  // The capture holds only the name after the dot: "%m.motor" gives "motor", while a slot without
  // a menu, such as "%n", matches nothing.
  QRegularExpression slot("%[md]\\.(\\w+)");
  for (auto it = slot.globalMatch(blockText); it.hasNext();) out.insert(it.next().captured(1));
  return out;
}

class ProjectShippedTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(projects_test::TemplatesFolder())) GTEST_SKIP() << "templates are not built";
  }
};

TEST_F(ProjectShippedTemplates, EveryBoardOfTheListHasATemplate) {
  for (const BoardCatalogue::Board& row : BoardCatalogue::All()) {
    // A negative listRow marks a board that is not shown in the list, so it needs no template.
    if (row.listRow < 0) continue;
    SCOPED_TRACE(row.name);
    // Compares with the board name, not the key, since the catalogue knows only the name.
    const auto listed = std::find_if(std::begin(kBoards), std::end(kBoards),
                                     [&](const auto& b) { return platform::TextEquals(b.board, row.name); });
    ASSERT_NE(listed, std::end(kBoards));
    EXPECT_TRUE(fs::is_regular_file(TemplateFile(listed->key)));
  }
}

TEST_F(ProjectShippedTemplates, EachBoardHasAWellFormedTemplate) {
  // Compared as a set, so the order of the members is left open here.
  const std::set<std::string> kMembers = {"0.png", "0.wav", "1.svg", "1.wav", "2.svg", "3.png", "project.json"};
  for (const auto& board : kBoards) {
    SCOPED_TRACE(board.key);
    std::vector<projects_test::Entry> entries = ListArchive(TemplateFile(board.key));
    std::set<std::string> names;
    for (const auto& e : entries) {
      names.insert(e.name);
      EXPECT_EQ(e.crc, e.computedCrc) << e.name;
    }
    EXPECT_EQ(names, kMembers);

    const std::string text = ProjectText(TemplateFile(board.key));
    std::string joined;
    JSON_Parser::SetText(text);
    for (std::string t = JSON_Parser::GetToken(); !t.empty(); t = JSON_Parser::GetToken()) joined += t;
    // The translation works on these tokens, so they must add up to the whole text or a rewritten
    // project would lose parts of it.
    EXPECT_EQ(joined, text);
    EXPECT_EQ(text.find("\\\""), std::string::npos) << "an escaped quote would cut its string in two";

    QJsonObject extension = Extension(text);
    const std::string name = extension["extensionName"].toString().toStdString();
    EXPECT_EQ(name, board.extensionName);
    // The board's name has to be contained in the extension's name, which may add to it, as the
    // PicoBoard entry does.
    EXPECT_NE(name.find(board.board), std::string::npos) << "the name keeps the board's";
    for (const char* builtIn : kEditorBuiltIns) EXPECT_FALSE(platform::TextEquals(name, builtIn)) << builtIn;
    const BoardCatalogue::Board* row = BoardCatalogue::Find(board.board);
    // Fatal, because the next line reads through the pointer.
    ASSERT_TRUE(row);
    EXPECT_EQ(extension["extensionPort"].toInt(), row->httpPort);
    QJsonObject menus = extension["menus"].toObject();
    // The "translate" menu is no menu of the blocks. It lists the words that may be translated,
    // and the loops below hold it against the real menus.
    std::set<QString> listed = Strings(menus["translate"].toArray());
    std::set<QString> offered;
    for (const QString& menu : menus.keys()) {
      if (menu == "translate") continue;
      for (const QString& item : Strings(menus[menu].toArray())) offered.insert(item);
    }
    // A listed word that no menu offers would be translated for nothing, and is most likely a
    // misspelling of one that is offered.
    for (const QString& word : listed) EXPECT_TRUE(offered.count(word)) << word.toStdString() << " is in no menu";

    const QJsonArray specs = extension["blockSpecs"].toArray();
    EXPECT_FALSE(specs.isEmpty());
    for (const QJsonValue& block : specs) {
      const QJsonArray s = block.toArray();
      const QString blockText = s[1].toString();
      SCOPED_TRACE(blockText.toStdString());
      // The size check is needed because contains() also accepts an empty string and longer pieces
      // such as "wr".
      EXPECT_TRUE(QString(" wrb").contains(s[0].toString()) && s[0].toString().size() == 1);
      EXPECT_FALSE(s[2].toString().isEmpty());
      // A block is its type, text and selector followed by default values. With five elements
      // there are two defaults, so the text needs at least two % slots.
      EXPECT_LE(s.size() - 3, blockText.count('%')) << "more defaults than slots";
      for (const QString& menu : MenusOf(blockText)) {
        EXPECT_TRUE(menus.contains(menu)) << menu.toStdString();
        // A reporter's menu word is part of the poll value's name ("isTilted/any"),
        // which the board answers in English only.
        if (s[0].toString() == "r" || s[0].toString() == "b") {
          for (const QString& item : Strings(menus[menu].toArray())) EXPECT_FALSE(listed.count(item));
        }
      }
    }
  }
}

TEST_F(ProjectShippedTemplates, TranslationFindsEveryBlockAndListedWord) {
  // Marks each translated text in a way that can be seen and that keeps different words different:
  // "on" becomes "<on>".
  const auto kMarked = [](const std::string& english) { return "<" + english + ">"; };
  for (const auto& board : kBoards) {
    SCOPED_TRACE(board.key);
    const std::string text = ProjectText(TemplateFile(board.key));
    const QJsonObject before = Extension(text);
    const QJsonObject after = Extension(TemplateTranslation::TranslateProjectText(text, kMarked, "Marked"));
    const QJsonObject menusBefore = before["menus"].toObject();
    const QJsonObject menusAfter = after["menus"].toObject();
    const std::set<QString> listed = Strings(menusBefore["translate"].toArray());
    // Gives the value wanted after translation: a listed word in its marks, and anything else,
    // numbers included, as it was.
    auto expected = [&listed](const QJsonValue& v) {
      return v.isString() && listed.count(v.toString()) ? QJsonValue("<" + v.toString() + ">") : v;
    };

    const QJsonArray specsBefore = before["blockSpecs"].toArray();
    const QJsonArray specsAfter = after["blockSpecs"].toArray();
    // Fatal, because the loop uses one index for both arrays.
    ASSERT_EQ(specsAfter.size(), specsBefore.size());
    for (qsizetype i = 0; i < specsBefore.size(); ++i) {
      const QJsonArray b = specsBefore[i].toArray(), a = specsAfter[i].toArray();
      ASSERT_EQ(a.size(), b.size());
      EXPECT_EQ(a[0], b[0]);
      EXPECT_EQ(a[1].toString(), "<" + b[1].toString() + ">");
      EXPECT_EQ(a[2], b[2]) << "selectors stay";
      // Defaults start at index 3, and one that is a listed menu word must change along with its
      // menu, or the block would start with a word the menu no longer offers.
      for (qsizetype j = 3; j < b.size(); ++j) EXPECT_EQ(a[j], expected(b[j]));
    }
    for (const QString& menu : menusBefore.keys()) {
      const QJsonArray b = menusBefore[menu].toArray(), a = menusAfter[menu].toArray();
      ASSERT_EQ(a.size(), b.size()) << menu.toStdString();
      // The "translate" list itself stays English, because it says which words were translated.
      for (qsizetype j = 0; j < b.size(); ++j) EXPECT_EQ(a[j], menu == "translate" ? b[j] : expected(b[j]));
    }
    EXPECT_EQ(menusAfter["language"].toArray().first().toString(), "Marked");
    // The marks keep different words apart, so the set of translated words must be as large as the
    // set of listed ones.
    EXPECT_EQ(Strings(menusAfter["translated"].toArray()).size(), listed.size());
  }
}

// Every shipped language must carry each template's block texts and menu
// words, and turn each translated menu word back into the English word that
// the board compares.
TEST_F(ProjectShippedTemplates, FrenchCoversEveryBlockAndTurnsMenuWordsBack) {
  Foreign::SetLanguage("French-Français");
  // Stops here if the language could not be selected, since every lookup below would then fail for
  // the wrong reason.
  ASSERT_EQ(Foreign::useLanguage, "French-Français");
  App::useLanguage = "French-Français";
  for (const auto& board : kBoards) {
    SCOPED_TRACE(board.key);
    const QJsonObject extension = Extension(ProjectText(TemplateFile(board.key)));
    for (const QJsonValue& block : extension["blockSpecs"].toArray()) {
      const std::string text = block.toArray()[1].toString().toStdString();
      // The table is asked for the key instead of comparing the two texts, so a word spelled alike
      // in both languages still counts as covered.
      EXPECT_TRUE(Foreign::dEnglishToForeign.count(text)) << "no French for block: " << text;
    }
    for (const QString& word : Strings(extension["menus"].toObject()["translate"].toArray())) {
      const std::string english = word.toStdString();
      EXPECT_TRUE(Foreign::dEnglishToForeign.count(english)) << "no French for menu word: " << english;
      // This also catches two English words that share one French word, because the way back can
      // give only one of them.
      EXPECT_EQ(Foreign::ForeignToEnglish(Foreign::Foreign(english)), english);
    }
  }
}

// The whole road of a copy: read, translate in the pseudo language, rewrite,
// and read again the way the editor and a ZIP tool would.
TEST_F(ProjectShippedTemplates, ATranslatedCopyReadsBackWhole) {
  sim::DialogRecorder dialogs;
  projects_test::TempFolder dir;
  // Both globals are set, because the checks below call Foreign::Foreign directly and must get the
  // same language as the update.
  App::useLanguage = "Foreign";
  Foreign::useLanguage = "Foreign";
  // The external check is optional: without a working unzip program the rest of the test still
  // runs.
  const bool unzip = platform::Execute("unzip", {"-v"}).exitCode == 0;
  for (const auto& board : kBoards) {
    SCOPED_TRACE(board.key);
    const fs::path copy = dir / (std::string(board.key) + ".sb2");
    fs::copy_file(TemplateFile(board.key), copy);
    Templates::UpdateTemplateLanguage(copy);

    const std::vector<projects_test::Entry> original = ListArchive(TemplateFile(board.key));
    const std::vector<projects_test::Entry> translated = ListArchive(copy);
    // Fatal, because fixed positions up to 6 are read below.
    ASSERT_EQ(translated.size(), 7u);
    for (size_t i = 0; i < ProjectRewrite::kMediaMembers.size(); ++i) {
      EXPECT_EQ(translated[i].name, ProjectRewrite::kMediaMembers[i]);
      EXPECT_EQ(translated[i].crc, translated[i].computedCrc);
      // Uses the same index on both sides, so the shipped template must itself begin with its
      // media members in the kMediaMembers order.
      EXPECT_EQ(translated[i].bytes, original[i].bytes);
    }
    EXPECT_EQ(translated[6].name, "project.json");
    const QJsonArray specsBefore = Extension(ProjectText(TemplateFile(board.key)))["blockSpecs"].toArray();
    const QJsonArray specsAfter = Extension(translated[6].bytes)["blockSpecs"].toArray();
    ASSERT_EQ(specsAfter.size(), specsBefore.size());
    for (qsizetype i = 0; i < specsBefore.size(); ++i) {
      const std::string english = specsBefore[i][1].toString().toStdString();
      EXPECT_EQ(specsAfter[i][1].toString().toStdString(), Foreign::Foreign(english));
      // Without this the line above would also pass if neither side translated anything.
      EXPECT_NE(specsAfter[i][1].toString().toStdString(), english);
      EXPECT_EQ(specsAfter[i][2], specsBefore[i][2]);
    }
    if (unzip) {
      // The -t option unpacks each member in memory and checks its CRC, which gives a second
      // opinion from another program.
      EXPECT_EQ(platform::Execute("unzip", {"-t", copy.string()}).exitCode, 0);
    }
  }
  // Checked once after the loop, so a dialog raised for any board fails the test.
  EXPECT_EQ(dialogs.count(), 0u);
}

}  // namespace
