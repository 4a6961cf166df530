#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Zip {

struct Member {
  std::string name;
  std::string bytes;
};

// Writes a new archive holding exactly these members in this order, each
// deflated at level 9 with no extra fields, comments or attributes and the
// zero member date (recorded by minizip as DOS date 0x0020, time 0). Whatever
// the file held is replaced. False when any step of the kit fails; the file
// may then be incomplete, so callers write to a file of their own.
bool WriteArchive(const std::filesystem::path& file, const std::vector<Member>& members);

}  // namespace Zip
