#include "boards/usb/MyMacHIDMBS.h"

#include <QCoreApplication>
#include <QTimer>

#include "boards/usb/WeDo.h"
#include "platform/folders.h"

namespace {
// What the platform gives for a failed open or write has no code of its own;
// the user sees this number after the message, as hidapi's -1.
constexpr int32_t kHidFailed = -1;
}  // namespace

bool MyMacHIDMBS::FindHub() {
  for (const platform::HidDeviceInfo& info : platform::Hid().Enumerate(kVendorId, kProductId)) {
    if (info.productId == kProductId && info.vendorId == kVendorId) {
      info_ = info;
      return true;
    }
  }
  return false;
}

bool MyMacHIDMBS::Connect() {
  device_ = platform::Hid().Open(info_);
  Lasterror = device_ ? 0 : kHidFailed;
  connectDenied_ = !device_ && platform::AccessDenied(info_.path);
  return device_ != nullptr;
}

template <typename F>
void MyMacHIDMBS::InCallback(F&& f) {
  ++callbackDepth_;
  f();
  --callbackDepth_;
}

void MyMacHIDMBS::InstallCallback() {
  // A weak reference: a connection already dropped by the module must not
  // be kept alive, nor act, by a report still on its way.
  std::weak_ptr<MyMacHIDMBS> weak = weak_from_this();
  device_->InputReport = [weak](const std::string& report) {
    if (auto self = weak.lock()) self->InCallback([&] { self->Event_ReceivedData(report); });
  };
  device_->Removed = [weak] {
    if (auto self = weak.lock()) self->InCallback([&] { self->Event_DeviceRemoved(); });
  };
}

bool MyMacHIDMBS::SendMessageMemory(const std::string& report) {
  const bool ok = device_ && device_->SendReport(report);
  Lasterror = ok ? 0 : kHidFailed;
  return ok;
}

void MyMacHIDMBS::Disconnect() {
  if (!device_) return;
  std::shared_ptr<platform::HidDevice> closing(std::move(device_));
  if (callbackDepth_ > 0 && QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), [closing] {});
}

void MyMacHIDMBS::Event_ReceivedData(const std::string& data) {
  if (WeDo::MacHIDHandle.get() != this) return;  // a connection the module has dropped
  WeDo::ReceivedReport(data);
}

void MyMacHIDMBS::Event_DeviceRemoved() {
  if (WeDo::MacHIDHandle.get() != this) return;
  WeDo::HubRemoved();
}
