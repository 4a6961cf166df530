/*
 * Parses language text line by line into two lookup tables, one for each direction. ReadPoText
 * gathers the pieces of one Entry, and a blank line or the end of the text hands it to Store,
 * which files it both ways and resets it. LoadDictionaryFromPoFile checks the name, reads the file
 * up to a size cap and passes the text on to ReadPoText.
 */
#include "core/PoFile.h"

#include <string_view>

#include "core/Kestrom.h"
#include "core/TextFile.h"
#include "core/Utility.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace Foreign {
namespace {

// Real language files are tens of kilobytes; reading at most this much keeps
// a wrong file from stalling the language switch.
constexpr size_t kMaxPoFileBytes = 8 << 20;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

enum class Field { None, Context, Id, Str };

bool StartsWithNoCase(const std::string& line, std::string_view word) {
  return line.size() >= word.size() && platform::TextEquals(std::string_view(line).substr(0, word.size()), word);
}

// The name becomes a file name: it must not leave the languages folder.
bool IsSafeLanguageName(const std::string& language) {
  if (language.find('/') != std::string::npos || language.find('\\') != std::string::npos ||
      language.find("..") != std::string::npos)
    return false;
  for (unsigned char c : language)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

struct Entry {
  std::string context, id, str;
  Field field = Field::None;
};

// The reverse direction is stored without context, so when two entries share a translation, the
// first one's id answers for both. The reset lets several blank lines follow each other: an empty
// Entry adds nothing.
void Store(Entry& entry, Dictionary& englishToForeign, Dictionary& foreignToEnglish) {
  AddEntry(englishToForeign, entry.context, entry.id, entry.str);
  AddEntry(foreignToEnglish, "", entry.str, entry.id);
  entry = Entry{};
}

// Cuts the keyword off and leaves the rest in line for the caller: msgid "Open" becomes "Open"
// with its quotes. The old text is cleared because a keyword starts its field anew, while later
// quoted lines append to it.
void TakeKeyword(std::string& line, std::string_view keyword, std::string& text, Field field, Entry& entry) {
  if (!StartsWithNoCase(line, keyword)) return;
  line = Utility::Trim(std::string_view(line).substr(keyword.size()));
  text.clear();
  entry.field = field;
}

std::string* CurrentText(Entry& entry) {
  switch (entry.field) {
    case Field::Context:
      return &entry.context;
    case Field::Id:
      return &entry.id;
    case Field::Str:
      return &entry.str;
    case Field::None:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

// The doubled backslash is set aside first, so that its second half cannot pair with the next
// letter. Two backslashes and an n become <SLASH>n and end as one backslash and an n, not as a
// line break.
std::string DecodePoFileString(const std::string& text) {
  if (text.find('\\') == std::string::npos) return text;
  std::string decoded = Utility::ReplaceAllExactCase(text, "\\\\", "<SLASH>");
  decoded = Utility::ReplaceAllExactCase(decoded, "\\n", "<CR><LF>");
  decoded = Utility::ReplaceAllExactCase(decoded, "\\t", "<TAB>");
  decoded = Utility::ReplaceAllExactCase(decoded, "\\\"", "\"");
  return Utility::ReplaceAllExactCase(decoded, "<SLASH>", "\\");
}

void AddEntry(Dictionary& dictionary, const std::string& context, const std::string& key, const std::string& value) {
  // This also drops untranslated entries and the usual .po header, whose msgid is empty, in both
  // directions.
  if (key.empty() || value.empty()) return;
  dictionary.try_emplace(context.empty() ? key : "{" + context + "}" + key, value);
}

void ReadPoText(const std::string& text, Dictionary& englishToForeign, Dictionary& foreignToEnglish) {
  ++dictionaryReadings;
  englishToForeign.clear();
  foreignToEnglish.clear();
  // Left in place, the mark would stick to the first line and hide its keyword.
  const std::string_view all = std::string_view(text).starts_with(kUtf8Mark)
                                   ? std::string_view(text).substr(kUtf8Mark.size())
                                   : std::string_view(text);
  Entry entry;
  size_t start = 0;
  // Equality is allowed so that text ending in a line feed yields one last empty line; start then
  // passes the size and the loop ends.
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string line = Utility::Trim(all.substr(start, end - start));
    start = end + 1;

    if (line.empty()) {
      Store(entry, englishToForeign, foreignToEnglish);
      continue;
    }
    // A comment stops continuation but keeps what the entry has gathered so far.
    if (line.front() == '#') {
      entry.field = Field::None;
      continue;
    }
    TakeKeyword(line, "msgctxt", entry.context, Field::Context, entry);
    TakeKeyword(line, "msgid", entry.id, Field::Id, entry);
    TakeKeyword(line, "msgstr", entry.str, Field::Str, entry);
    if (line.empty() || line.front() != '"') {
      entry.field = Field::None;
      continue;
    }
    std::string piece = line.substr(1);
    if (!piece.empty() && piece.back() == '"') piece.pop_back();
    if (std::string* current = CurrentText(entry); current && !piece.empty()) *current += DecodePoFileString(piece);
  }
  Store(entry, englishToForeign, foreignToEnglish);
}

void LoadDictionaryFromPoFile(Dictionary& englishToForeign, Dictionary& foreignToEnglish, const std::string& language) {
  ++dictionaryReadings;
  // Emptied before the early returns, so a refused name or an unreadable file leaves no entries of
  // the previous language.
  englishToForeign.clear();
  foreignToEnglish.clear();
  if (!IsSafeLanguageName(language)) return;
  const std::filesystem::path file = Kestrom::LanguagesFolder(language + ".po", false);
  if (file.empty()) return;
  const std::optional<std::string> text = ReadFileStart(file, kMaxPoFileBytes);
  if (!text) {
    Say(Foreign("Could not open language file", {platform::AbsolutePath(file)}), 0, "Veltrix");
    return;
  }
  ReadPoText(*text, englishToForeign, foreignToEnglish);
}

}  // namespace Foreign
