#pragma once
// The advertising data of a scan response: a run of AD structures, each a
// length byte L, a type byte and L - 1 data bytes.
#include <cstdint>
#include <string_view>
#include <vector>

namespace ble {

struct AdStructure {
  uint8_t type = 0;
  std::string_view data;  // points into the walked text
};

constexpr uint8_t kAdCompleteLocalName = 0x09;

// The structures in order. A structure of length 0, or one that runs past the
// end of the data, ends the walk: what follows it cannot be framed.
std::vector<AdStructure> AdStructures(std::string_view advertisingData);

}  // namespace ble
