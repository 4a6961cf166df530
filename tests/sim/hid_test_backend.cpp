/*
 * Stands in for the HID layer, with a test playing the device. addDevice gives the test a
 * FakeHidDevice, and Open gives the program an OpenedDevice; both reach the same shared State,
 * which records what was sent and points to the open handle. Reports and removal travel to the
 * program through the event loop, while output reports are recorded directly.
 */
#include "sim/hid_test_backend.h"

#include <QCoreApplication>
#include <QTimer>

#include "sim/test_app.h"

namespace sim {

namespace {

// What the program holds after Open: sends go to the fake device's record,
// closing it tells the fake device.
class OpenedDevice : public platform::HidDevice {
 public:
  OpenedDevice(std::function<bool(const std::string&)> send, std::function<void()> closed)
      : send_(std::move(send)), gone_(std::move(closed)) {}
  ~OpenedDevice() override { gone_(); }
  bool SendReport(const std::string& bytes) override { return send_(bytes); }

 private:
  std::function<bool(const std::string&)> send_;
  std::function<void()> gone_;
};

}  // namespace

void FakeHidDevice::pushInput(const std::string& report) {
  // The queued call holds the state weakly, so a device destroyed before the loop runs is skipped.
  std::weak_ptr<State> weak = state_;
  QTimer::singleShot(0, &TestApp(), [weak, report] {
    auto s = weak.lock();
    // Judged on delivery, not when the report was pushed: one pushed just before the open still
    // arrives, and one overtaken by an unplug is dropped.
    if (!s || !s->opened || !s->plugged) return;
    // Called through a copy, so the handler may close the device without destroying the function
    // it is running in.
    if (auto input = s->opened->InputReport) input(report);
  });
}

void FakeHidDevice::unplug() {
  // Makes a second unplug do nothing, so Removed is queued once.
  if (!state_->plugged) return;
  state_->plugged = false;
  std::weak_ptr<State> weak = state_;
  QTimer::singleShot(0, &TestApp(), [weak] {
    auto s = weak.lock();
    if (!s || !s->opened) return;
    if (auto removed = s->opened->Removed) removed();
  });
}

HidTestBackend& HidTestBackend::Install() {
  TestApp();
  auto backend = std::make_unique<HidTestBackend>();
  HidTestBackend& ref = *backend;
  platform::SetHidBackend(std::move(backend));
  return ref;
}

FakeHidDevice& HidTestBackend::addDevice(uint16_t vendorId, uint16_t productId, const std::string& product) {
  auto d = std::make_unique<FakeHidDevice>();
  // The number is the device's place in devices_, which only grows, so paths stay distinct.
  d->info = {"/dev/hidraw-test" + std::to_string(devices_.size()), vendorId, productId, product};
  devices_.push_back(std::move(d));
  return *devices_.back();
}

std::vector<platform::HidDeviceInfo> HidTestBackend::Enumerate(uint16_t vid, uint16_t pid) {
  std::vector<platform::HidDeviceInfo> found;
  for (const auto& d : devices_)
    if (d->plugged() && d->info.vendorId == vid && d->info.productId == pid) found.push_back(d->info);
  return found;
}

std::unique_ptr<platform::HidDevice> HidTestBackend::Open(const platform::HidDeviceInfo& info) {
  for (const auto& d : devices_) {
    if (d->info.path != info.path || !d->plugged() || d->isOpen()) continue;
    std::shared_ptr<FakeHidDevice::State> state = d->state_;
    // Both functions share ownership of the state, so the handle can outlive the backend. Its
    // destructor clears opened, after which the device can be opened again.
    auto opened = std::make_unique<OpenedDevice>(
        [state](const std::string& bytes) {
          if (!state->plugged) return false;
          state->outputs.push_back(bytes);
          return true;
        },
        [state] { state->opened = nullptr; });
    state->opened = opened.get();
    return opened;
  }
  return nullptr;
}

}  // namespace sim
