#pragma once
// One element of the editor's request path as HandleScratch::PathElements
// splits it: element 1 the command, then its arguments. A request may carry
// fewer elements than its command reads.
#include <string>
#include <vector>

namespace HandleScratch {

// The element at index, or "" when the path is shorter.
inline const std::string& PathElement(const std::vector<std::string>& path, size_t index) {
  static const std::string kMissing;
  return index < path.size() ? path[index] : kMissing;
}

}  // namespace HandleScratch
