#include "platform/hid.h"

#include <hidapi/hidapi.h>

#include <QTimer>

namespace platform {

HidDevice::~HidDevice() = default;
HidBackend::~HidBackend() = default;

namespace {

// hidraw gives no descriptor to watch through hidapi, so an open device is
// read on a short timer; the WeDo hub reports far slower than this.
constexpr int kReadIntervalMs = 8;
constexpr size_t kMaxReportBytes = 64;

std::string Narrow(const wchar_t* w) {
  std::string out;
  for (; w && *w; ++w) out += (*w < 0x80) ? char(*w) : '?';
  return out;
}

class HidapiDevice : public HidDevice {
 public:
  explicit HidapiDevice(hid_device* d) : device_(d) {
    hid_set_nonblocking(device_, 1);
    timer_.setInterval(kReadIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { ReadReports(); });
    timer_.start();
  }
  ~HidapiDevice() override { Release(); }

  bool SendReport(const std::string& bytes) override {
    if (!device_) return false;
    // hidapi takes the report id as the first byte; these devices use none (0).
    std::string withId = std::string(1, '\0') + bytes;
    return hid_write(device_, reinterpret_cast<const unsigned char*>(withId.data()), withId.size()) >= 0;
  }

 private:
  void ReadReports() {
    unsigned char buf[kMaxReportBytes];
    while (device_) {
      int n = hid_read(device_, buf, sizeof buf);
      if (n == 0) return;
      if (n < 0) {
        // The device is gone: say so once and stop reading.
        Release();
        if (auto removed = Removed) removed();
        return;
      }
      if (auto input = InputReport) input(std::string(reinterpret_cast<char*>(buf), size_t(n)));
    }
  }

  void Release() {
    timer_.stop();
    if (device_) hid_close(device_);
    device_ = nullptr;
  }

  hid_device* device_;
  QTimer timer_;
};

class HidapiBackend : public HidBackend {
 public:
  HidapiBackend() { hid_init(); }
  ~HidapiBackend() override { hid_exit(); }

  std::vector<HidDeviceInfo> Enumerate(uint16_t vid, uint16_t pid) override {
    std::vector<HidDeviceInfo> found;
    hid_device_info* list = hid_enumerate(vid, pid);
    for (hid_device_info* d = list; d; d = d->next)
      found.push_back({d->path ? d->path : "", d->vendor_id, d->product_id, Narrow(d->product_string)});
    hid_free_enumeration(list);
    return found;
  }

  std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info) override {
    hid_device* d = hid_open_path(info.path.c_str());
    if (!d) return nullptr;
    return std::make_unique<HidapiDevice>(d);
  }
};

std::unique_ptr<HidBackend>& Backend() {
  static std::unique_ptr<HidBackend> backend;
  return backend;
}

}  // namespace

HidBackend& Hid() {
  if (!Backend()) Backend() = std::make_unique<HidapiBackend>();
  return *Backend();
}

void SetHidBackend(std::unique_ptr<HidBackend> backend) { Backend() = std::move(backend); }

}  // namespace platform
