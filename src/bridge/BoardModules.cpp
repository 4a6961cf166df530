#include "bridge/BoardModules.h"

#include <array>
#include <optional>

#include "platform/text.h"

namespace BoardModules {
namespace {

// Every dispatch tests the names in this order and takes the first equal one.
constexpr std::array<const char*, 11> kDispatchOrder = {
    "PicoBoard", "Sphero",        "Ollie",  "BB8",     "WeDo", "NXT", "NXT with MotorControl22",
    "EV3",       "Tolvane Board", "SBrick", "WeDo 2.0"};

// One slot per name, so a row found once keeps its address even when another
// board installs later.
std::array<std::optional<BoardModule>, kDispatchOrder.size()>& Rows() {
  static std::array<std::optional<BoardModule>, kDispatchOrder.size()> rows;
  return rows;
}

std::optional<size_t> SlotOf(const std::string& name) {
  for (size_t i = 0; i < kDispatchOrder.size(); ++i)
    if (platform::TextEquals(name, kDispatchOrder[i])) return i;
  return std::nullopt;
}

}  // namespace

void Install(const std::string& boardName, BoardModule m) {
  if (auto slot = SlotOf(boardName)) Rows()[*slot] = std::move(m);
}

const BoardModule* Find(const std::string& useBoard) {
  auto slot = SlotOf(useBoard);
  if (!slot || !Rows()[*slot]) return nullptr;
  return &*Rows()[*slot];
}

}  // namespace BoardModules
