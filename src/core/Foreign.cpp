/*
 * Turns the program's English texts into the chosen language. SetLanguage loads the two
 * dictionaries and then sets the language name; Foreign_NoArgs reads both to choose between plain
 * English, accented letters and a dictionary search, and Foreign puts arguments into what it
 * returns. TranslatedText keeps one finished text and compares it with that shared state to learn
 * whether it is stale. ForeignToEnglish goes the other way, through the second dictionary.
 */
#include "core/Foreign.h"

#include <array>
#include <functional>
#include <string_view>

#include "core/App.h"
#include "core/PoFile.h"
#include "core/Utility.h"
#include "platform/text.h"

namespace Foreign {
namespace {

// The pseudo-language: each letter replaced, case exact, in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kPseudoLetters = {{
    {"a", "ä"},
    {"e", "é"},
    {"i", "ì"},
    {"n", "ñ"},
    {"o", "õ"},
    {"u", "û"},
    {"A", "À"},
    {"C", "Ç"},
    {"E", "Ë"},
    {"I", "Ï"},
    {"N", "Ñ"},
    {"O", "Ô"},
    {"S", "Š"},
    {"U", "Û"},
    {"Y", "Ý"},
}};

// Punctuation a translator's entry may lack: taken off the ends of the key
// and put back around the translation.
constexpr std::array<std::string_view, 13> kTrailingMarks = {".", ",", "-", ":", "?", "!", "¿",
                                                             "‹", "›", "¡", "«", "»", "…"};
constexpr std::array<std::string_view, 9> kLeadingMarks = {".", "-", "¿", "‹", "›", "¡", "«", "»", "…"};

// "{lab}Port" gives "Port"; a brace that is never closed counts as ordinary text and stays.
std::string WithoutContext(const std::string& text) {
  if (text.empty() || text.front() != '{') return text;
  const size_t close = text.find('}');
  return close == std::string::npos ? text : text.substr(close + 1);
}

// The exact key goes first, so an entry in capitals serves other spellings only when they have
// none of their own. The pointer leads into the dictionary and must not be kept across a reload.
const std::string* Probe(const std::string& key) {
  if (auto found = dEnglishToForeign.find(key); found != dEnglishToForeign.end()) return &found->second;
  if (auto found = dEnglishToForeign.find(platform::ToUpper(key)); found != dEnglishToForeign.end())
    return &found->second;
  return nullptr;
}

// Marks are compared as byte strings because some take several bytes in UTF-8; callers cut off
// mark.size() bytes, not one. An empty result ends their loops.
std::string_view MarkAt(const std::string& key, bool atEnd, const auto& marks) {
  for (std::string_view mark : marks)
    if (atEnd ? key.ends_with(mark) : key.starts_with(mark)) return mark;
  return {};
}

// Tries ever looser forms of the key, each built on the last, and stops at the first hit.
// "{lab}&Port:" is looked up whole, then as "&Port:", "Port:" and finally "Port", whose
// translation gets the ":" back.
std::string DictionaryLookup(const std::string& text) {
  std::string key = Utility::ReplaceAllExactCase(text, "\r\n", "<CR><LF>");
  key = Utility::ReplaceAllExactCase(key, "\r", "<CR>");
  key = Utility::ReplaceAllExactCase(key, "\n", "<LF>");
  key = Utility::ReplaceAllExactCase(key, "\t", "<TAB>");
  if (const std::string* found = Probe(key)) return *found;

  if (!key.empty() && key.front() == '{') {
    const size_t close = key.find('}');
    if (close != std::string::npos) key.erase(0, close + 1);
    if (const std::string* found = Probe(key)) return *found;
  }

  if (key.find('&') != std::string::npos) {
    // Keyboard-accelerator marks ("&Connect"); "& " is a real ampersand.
    std::string plain;
    for (size_t i = 0; i < key.size(); ++i)
      if (key[i] != '&' || (i + 1 < key.size() && key[i + 1] == ' ')) plain += key[i];
    key = Utility::Trim(plain);
    if (const std::string* found = Probe(key)) return *found;
  }

  key = Utility::ReplaceAllExactCase(key, "( ", "(");
  key = Utility::ReplaceAllExactCase(key, " )", ")");
  std::string prefix, suffix;
  // Marks come off from the outside inwards, so each goes in front of those already taken:
  // "Wait?!" yields "!" and then "?", and the suffix reads "?!". The prefix below grows at its end
  // for the same reason.
  for (std::string_view mark; !key.empty() && !(mark = MarkAt(key, true, kTrailingMarks)).empty();) {
    suffix.insert(0, mark);
    key = Utility::Trim(std::string_view(key).substr(0, key.size() - mark.size()));
  }
  for (std::string_view mark; !key.empty() && !(mark = MarkAt(key, false, kLeadingMarks)).empty();) {
    prefix += mark;
    key = Utility::Trim(std::string_view(key).substr(mark.size()));
  }
  key = Utility::ReplaceAllExactCase(key, "  ", " ");
  if (const std::string* found = Probe(key)) return prefix + *found + suffix;
  // After a miss the caller's own text is returned, with its accelerator marks, punctuation and
  // line breaks intact; only the context goes.
  return WithoutContext(text);
}

}  // namespace

void Foreign_Init() {
  vbCrLf = "\r\n";
  vbCr = "\r";
  vbLf = "\n";
  vbTab = "\t";
}

void SetLanguage(const std::string& language) {
  const std::string chosen = language.empty() ? "English" : language;
  LoadDictionaryFromPoFile(dEnglishToForeign, dForeignToEnglish, chosen);
  useLanguage = chosen;
}

std::string Foreign_NoArgs(const std::string& text) {
  // An empty name, as before the first SetLanguage, counts as English and needs no dictionary.
  if (useLanguage.empty() || platform::TextEquals(useLanguage, "English")) return WithoutContext(text);
  if (platform::TextEquals(useLanguage, "Foreign")) {
    std::string accented = WithoutContext(text);
    // No replacement contains a letter that a later pair looks for, so nothing is replaced twice.
    for (const auto& [letter, replacement] : kPseudoLetters)
      accented = Utility::ReplaceAllExactCase(accented, std::string(letter), std::string(replacement));
    return accented;
  }
  std::string result = DictionaryLookup(text);
  if (result.find('<') != std::string::npos) {
    result = Utility::ReplaceAllExactCase(result, "<CR><LF>", "\r\n");
    result = Utility::ReplaceAllExactCase(result, "<TAB>", "\t");
  }
  return result;
}

std::string Foreign(const std::string& text, const std::vector<std::string>& args) {
  std::string t = Foreign_NoArgs(text);
  if (args.empty()) return t;

  // The translation decides the form, so a translator may number from 0.
  const auto placeholder = [&t]() -> std::function<std::string(size_t)> {
    // The forms from 0 are tested before those from 1 because "%0 of %1" holds both marks; testing
    // "%1" first would put the first argument in the second place.
    if (t.find("%0") != std::string::npos) return [](size_t i) { return "%" + std::to_string(i); };
    if (t.find("{0}") != std::string::npos) return [](size_t i) { return "{" + std::to_string(i) + "}"; };
    if (t.find("%1") != std::string::npos) return [](size_t i) { return "%" + std::to_string(i + 1); };
    if (t.find("{1}") != std::string::npos) return [](size_t i) { return "{" + std::to_string(i + 1) + "}"; };
    // This becomes an empty function, which tells the code below to append the arguments instead.
    return nullptr;
  }();

  if (!placeholder) {
    t += "\r\n";
    for (const std::string& arg : args) t += "\r\n" + arg;
    return t;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = placeholder(i);
    // Only the first occurrence of a mark is filled, and an argument whose mark is absent is left
    // out.
    if (const size_t at = t.find(mark); at != std::string::npos) t.replace(at, mark.size(), args[i]);
  }
  return t;
}

// A null argument stands for the form without one, which differs from an empty argument. The
// reading count notices the same language being loaded again.
bool TranslatedText::Current(const std::string* argument) const {
  // The size catches code that fills the dictionary itself.
  return made_ && readings_ == dictionaryReadings && words_ == dEnglishToForeign.size() && language_ == useLanguage &&
         withArgument_ == (argument != nullptr) && (!argument || argument_ == *argument);
}

// Call this only after text_ has been made, since it declares that text current. An old argument_
// may remain, as withArgument_ decides whether it counts.
void TranslatedText::Remember(const std::string* argument) {
  made_ = true;
  readings_ = dictionaryReadings;
  words_ = dEnglishToForeign.size();
  language_ = useLanguage;
  withArgument_ = argument != nullptr;
  if (argument) argument_ = *argument;
}

// Both overloads share one stored text: the returned reference shows the new text after a later
// call remakes it, and alternating between the overloads translates each time.
const std::string& TranslatedText::Text() {
  if (!Current(nullptr)) {
    text_ = Foreign(english_);
    Remember(nullptr);
  }
  return text_;
}

const std::string& TranslatedText::Text(const std::string& argument) {
  if (!Current(&argument)) {
    text_ = Foreign(english_, {argument});
    Remember(&argument);
  }
  return text_;
}

// The search is exact in letter case, and an unknown word comes back unchanged.
std::string ForeignToEnglish(const std::string& text) {
  if (App::useLanguage.empty()) return text;
  const auto found = dForeignToEnglish.find(text);
  return found == dForeignToEnglish.end() ? text : found->second;
}

}  // namespace Foreign
