#pragma once
// The tilt lines both WeDo hubs answer the editor's poll with.
#include <string>

namespace BoardsShared {

// The five "isTilted/..." lines (any, up, down, left, right), each ending in
// LF, for a tilt text " 1" down, " 2" right, " 3" up or " 4" left; any other
// text tilts nowhere.
std::string TiltLines(const std::string& sValueTilt);

}  // namespace BoardsShared
