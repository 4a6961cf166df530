#pragma once

#include <string>

namespace File {

// The folder part of a path: everything up to and including its last ":",
// "\" or "/"; "" when it holds none.
std::string File_GetFilePath(const std::string& path);

}  // namespace File
