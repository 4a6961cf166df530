#pragma once
// The chooser answer of the robot tests: the row of one robot's address, once
// the chooser lists as many rows as the test has robots in range.
#include <optional>
#include <string>
#include <vector>

#include "sim/ble_chooser_answer.h"

namespace spherotest {

inline sim::ChooserAnswer::Pick RowOf(std::string address, size_t rowsInRange = 1) {
  return [address, rowsInRange](const std::vector<std::string>& rows) -> std::optional<int> {
    if (rows.size() < rowsInRange) return std::nullopt;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].rfind(address, 0) == 0) return static_cast<int>(i);
    return std::nullopt;
  };
}

}  // namespace spherotest
