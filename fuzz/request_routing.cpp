// One header block routed to the board chosen by the first input byte, as
// the connection hands it over once the framing has cut it off.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "boards/usb/PicoBoard.h"
#include "boards/usb/WeDo.h"
#include "bridge/BoardModules.h"
#include "bridge/Handle.h"
#include "core/App.h"
#include "core/Foreign.h"
#include "platform/text.h"

namespace {

// No board, the two that answer from memory, and a name no board has.
const std::array<std::string, 4> kBoards = {"", "PicoBoard", "WeDo", "NoSuchBoard"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Foreign::Foreign_Init();
  // Only the rows the request handling uses: starting a port or a poll timer
  // needs an event loop the fuzzer does not run.
  BoardModule pico;
  pico.HandleScratch = PicoBoard::HandleScratch;
  BoardModules::Install("PicoBoard", std::move(pico));
  BoardModule wedo;
  wedo.HandleScratch = WeDo::HandleScratch;
  BoardModules::Install("WeDo", std::move(wedo));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string headerBlock(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A timed motor block starts a cooperative thread that waits on the event
  // loop; without one, every such request would stay alive for good.
  if (platform::InStrNoCase(headerBlock, "motorOnFor") != std::string::npos) return 0;
  App::useBoard = kBoards[data[0] % kBoards.size()];
  std::string response, body;
  Handle::Handle(nullptr, headerBlock, response, body);
  return 0;
}
