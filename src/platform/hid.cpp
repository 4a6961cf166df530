#include "platform/hid.h"

namespace platform {
HidDevice::~HidDevice() = default;
HidBackend::~HidBackend() = default;
namespace {
class NoHid : public HidBackend {
 public:
  std::vector<HidDeviceInfo> Enumerate(uint16_t, uint16_t) override { return {}; }
  std::unique_ptr<HidDevice> Open(const HidDeviceInfo&) override { return nullptr; }
};
std::unique_ptr<HidBackend>& Backend() {
  static std::unique_ptr<HidBackend> b = std::make_unique<NoHid>();
  return b;
}
}  // namespace
HidBackend& Hid() { return *Backend(); }
void SetHidBackend(std::unique_ptr<HidBackend> b) { Backend() = b ? std::move(b) : std::make_unique<NoHid>(); }
}  // namespace platform
