// A connection's receive buffer cut into requests the way the connection
// does it, checking that every answer can be carried out: a step that reads
// nothing or more than is there would hang the connection or overrun it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bridge/RequestFraming.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view buffer(reinterpret_cast<const char*>(data), size);
  RequestFraming::IsLocalHost(buffer);
  for (;;) {
    const RequestFraming::Result next = RequestFraming::Take(buffer);
    if (next.step == RequestFraming::Step::NeedMore || next.step == RequestFraming::Step::Close) break;
    if (next.length == 0 || next.length > buffer.size()) __builtin_trap();
    if (next.step == RequestFraming::Step::Request && next.headerBlock.size() >= next.length) __builtin_trap();
    buffer.remove_prefix(next.length);
  }
  return 0;
}
