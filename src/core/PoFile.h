#pragma once

#include <filesystem>
#include <string>

#include "core/Foreign.h"

// Reading a language file (.po subset): msgctxt, msgid and msgstr with
// continuation lines, "#" comments, blank lines ending an entry.
namespace Foreign {

// Decodes \\, \n (to "<CR><LF>"), \t (to "<TAB>") and \" of one quoted piece;
// every other backslash stays as it is.
std::string DecodePoFileString(const std::string& text);
// Stores key (with "{context}" in front when context is set) unless key or
// value is empty or the key is already there: the first definition wins.
void AddEntry(Dictionary& dictionary, const std::string& context, const std::string& key, const std::string& value);
// Fills both dictionaries from the file's text (they are emptied first).
void ReadPoText(const std::string& text, Dictionary& englishToForeign, Dictionary& foreignToEnglish);
// Empties both dictionaries, then fills them from language + ".po" in the
// languages folder; says so when the file is there but cannot be read.
void LoadDictionaryFromPoFile(Dictionary& englishToForeign, Dictionary& foreignToEnglish, const std::string& language);

}  // namespace Foreign
