#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class QWidget;

// Localisation: every user-visible text is English in the code and passes
// through Foreign::Foreign when it is shown. Language files are a subset of
// gettext .po in the "languages" folder beside the executable.
namespace Foreign {

// Line-break constants, set by Foreign_Init before any window exists.
inline std::string vbCrLf;
inline std::string vbCr;
inline std::string vbLf;
inline std::string vbTab;

// The language whose dictionaries are loaded ("English" after the first
// SetLanguage with an empty name). Not the setting App::useLanguage.
inline std::string useLanguage;

using Dictionary = std::unordered_map<std::string, std::string>;
// Translation key (English with its "{context}" prefix, line breaks as
// "<CR><LF>", "<TAB>" markers) -> translated text.
inline Dictionary dEnglishToForeign;
// Translated text -> English message id.
inline Dictionary dForeignToEnglish;

// Counts every reading of a language file into the dictionaries.
inline uint64_t dictionaryReadings = 0;

// One fixed text in the chosen language, for texts that go out with every
// poll: translated again only when the language, its dictionary or the
// argument changed.
class TranslatedText {
 public:
  explicit TranslatedText(std::string english) : english_(std::move(english)) {}
  const std::string& Text();  // Foreign(english)
  const std::string& Text(const std::string& argument);  // Foreign(english, {argument})

 private:
  bool Current(const std::string* argument) const;
  void Remember(const std::string* argument);
  std::string english_, language_, argument_, text_;
  uint64_t readings_ = 0;
  size_t words_ = 0;
  bool made_ = false, withArgument_ = false;
};

// A window's English captions, keyed by control name; the window owns it.
using CaptionDictionary = std::map<std::string, std::string>;

void Foreign_Init();

// Loads language + ".po" ("English" when empty; "Foreign" is the accented
// pseudo-language and needs no file). A missing file leaves English texts.
void SetLanguage(const std::string& language);

// The translation of text with its arguments filled in at "%1".. ("%0",
// "{0}", "{1}" forms too); a text without placeholder gets its arguments
// appended after an empty line, one per line. Never fails.
std::string Foreign(const std::string& text, const std::vector<std::string>& args = {});
std::string Foreign_NoArgs(const std::string& text);

// The English message id of a translated menu word, while App::useLanguage
// is set; otherwise the text unchanged.
std::string ForeignToEnglish(const std::string& text);

// Translates the captions of the window's push buttons, labels, group boxes
// and own auto-sizing controls (keyed by objectName; unnamed widgets and
// windows parented to it are not its controls) from the English captions
// remembered in englishCaptions, and gives each group of AutoSizePushButtons
// one common width.
void Foreign_SetFormLanguage(QWidget& window, CaptionDictionary& englishCaptions);
std::string Foreign_SetFormLanguage_Part(CaptionDictionary& englishCaptions, const std::string& name, int32_t index,
                                         const std::string& caption);
void Foreign_AutoSizePushButtons(QWidget& window, const std::string& groupName);

// Modal message box with the note icon and one translated OK button; the
// caller translates the message. Flags 0 and 64 give the same box.
void Say(const std::string& message, int32_t flags, const std::string& title);
void Say(const std::string& message, const std::string& explanation, int32_t flags, const std::string& title);
int32_t Ask_MsgBox(const std::string& message, const std::string& explanation, int32_t flags, const std::string& title);

}  // namespace Foreign
