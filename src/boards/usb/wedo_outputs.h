#pragma once
// The four WeDo outputs as one table over the module variables, and the ID
// ranges by which the editor's motor words choose among them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace WeDo {

struct Output {
  bool& on;
  bool& coasting;
  int32_t& power;
  int32_t& dir;
  int32_t& id;
};

// A, B, C, D in this order.
std::array<Output, 4> Outputs();

// One narrower at each end than the panel's device classes: the bands' edges
// are where one class's readings drift into the next.
bool HasMotorId(int32_t id);  // 235..245
bool HasServoId(int32_t id);  // 99..108
bool HasLightsId(int32_t id);  // 192..210

// 0..3 for "motor A".."motor D" (any letter case), nothing for other words.
std::optional<size_t> OutputOfWord(const std::string& motorWord);
bool IsLightsWord(const std::string& motorWord);  // "light" or "lights"
bool IsMotorWord(const std::string& motorWord);  // "motor"

// Off; an output that was on starts coasting.
void Stop(Output& o);

}  // namespace WeDo
