#pragma once

#include <cstdint>
#include <string>

// Reads one named member of a ZIP archive whole into memory. Member names are
// only compared (ignoring letter case), never used as paths.
namespace Zip {

enum class ReadResult {
  Ok,
  NoFile,  // the file does not exist
  NoContent,  // not a ZIP archive, or one without members
  NoMember,  // no member of that name before the end (or a damaged directory)
  Unreadable,  // found, but it cannot be opened, is too big, is short, or fails its CRC
};

// A project's members are a few pictures and sounds; anything claiming more is
// refused before a byte of it is kept, so a hostile size field costs nothing.
constexpr uint64_t kMaxMemberSize = uint64_t{64} << 20;

// `bytes` is emptied first and holds the member's uncompressed bytes exactly
// on Ok; it stays empty on every other result. Of two members with the same
// name only the first in directory order counts.
ReadResult ReadMember(const std::string& path, const std::string& name, std::string& bytes);

}  // namespace Zip
