/*
 * Lists the template files of a folder and finds the one that suits a board. RowForBoard turns the
 * board text into a key with BoardKey and searches the given rows for it.
 */
#include "ui/TemplateList.h"

#include "core/Utility.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace TemplateList {

std::vector<std::string> Rows(const std::filesystem::path& templatesFolder) {
  std::string list;
  if (!templatesFolder.empty() && platform::IsFolder(templatesFolder)) {
    for (const auto& entry : platform::Children(templatesFolder)) {
      const std::string name = entry.filename().string();
      // The size test comes first, since a shorter name would wrap the unsigned offset.
      if (name.size() >= 4 && platform::TextEquals(std::string_view(name).substr(name.size() - 4), ".sb2"))
        Utility::List_Add(list, name, "|");
    }
  }
  list = Utility::List_Sort(list, "|");
  std::vector<std::string> rows;
  while (!list.empty()) rows.push_back(Utility::List_GetFirst(list, "|"));
  return rows;
}

std::string BoardKey(const std::string& boardText) {
  std::string key = boardText;
  for (char& c : key)
    if (c == ' ') c = '_';
  return platform::TextEquals(key, "WeDo_2.0") ? "WeDo2" : key;
}

int RowForBoard(const std::vector<std::string>& rows, const std::string& boardText) {
  const std::string key = BoardKey(boardText);
  // The longer text is tried on every row before the bare key. For "WeDo", the bare key would also
  // match "WeDo2_template.sb2", so a "WeDo_template.sb2" further down must get its chance first.
  for (const std::string& wanted : {key + "_template", key})
    for (size_t i = 0; i < rows.size(); ++i)
      if (platform::InStrNoCase(rows[i], wanted) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace TemplateList
