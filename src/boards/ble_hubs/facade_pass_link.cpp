/*
 * Passes an output pass's calls on to the Chrome facade, looking the descriptor up again for each
 * write, so none is kept here between connections.
 */
#include "boards/ble_hubs/facade_pass_link.h"

#include "bluetooth/Chrome.h"

namespace BleBoards {

bool FacadeLink::IsConnected() { return Chrome::IsConnected(); }

bool FacadeLink::WriteWithResponse(const std::string& uuid, const std::string& bytes) {
  return Chrome::WriteDescriptorValue(Chrome::GetDescriptor(uuid), bytes);
}

bool FacadeLink::WriteWithoutResponse(const std::string& uuid, const std::string& bytes) {
  return Chrome::Write(Chrome::GetDescriptor(uuid), bytes);
}

}  // namespace BleBoards
