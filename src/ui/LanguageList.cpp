/*
 * Builds the sorted language rows by collecting names in one "|"-separated string, which is sorted
 * and then taken apart again.
 */
#include "ui/LanguageList.h"

#include "core/Utility.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace LanguageList {

std::vector<std::string> Rows(const std::filesystem::path& languagesFolder) {
  std::string list = "English";
  if (!languagesFolder.empty() && platform::Exists(languagesFolder)) {
    for (const auto& item : platform::Children(languagesFolder)) {
      // "German.po" has 9 characters: the last 3 match ".po", and cutting them leaves "German".
      // The size test keeps the subtraction from wrapping below zero on shorter names.
      std::string name = item.filename().string();
      // Only language files name languages; a stray notes file is none.
      if (name.size() < 3 || !platform::TextEquals(std::string_view(name).substr(name.size() - 3), ".po")) continue;
      name.resize(name.size() - 3);
      if (platform::TextEquals(name, "FOREIGN") || platform::TextEquals(name, "DEBUG")) continue;
      Utility::List_Add(list, name, "|");
    }
  }
  list = Utility::List_Sort(list, "|");
  std::vector<std::string> rows;
  while (!list.empty()) rows.push_back(Utility::List_GetFirst(list, "|"));
  return rows;
}

}  // namespace LanguageList
