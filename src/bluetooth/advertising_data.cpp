/*
 * Splits advertising bytes into views that stay valid only while the caller's bytes do.
 */
#include "bluetooth/advertising_data.h"

namespace ble {

std::vector<AdStructure> AdStructures(std::string_view advertisingData) {
  std::vector<AdStructure> out;
  size_t at = 0;
  while (at < advertisingData.size()) {
    const size_t length = static_cast<uint8_t>(advertisingData[at]);
    // With 5 bytes left, the length byte included, length may be at most 4.
    if (length == 0 || length > advertisingData.size() - at - 1) break;
    out.push_back({static_cast<uint8_t>(advertisingData[at + 1]), advertisingData.substr(at + 2, length - 1)});
    at += length + 1;
  }
  return out;
}

}  // namespace ble
