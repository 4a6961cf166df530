#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace LanguageList {

// The rows of the language list: "English" and the name of every item of the
// languages folder that ends in ".po" (any case), that ending cut off, except
// FOREIGN and DEBUG, sorted ignoring case. Nothing is checked for being a
// readable file and duplicates stay. A missing folder gives "English" alone.
std::vector<std::string> Rows(const std::filesystem::path& languagesFolder);

}  // namespace LanguageList
