// Every English text the sources hand to the translation has an entry in
// every language file the program ships; a text without one would stay
// English while the rest of the window speaks the chosen language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Foreign.h"
#include "core/PoFile.h"
#include "core_test_support.h"
#include "platform/folders.h"
#include "source_texts.h"

namespace {

using coretest::TextPlace;
using coretest::WayIn;

// How texts reach Foreign::Foreign: the call itself, the functions that
// take an English text and translate it, and the tables and fields that
// hold one until a translating call takes it. Texts shown untranslated
// (the BLE boards' plain boxes, the live panel, the test window) take none
// of these ways.
const std::vector<WayIn> kWaysIn = {
    {WayIn::Call, "Foreign", {{0}}},
    {WayIn::Call, "Foreign_NoArgs", {{0}}},
    {WayIn::Rows, "TranslatedText", {{0}}},
    {WayIn::Call, "SetCommsLinkStatus", {{0}}},
    {WayIn::Call, "SetCommsLinkStatusArgs", {{0}}},
    // Message boxes of the folders and of the template projects.
    {WayIn::Call, "Tell", {{0}}},
    {WayIn::Call, "SayFailure", {{0}}},
    // Project-file members: the two messages of a member, then the one chosen.
    {WayIn::Call, "Extract", {{3, 0}, {3, 1}}},
    {WayIn::Held, "message", {}, "Extract"},
    {WayIn::Call, "Note", {{0, 0}}},
    {WayIn::Call, "PollLines", {{1}, {2}}},
    {WayIn::Rows, "SpheroBleTexts", {{1}, {2}}},
    {WayIn::Rows, "ScanRow", {{2}, {3}, {4}, {5}}},
    {WayIn::Rows, "Board", {{3}}},
    {WayIn::Held, "statusBeforeScan", {}},
    {WayIn::Held, "cannotOpenMessage", {}},
    {WayIn::Held, "unableToOpenStatus", {}},
    {WayIn::Held, "kPortDeniedMessage", {}},
    {WayIn::Held, "kHubDeniedMessage", {}},
    // The status shown again after a change of language.
    {WayIn::Held, "useComPortStatus", {}},
    // The main window's design captions, which its translation reads,
    // wherever the window's code sets them.
    {.shape = WayIn::Call, .name = "setText", .places = {{0}}, .files = "ui/winMain"},
    {.shape = WayIn::Call, .name = "SetText", .places = {{0}}, .files = "ui/winMain"},
    {.shape = WayIn::Call, .name = "setTitle", .places = {{0}}, .files = "ui/winMain"},
    {.shape = WayIn::Call, .name = "MakeLink", .places = {{6}}, .files = "ui/winMain"},
};

// Expressions that stand where a text goes and carry a text from one of the
// ways above, or a text that is no source literal. A name that a local may
// bear anywhere counts only in the function it is met in. A parameter is none
// of these: it counts only in a function that is itself a way in for it.
struct Carrier {
  std::string expression;
  const char* why;
  const char* within = nullptr;  // the function, as its definition names it
};
const std::vector<Carrier> kPassedOn = {
    {"text", "a message chosen among held ones", "ComPort_OpenShared"},
    {"message", "Extract's chosen message", "Extract"},
    {"messages.noMember", "Extract's rows"},
    {"messages.unreadable", "Extract's rows"},
    {"texts_.pollSuccess", "SpheroBleTexts rows"},
    {"texts_.pollProblem", "SpheroBleTexts rows"},
    {"row->failureMessage", "ScanRow rows"},
    {"row->failureTitle", "ScanRow rows"},
    {"row->successMessage", "ScanRow rows"},
    {"row->successTitle", "ScanRow rows"},
    {"row->portLabel", "Board rows"},
    {"traits_.statusBeforeScan", "statusBeforeScan"},
    {"kHubDeniedMessage", "kHubDeniedMessage"},
    {"ComLink::useComPortStatus", "useComPortStatus"},
    {"habits.unableToOpenStatus", "unableToOpenStatus"},
    {"command.Problem()->text", "Note's rows"},
    {"english_", "TranslatedText's text"},
    {"englishCaptions[key]", "the window's design captions"},
    {"english", "the template projects' block texts, checked with the templates", "UpdateTemplateLanguage"},
    {"Kestrom::AppName()+\" - \"+Kestrom::AppDescription()+\" (\"+std::to_string(Socket->Port())+\")\"",
     "the window title, names and a number"},
};

bool Carries(const Carrier& carrier, const coretest::PassedOn& passed) {
  return carrier.expression == passed.expression && (!carrier.within || carrier.within == passed.function);
}

// A function of kWaysIn, by its own name without its class, with a text
// place at that parameter.
bool TranslatesParameter(const std::string& function, int parameter) {
  const std::string name = function.substr(function.rfind(':') + 1);
  return std::ranges::any_of(kWaysIn, [&](const WayIn& way) {
    return way.shape == WayIn::Call && way.name == name && std::ranges::any_of(way.places, [&](const TextPlace& place) {
             return place.index == parameter && place.field < 0;
           });
  });
}

// Marks every translation of a loaded dictionary, so that the program's own
// lookup, with all its fall-backs, tells whether it found an entry.
constexpr char kFound = '\x01';

bool Known(const std::string& english) { return Foreign::Foreign_NoArgs(english).find(kFound) != std::string::npos; }

class CoreTranslatedTexts : public ::testing::Test {
 protected:
  void SetUp() override { sources_ = coretest::ReadSourceTexts(VELTRIX_SOURCES_DIR, kWaysIn); }
  void TearDown() override { Foreign::SetLanguage(""); }
  coretest::SourceTexts sources_;
};

TEST_F(CoreTranslatedTexts, EveryWayInIsStillThere) {
  std::set<const WayIn*> met;
  for (const coretest::FoundText& found : sources_.texts) met.insert(found.way);
  for (const coretest::PassedOn& passed : sources_.passedOn) met.insert(passed.way);
  for (const WayIn& way : kWaysIn)
    EXPECT_TRUE(met.contains(&way)) << way.name << " is met nowhere: the sources changed its name or shape";
}

TEST_F(CoreTranslatedTexts, EveryTextPassedOnComesFromAKnownWay) {
  std::set<const Carrier*> met;
  for (const coretest::PassedOn& passed : sources_.passedOn) {
    if (passed.parameter >= 0 && !passed.inLambda) {
      EXPECT_TRUE(TranslatesParameter(passed.function, passed.parameter))
          << passed.where << " translates " << passed.expression << ", a parameter of " << passed.function
          << ": add the function to kWaysIn with a text place there";
      continue;
    }
    const auto carrier = std::ranges::find_if(kPassedOn, [&](const Carrier& c) { return Carries(c, passed); });
    if (carrier != kPassedOn.end()) {
      met.insert(&*carrier);
      continue;
    }
    ADD_FAILURE() << passed.where << " translates " << passed.expression << " in " << passed.function
                  << ": add the way its texts come by to kWaysIn, and the expression to kPassedOn";
  }
  for (const Carrier& carrier : kPassedOn)
    EXPECT_TRUE(met.contains(&carrier)) << carrier.expression << " (" << carrier.why << ") is no longer in "
                                        << (carrier.within ? carrier.within : "the sources");
}

TEST_F(CoreTranslatedTexts, EveryShippedLanguageFileHasEveryText) {
  int files = 0;
  for (const std::filesystem::path& po : platform::Children(VELTRIX_LANGUAGES_SOURCE_DIR)) {
    if (po.extension() != ".po") continue;
    ++files;
    SCOPED_TRACE(po.filename().string());
    Foreign::Dictionary forward, reverse;
    Foreign::ReadPoText(coretest::ReadFile(po), forward, reverse);
    for (auto& [english, translated] : forward) translated = kFound + translated;
    Foreign::dEnglishToForeign = forward;
    Foreign::useLanguage = po.stem().string();

    std::set<std::string> missing;
    for (const coretest::FoundText& found : sources_.texts)
      if (!Known(found.text) && missing.insert(found.text).second)
        ADD_FAILURE() << "no entry for \"" << found.text << "\" (" << found.where << ")";
  }
  EXPECT_GT(files, 0);
}

}  // namespace
