#pragma once
// Devices that are there but that the test may not open, as a port of the
// dialout group is for a user outside it, or a hidraw node without a udev
// rule. Root may open anything, so the open is tried inside AsUser, which
// gives up root's rights for its lifetime: only there, since the test's own
// files may lie where only root may read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "sim/pty_device.h"

namespace sim {

class DeniedPty : public PtyDevice {
 public:
  DeniedPty() { ::chmod(slavePath().c_str(), 0); }
};

class AsUser {
 public:
  AsUser() {
    if (::geteuid() == 0) dropped_ = ::seteuid(kNobody) == 0;
  }
  ~AsUser() {
    if (dropped_ && ::seteuid(0) != 0) std::abort();  // the rest of the test would run with the wrong rights
  }
  AsUser(const AsUser&) = delete;
  AsUser& operator=(const AsUser&) = delete;
  // False when the test could not give up root's rights (it should fail then).
  bool ok() const { return ::geteuid() != 0; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool dropped_ = false;
};

}  // namespace sim
