/*
 * Cuts a path after its last separator: "a/b.txt" gives "a/".
 */
#include "core/File.h"

namespace File {

std::string File_GetFilePath(const std::string& path) {
  const size_t last = path.find_last_of(":\\/");
  if (last == std::string::npos) return {};
  return path.substr(0, last + 1);
}

}  // namespace File
