#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TemplateList {

// The names (ending included) of the folder's entries that end in ".sb2" in
// any letter case, sorted ignoring case; sub-folders are not searched.
std::vector<std::string> Rows(const std::filesystem::path& templatesFolder);

// The key by which a board finds its template: blanks become "_", and
// "WeDo 2.0" becomes "WeDo2".
std::string BoardKey(const std::string& boardText);

// The row to select for a board: the first containing key + "_template",
// else the first containing the key (ignoring case); -1 when none does.
int RowForBoard(const std::vector<std::string>& rows, const std::string& boardText);

}  // namespace TemplateList
