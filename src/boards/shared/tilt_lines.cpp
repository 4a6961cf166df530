/*
 * Formats a tilt value as five lines of text. The value is trimmed and looked up in a table of
 * directions, and the row found, or one with no direction set, is written out line by line.
 */
#include "boards/shared/tilt_lines.h"

#include <array>

namespace BoardsShared {
namespace {

constexpr char kLf = '\n';

// Tilt classes 1..4 set one direction each besides "any"; order of the lines
// is any, up, down, left, right.
struct TiltRow {
  const char* tilt;
  bool up, down, left, right;
};
constexpr std::array<TiltRow, 4> kTiltRows{{
    {"1", false, true, false, false},
    {"2", false, false, false, true},
    {"3", true, false, false, false},
    {"4", false, false, true, false},
}};

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  // Empty text or spaces alone become "", which matches no row.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The leading space separates the value from the name in front of it.
const char* Bool(bool b) { return b ? " true" : " false"; }

}  // namespace

std::string TiltLines(const std::string& sValueTilt) {
  TiltRow row{"", false, false, false, false};
  const std::string tilt = Trimmed(sValueTilt);
  for (const TiltRow& r : kTiltRows)
    if (tilt == r.tilt) row = r;
  // True exactly when a row matched, since each row sets one direction.
  const bool any = row.up || row.down || row.left || row.right;
  std::string out;
  out += std::string("isTilted/any") + Bool(any) + kLf;
  out += std::string("isTilted/up") + Bool(row.up) + kLf;
  out += std::string("isTilted/down") + Bool(row.down) + kLf;
  out += std::string("isTilted/left") + Bool(row.left) + kLf;
  out += std::string("isTilted/right") + Bool(row.right) + kLf;
  return out;
}

}  // namespace BoardsShared
